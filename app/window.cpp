#include "app/window.h"

#include "app/ending.h"
#include "app/frame.h"
#include "app/frame_cache.h"
#include "app/keyboard.h"
#include "app/ui_state.h"
#include "profile/profile_image.h"
#include "render/gl_state.h"
#include "render/primitives.h"

#include <GL/freeglut.h>

namespace {

const char WindowTitle[] = "Vellomar";
const char UnsavedWindowTitle[] = "*Vellomar";
const char GameModeString[] = "640x480:32@60";
constexpr int FastBlinkMs = 33;
constexpr int SlowBlinkMs = 500;

int ordinaryWindow = 0;
bool titleSaysUnsaved = false;  // of the window shown now; a new one starts as "Vellomar"

// Each window has its own GL context: every new one needs the clear colour,
// and has none of the textures and offscreen pictures drawn in the old one.
void startNewContext() {
    glClearColor(0.0f, 0.0f, 16.0f / 255.0f, 1.0f);
    forgetGlObjects();
    markPicturesLost();
}

}  // namespace

void createMainWindow() {
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
    glutInitWindowSize(WindowWidth, WindowHeight);
    ordinaryWindow = glutCreateWindow(WindowTitle);
    titleSaysUnsaved = false;
    startNewContext();
}

void applyViewport(int width, int height) { useDrawingArea(width, height); }

void fastBlinkTimer(int /*value*/) {
    uiState.fastBlink = uiState.fastBlink == 0 ? 1 : 0;
    glutTimerFunc(FastBlinkMs, fastBlinkTimer, 1);
    glutPostRedisplay();
    // GLUT draws no frame for a hidden window; a requested save must not wait.
    serveSaveRequest();
    updateWindowTitle();
    endIfSignalled();
}

void slowBlinkTimer(int /*value*/) {
    uiState.slowBlink = uiState.slowBlink == 0 ? 1 : 0;
    glutTimerFunc(SlowBlinkMs, slowBlinkTimer, 1);
    glutPostRedisplay();
}

void startBlinkTimers() {
    glutTimerFunc(FastBlinkMs, fastBlinkTimer, 1);
    glutTimerFunc(SlowBlinkMs, slowBlinkTimer, 1);
}

void chooseGameMode() { glutGameModeString(GameModeString); }

void toggleFullScreen() {
    if (uiState.fullScreen == 0) {
        // Where the display cannot switch modes the ordinary window stays:
        // the editor must never be left without a window.
        if (glutEnterGameMode() == 0) return;
        uiState.fullScreen = 1;
        glutDestroyWindow(ordinaryWindow);
        ordinaryWindow = 0;
        startNewContext();
        registerCallbacks();
    } else {
        uiState.fullScreen = 0;
        glutLeaveGameMode();
        glutInitWindowSize(WindowWidth, WindowHeight);
        ordinaryWindow = glutCreateWindow(WindowTitle);
        titleSaysUnsaved = false;
        startNewContext();
        registerCallbacks();
    }
    updateWindowTitle();
}

void updateWindowTitle() {
    const bool unsaved = profileHasUnsavedEdits();
    if (unsaved == titleSaysUnsaved) return;
    glutSetWindowTitle(unsaved ? UnsavedWindowTitle : WindowTitle);
    titleSaysUnsaved = unsaved;
}

void registerCallbacks() {
    glutReshapeFunc(applyViewport);
    glutDisplayFunc(drawFrame);
    glutKeyboardFunc(onKey);
    glutSpecialFunc(onSpecialKey);
}
