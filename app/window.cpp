#include "app/window.h"

#include "app/command_line.h"
#include "app/display_scale.h"
#include "app/ending.h"
#include "app/frame.h"
#include "app/frame_cache.h"
#include "app/keyboard.h"
#include "app/ui_state.h"
#include "audio/sound_cue.h"
#include "profile/profile_image.h"
#include "render/gl_state.h"
#include "render/primitives.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace {

const char WindowTitle[] = "Vellomar";
const char UnsavedWindowTitle[] = "*Vellomar";
const char GameModeString[] = "640x480:32@60";
constexpr int FastBlinkMs = 33;
constexpr int SlowBlinkMs = 500;

int ordinaryWindow = 0;
bool titleSaysUnsaved = false;  // of the window shown now; a new one starts as "Vellomar"
int ordinaryScale = 1;          // the window's, from --scale or the desktop
bool fillingScreen = false;     // full screen without the game mode
bool fullScreenByWindowManager = false;
int ordinaryX = 0, ordinaryY = 0;  // where the window was before it filled the screen

// The desktop's own scale is read from the X server's resources, which GLUT
// does not pass on.
int chooseOrdinaryScale() {
    Display* display = XOpenDisplay(nullptr);
    const int scale =
        windowScale(launchOptions.scale, std::getenv("GDK_SCALE"), display ? XResourceManagerString(display) : nullptr);
    if (display) XCloseDisplay(display);
    return scale;
}

// The class the menu entry names as its StartupWMClass, so that a desktop
// shows the running editor under the entry and its icon. GLUT names none.
void nameWindowClass() {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (!display || !window) return;
    char name[] = "vellomar";
    char windowClass[] = "Vellomar";
    XClassHint hint{name, windowClass};
    XSetClassHint(display, window, &hint);
}

void placeFrameInOrdinaryWindow() {
    framePlacement = FramePlacement{ordinaryScale, 0, 0, WindowWidth * ordinaryScale, WindowHeight * ordinaryScale, true};
}

// Where the display has no 640x480 mode the window itself covers the screen,
// borderless, showing the frame at the largest whole scale, centred. A window
// manager that knows full-screen windows is asked; with none, the window is
// simply moved and sized to cover the screen.
void fillScreen() {
    const int width = glutGet(GLUT_SCREEN_WIDTH), height = glutGet(GLUT_SCREEN_HEIGHT);
    const int scale = fittingScale(width, height);
    framePlacement = FramePlacement{scale, (width - WindowWidth * scale) / 2, (height - WindowHeight * scale) / 2,
                                    width, height, false};
    ordinaryX = glutGet(GLUT_WINDOW_X);
    ordinaryY = glutGet(GLUT_WINDOW_Y);
    glutFullScreen();
    fullScreenByWindowManager = glutGet(GLUT_FULL_SCREEN) != 0;
    if (!fullScreenByWindowManager) {
        glutPositionWindow(0, 0);
        glutReshapeWindow(width, height);
    }
    fillingScreen = true;
}

void leaveFilledScreen() {
    if (fullScreenByWindowManager) glutLeaveFullScreen();
    placeFrameInOrdinaryWindow();
    glutPositionWindow(ordinaryX, ordinaryY);
    glutReshapeWindow(framePlacement.width, framePlacement.height);
    fillingScreen = false;
}

// Each window has its own GL context: every new one needs its class named and
// the clear colour, and has none of the textures and offscreen pictures drawn
// in the old one.
void startNewContext() {
    nameWindowClass();
    glClearColor(BackgroundColour.red / 255.0f, BackgroundColour.green / 255.0f, BackgroundColour.blue / 255.0f,
                 1.0f);
    forgetGlObjects();
    markPicturesLost();
}

}  // namespace

FramePlacement framePlacement;

void createMainWindow() {
    ordinaryScale = chooseOrdinaryScale();
    placeFrameInOrdinaryWindow();
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
    glutInitWindowSize(framePlacement.width, framePlacement.height);
    ordinaryWindow = glutCreateWindow(WindowTitle);
    titleSaysUnsaved = false;
    startNewContext();
}

void applyViewport(int width, int height) { useDrawingArea(width, height); }

void fastBlinkTimer(int /*value*/) {
    openCueOutputs();  // once, after the first frame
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
        uiState.fullScreen = 1;
        // The ordinary window stays and fills the screen where the display
        // cannot switch modes: the editor is never left without a window.
        if (glutEnterGameMode() == 0) {
            fillScreen();
            return;
        }
        framePlacement = FramePlacement{};
        glutDestroyWindow(ordinaryWindow);
        ordinaryWindow = 0;
        startNewContext();
        registerCallbacks();
    } else if (fillingScreen) {
        uiState.fullScreen = 0;
        leaveFilledScreen();
    } else {
        uiState.fullScreen = 0;
        glutLeaveGameMode();
        placeFrameInOrdinaryWindow();
        glutInitWindowSize(framePlacement.width, framePlacement.height);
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
