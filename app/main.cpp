// Vellomar: a keyboard-driven editor for Cave Story's Profile.dat, started in
// the game's directory, given it on the command line, or asking for it.
#include "app/command_line.h"
#include "app/desktop_portal.h"
#include "app/ending.h"
#include "app/exit_status.h"
#include "app/game_folder.h"
#include "app/key_modifiers.h"
#include "app/port_save_start.h"
#include "app/startup.h"
#include "app/tick.h"
#include "app/window.h"
#include "app/x_errors.h"
#include "audio/sound_cue.h"
#include "profile/game_text.h"
#include "profile/profile_image.h"
#include "render/gl_state.h"

#include <GL/freeglut.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    keepRendererMemory();
    // Before anything can ask for a session bus, while there is one thread.
    keepSessionBusUnlaunched();

    // A file-size limit must fail a save with an error, not kill the editor
    // with the player's edits in it.
    std::signal(SIGXFSZ, SIG_IGN);

    int status = readCommandLine(argc, argv, launchOptions);
    if (status != StartGoesOn) return status;
    if (launchOptions.listSaves) return listPortSaves(launchOptions);
    status = enterGameFolder(launchOptions);
    if (status != StartGoesOn) return status;

    // The cue files come first: a broken cue file ends the editor before it
    // reads or writes anything. Their sound output opens on the first tick
    // after the first frame: the window need not wait for a sound server.
    if (!loadCues()) {
        showSoundNotices();
        return SoundFileStatus;
    }
    prepareForEnding();
    if (launchOptions.profilePath[0]) chooseProfileFile(launchOptions.profilePath);
    useTextEncoding(launchOptions.textEncoding);
    findPortSaveForGameFolder(launchOptions);
    loadEverything();

    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr,
                     "vellomar: no display to open a window on (DISPLAY is not set).\n"
                     "Start it from a desktop session.\n");
        return FailureStatus;
    }
    // GLUT's own start-up reads windows of other programs that may be gone.
    handleXErrors();
    // The arguments were the editor's own; GLUT gets none to misread.
    int glutArgc = 1;
    glutInit(&glutArgc, argv);
    createMainWindow();
    keepDigitsUnderControl();
    startBlinkTimers();
    chooseGameMode();
    registerCallbacks();

    if (!letPlayerChoosePortSave() || !passesStartupChecks()) {
        glutLeaveMainLoop();
        return FailureStatus;
    }
    // Only a folder whose game loaded is opened at the next start unasked.
    rememberGameFolder();
    rememberPortSave();
    glutMainLoop();
    return SuccessStatus;
}
