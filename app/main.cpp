// Vellomar: a keyboard-driven editor for Cave Story's Profile.dat, started in
// the game's directory. The two sound cues are opened before main runs.
#include "app/startup.h"
#include "app/window.h"

#include <GL/freeglut.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    // A file-size limit must fail a save with an error, not kill the editor
    // with the player's edits in it.
    std::signal(SIGXFSZ, SIG_IGN);

    loadEverything();

    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr,
                     "vellomar: no display to open a window on (DISPLAY is not set).\n"
                     "Start it from a desktop session.\n");
        return 1;
    }
    glutInit(&argc, argv);
    createMainWindow();
    startBlinkTimers();
    chooseGameMode();
    registerCallbacks();

    if (!passesStartupChecks()) {
        glutLeaveMainLoop();
        return 0;
    }
    glutMainLoop();
    return 0;
}
