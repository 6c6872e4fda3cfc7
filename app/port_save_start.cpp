/*
 * Chooses a port save at start when the game folder has none of its own. An explicit profile path
 * or a save in the folder comes first, then the save remembered for the working folder, then a
 * single save found; when several are found, choicePending is set. letPlayerChoosePortSave then
 * serves GLUT events with its own callbacks until Return or Escape, and loads the choice.
 * rememberPortSave later stores openedPortSave with the working folder, which stands for the game
 * folder throughout.
 */
#include "app/port_save_start.h"

#include "app/exit_status.h"
#include "app/frame_placement.h"
#include "app/last_game_folder.h"
#include "app/startup.h"
#include "app/window.h"
#include "editors/save_chooser.h"
#include "profile/file_lookup.h"
#include "profile/port_saves.h"
#include "profile/profile_image.h"
#include "render/frame_cache.h"
#include "render/offscreen_frame.h"

#include <GL/freeglut.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// The port save opened, as found (not its link resolved), for remembering.
char openedPortSave[PATH_MAX] = "";
// Set only when more than one port save was found; letPlayerChoosePortSave clears it, so the
// chooser runs at most once.
bool choicePending = false;

// Waiting keeps the chooser's event loop going; Return or newline gives Chosen, Escape gives Left.
enum class ChooserAnswer { Waiting, Chosen, Left };
ChooserAnswer chooserAnswer = ChooserAnswer::Waiting;

// The chooser picture takes the first frame picture; the editor's frames
// are drawn afresh once it is gone.
constexpr int ChooserPicture = 0;

// The path is kept as given, cut at PATH_MAX, so that rememberPortSave writes the same path the
// player's save was found under.
void openPortSave(const char* path) {
    std::snprintf(openedPortSave, sizeof openedPortSave, "%s", path);
    chooseProfileFile(path);
}

// The save remembered with the current game folder, when it is still there.
bool rememberedSaveOfThisFolder(char (&save)[PATH_MAX]) {
    // readLastSave gives a save only when its remembered folder equals this working directory;
    // stat follows a link, so a link to a regular file still counts.
    char here[PATH_MAX];
    struct stat info;
    return getcwd(here, sizeof here) && readLastSave(here, save, sizeof save) && stat(save, &info) == 0 &&
           S_ISREG(info.st_mode);
}

void drawChooserFrame() {
    if (framePlacement.snapsBack) glutReshapeWindow(framePlacement.width, framePlacement.height);
    beginPicture(ChooserPicture);
    glClear(GL_COLOR_BUFFER_BIT);
    saveChooser.draw(portSaves);
    endPicture();
    presentPicture(ChooserPicture, framePlacement.scale, framePlacement.left, framePlacement.bottom,
                   framePlacement.width, framePlacement.height);
    glutSwapBuffers();
}

void onChooserKey(unsigned char key, int, int) {
    if (key == '\r' || key == '\n') chooserAnswer = ChooserAnswer::Chosen;
    if (key == 27) chooserAnswer = ChooserAnswer::Left;
}

// Any special key redraws, not only Up and Down.
void onChooserSpecialKey(int key, int, int) {
    if (key == GLUT_KEY_UP) saveChooser.choosePrevious();
    if (key == GLUT_KEY_DOWN) saveChooser.chooseNext();
    glutPostRedisplay();
}

}  // namespace

void findPortSaveForGameFolder(const LaunchOptions& options) {
    choicePending = false;
    openedPortSave[0] = '\0';
    char found[PATH_MAX];
    // With a given profile or a save in the folder, openedPortSave stays empty and nothing is
    // remembered later.
    if (options.profilePath[0] || findCaseInsensitive(ProfileName, found, sizeof found)) return;
    char remembered[PATH_MAX];
    if (rememberedSaveOfThisFolder(remembered)) return openPortSave(remembered);
    portSaves.find();
    // With one save found, it is opened at once; with three, no file is chosen yet and the choice
    // waits for the window.
    if (portSaves.count == 1) openPortSave(portSaves.saves[0].path);
    choicePending = portSaves.count > 1;
}

bool portSaveFoundForGameFolder() {
    char remembered[PATH_MAX];
    if (rememberedSaveOfThisFolder(remembered)) return true;
    portSaves.find();
    return portSaves.count > 0;
}

bool letPlayerChoosePortSave() {
    if (!choicePending) return true;
    choicePending = false;
    saveChooser.start(portSaves.count);
    chooserAnswer = ChooserAnswer::Waiting;
    glutDisplayFunc(drawChooserFrame);
    glutKeyboardFunc(onChooserKey);
    glutSpecialFunc(onChooserSpecialKey);
    glutPostRedisplay();
    // The editor's own main loop has not started: events are served here
    // until the player answers, without spinning.
    while (chooserAnswer == ChooserAnswer::Waiting) {
        // glutMainLoopEvent handles what is pending and returns; the 10 ms sleep keeps the wait
        // from using a whole core.
        glutMainLoopEvent();
        usleep(10000);
    }
    // The editor's callbacks come back before either return, so the main loop never reaches the
    // chooser's handlers.
    registerCallbacks();
    if (chooserAnswer == ChooserAnswer::Left) {
        std::fprintf(stderr, "vellomar: no save was chosen.\n");
        return false;
    }
    openPortSave(portSaves.saves[saveChooser.choice].path);
    // The earlier load in main had no save chosen, so the chosen one is loaded now; the stale mark
    // redraws the frames the chooser picture overwrote.
    loadEverything();
    markFrameStale();
    glutPostRedisplay();
    return true;
}

void rememberPortSave() {
    char here[PATH_MAX];
    if (!openedPortSave[0] || !getcwd(here, sizeof here)) return;
    // EPERM comes from a state folder owned by another user, as under root with another HOME, and
    // is not reported.
    if (!writeLastSave(here, openedPortSave) && errno != EPERM)
        std::fprintf(stderr, "vellomar: the save is not remembered for the next start: %s\n", std::strerror(errno));
}

int listPortSaves(const LaunchOptions& options) {
    if (options.gameFolder[0] && chdir(options.gameFolder) != 0) {
        std::fprintf(stderr, "vellomar: the game folder %s cannot be opened: %s\n", options.gameFolder,
                     std::strerror(errno));
        return UsageStatus;
    }
    portSaves.find();
    for (int i = 0; i < portSaves.count; ++i) {
        const PortSave& save = portSaves.saves[i];
        char savedAt[32];
        formatSavedAt(save.savedAt, savedAt, sizeof savedAt);
        std::printf("%s\t%s\t%s\t%s\n", save.path, savedAt, save.health, save.place);
    }
    // Checking the flush and the stream's error flag makes a failed write, such as to a closed
    // pipe, show in the exit status.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return SuccessStatus;
    std::fprintf(stderr, "vellomar: write error: %s\n", std::strerror(errno));
    return FailureStatus;
}
