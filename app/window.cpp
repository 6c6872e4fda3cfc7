#include "app/window.h"

#include "app/command_line.h"
#include "app/display_scale.h"
#include "app/frame.h"
#include "app/frame_placement.h"
#include "app/keyboard.h"
#include "app/monitors.h"
#include "app/window_watch.h"
#include "editors/ui_state.h"
#include "profile/profile_image.h"
#include "render/frame_cache.h"
#include "render/gl_state.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <cstdio>
#include <cstdlib>

namespace {

const char WindowTitle[] = "Vellomar";
const char UnsavedWindowTitle[] = "*Vellomar";
const char GameModeString[] = "640x480:32@60";

int ordinaryWindow = 0;
bool titleSaysUnsaved = false;  // of the window shown now; a new one starts as "Vellomar"
int ordinaryScale = 1;          // the window's, from --scale or the desktop
bool fillingScreen = false;     // full screen without the game mode
// Whether the window manager, not the editor, makes the window fill its
// monitor: one that can was running as GLUT started.
bool fullScreenByWindowManager = false;
ScreenArea ordinaryArea;  // where the window was, and its size, before it filled its monitor

constexpr int MostMonitors = 16;

// GLUT passes on none of the desktop's resources, monitors or pointer, nor
// whether a window manager runs: they are read over a connection of the
// editor's own, opened for the moment they are needed.
struct XConnection {
    Display* display = XOpenDisplay(nullptr);
    ~XConnection() {
        if (display) XCloseDisplay(display);
    }
};

// The monitors RandR reports (1.5 and later has them); a server without
// them is one monitor, its whole screen.
int readMonitors(Display* display, ScreenArea monitors[MostMonitors]) {
    int count = 0, eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (display && XRRQueryExtension(display, &eventBase, &errorBase) && XRRQueryVersion(display, &major, &minor) &&
        (major > 1 || (major == 1 && minor >= 5))) {
        int reported = 0;
        if (XRRMonitorInfo* info = XRRGetMonitors(display, DefaultRootWindow(display), True, &reported)) {
            for (int i = 0; i < reported && count < MostMonitors; ++i)
                if (info[i].width > 0 && info[i].height > 0)
                    monitors[count++] = ScreenArea{info[i].x, info[i].y, info[i].width, info[i].height};
            XRRFreeMonitors(info);
        }
    }
    if (count == 0) monitors[count++] = ScreenArea{0, 0, glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT)};
    return count;
}

ScreenArea monitorHolding(Display* display, const ScreenArea& window) {
    ScreenArea monitors[MostMonitors];
    const int count = readMonitors(display, monitors);
    return monitors[monitorOf(monitors, count, window)];
}

int ignoreXError(Display*, XErrorEvent*) { return 0; }

// The one window a property of `window` names, or None.
Window windowNamedBy(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    Window named = None;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &value) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1)
        named = *reinterpret_cast<Window*>(value);
    if (value) XFree(value);
    return named;
}

bool rootListsAtom(Display* display, Atom wanted) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    bool listed = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTED", False), 0, 4096,
                           False, XA_ATOM, &type, &format, &count, &after, &value) == Success &&
        type == XA_ATOM && format == 32)
        for (unsigned long i = 0; i < count && !listed; ++i) listed = reinterpret_cast<Atom*>(value)[i] == wanted;
    if (value) XFree(value);
    return listed;
}

// A window manager runs when the window the root names for it names itself
// (EWMH). One that has gone leaves the root naming a window that is gone
// too: the error is no reason to stop, so it is ignored while they are read.
bool windowManagerRuns(Display* display) {
    if (!display) return false;
    XSync(display, False);
    const auto previousHandler = XSetErrorHandler(ignoreXError);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window manager = windowNamedBy(display, DefaultRootWindow(display), check);
    const bool runs = manager != None && windowNamedBy(display, manager, check) == manager;
    XSync(display, False);
    XSetErrorHandler(previousHandler);
    return runs;
}

// The test GLUT makes as it starts, before it will ask for full screen: the
// window manager says it does full-screen windows.
bool windowManagerDoesFullScreen(Display* display) {
    return rootListsAtom(display, XInternAtom(display, "_NET_WM_STATE", False)) &&
           rootListsAtom(display, XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
}

ScreenArea pointerSpot(Display* display) {
    Window root = None, child = None;
    int x = 0, y = 0, inWindowX = 0, inWindowY = 0;
    unsigned int buttons = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &inWindowX, &inWindowY, &buttons);
    return ScreenArea{x, y, 1, 1};
}

// The window's scale on the monitor holding `spot`: the player's --scale, or
// the desktop's own, read from the X server's resources and lowered to what
// fits that monitor.
WindowScale scaleOnMonitorAt(Display* display, const ScreenArea& spot, ScreenArea& monitor) {
    monitor = monitorHolding(display, spot);
    const int desktop = desktopScale(std::getenv("GDK_SCALE"), display ? XResourceManagerString(display) : nullptr);
    return windowScaleOn(launchOptions.scale, desktop, monitor.width, monitor.height);
}

// A new window opens where the window manager puts it: most put it on the
// monitor the player is at, the one under the pointer. With none, it
// stands at the screen's top-left corner. A --scale too large for that
// monitor is obeyed, with a word.
int chooseOrdinaryScale(Display* display, bool managed) {
    ScreenArea monitor;
    const WindowScale chosen =
        scaleOnMonitorAt(display, managed ? pointerSpot(display) : ScreenArea{0, 0, 1, 1}, monitor);
    if (chosen.largerThanMonitor)
        std::fprintf(stderr, "vellomar: --scale %d makes a %dx%d window, larger than fits on the %dx%d monitor.\n",
                     chosen.scale, FrameWidth * chosen.scale, FrameHeight * chosen.scale, monitor.width,
                     monitor.height);
    return chosen.scale;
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
    framePlacement = FramePlacement{ordinaryScale, 0, 0, FrameWidth * ordinaryScale, FrameHeight * ordinaryScale, true};
}

// The frame at the largest whole scale that fits a window of that size,
// centred in it.
void placeFrameFilling(int width, int height) {
    const int scale = fittingScale(width, height);
    framePlacement = FramePlacement{
        scale, (width - FrameWidth * scale) / 2, (height - FrameHeight * scale) / 2, width, height, false};
}

// Where the display has no 640x480 mode the window itself covers the
// monitor it is on, borderless, showing the frame at the largest whole
// scale, centred. A window manager that knows full-screen windows is asked,
// and the window's size follows once it answers; with none, the window is
// simply moved and sized to cover the monitor.
void fillMonitor() {
    ordinaryArea = ScreenArea{glutGet(GLUT_WINDOW_X), glutGet(GLUT_WINDOW_Y), glutGet(GLUT_WINDOW_WIDTH),
                              glutGet(GLUT_WINDOW_HEIGHT)};
    const ScreenArea monitor = monitorHolding(XConnection{}.display, ordinaryArea);
    placeFrameFilling(monitor.width, monitor.height);
    if (fullScreenByWindowManager) {
        glutFullScreen();
    } else {
        glutPositionWindow(monitor.x, monitor.y);
        glutReshapeWindow(monitor.width, monitor.height);
    }
    fillingScreen = true;
}

void leaveFilledMonitor() {
    if (fullScreenByWindowManager) glutLeaveFullScreen();
    placeFrameInOrdinaryWindow();
    glutPositionWindow(ordinaryArea.x, ordinaryArea.y);
    glutReshapeWindow(framePlacement.width, framePlacement.height);
    fillingScreen = false;
}

// Each window has its own GL context: every new one needs its class named,
// and has none of the textures and offscreen pictures drawn in the old one.
void startNewContext() {
    nameWindowClass();
    watchCurrentWindow();
    startNewGlContext();
}

}  // namespace

FramePlacement framePlacement;

// Once the window has been shown, where it stands is known; the window
// snaps to its new size.
void fitScaleToShownWindow() {
    static bool fitted = false;
    if (fitted || launchOptions.scale != 0 || ordinaryWindow == 0 || fillingScreen || windowIsNew()) return;
    fitted = true;
    ScreenArea monitor;
    const ScreenArea window{glutGet(GLUT_WINDOW_X), glutGet(GLUT_WINDOW_Y), glutGet(GLUT_WINDOW_WIDTH),
                            glutGet(GLUT_WINDOW_HEIGHT)};
    const int fitting = scaleOnMonitorAt(XConnection{}.display, window, monitor).scale;
    if (fitting >= ordinaryScale) return;
    ordinaryScale = fitting;
    placeFrameInOrdinaryWindow();
}

void createMainWindow() {
    {
        XConnection x;
        const bool managed = windowManagerRuns(x.display);
        fullScreenByWindowManager = managed && windowManagerDoesFullScreen(x.display);
        ordinaryScale = chooseOrdinaryScale(x.display, managed);
    }
    placeFrameInOrdinaryWindow();
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
    glutInitWindowSize(framePlacement.width, framePlacement.height);
    ordinaryWindow = glutCreateWindow(WindowTitle);
    titleSaysUnsaved = false;
    startNewContext();
}

void applyViewport(int width, int height) {
    useDrawingArea(width, height);
    // A window manager gives a full-screen window the monitor and the size
    // it chooses, and says so only here.
    if (fillingScreen) placeFrameFilling(width, height);
}

void chooseGameMode() { glutGameModeString(GameModeString); }

void toggleFullScreen() {
    if (uiState.fullScreen == 0) {
        uiState.fullScreen = 1;
        // The ordinary window stays and fills the screen where the display
        // cannot switch modes: the editor is never left without a window.
        if (glutEnterGameMode() == 0) {
            fillMonitor();
            return;
        }
        framePlacement = FramePlacement{};
        stopWatchingWindow();
        glutDestroyWindow(ordinaryWindow);
        ordinaryWindow = 0;
        startNewContext();
        registerCallbacks();
    } else if (fillingScreen) {
        uiState.fullScreen = 0;
        leaveFilledMonitor();
    } else {
        uiState.fullScreen = 0;
        stopWatchingWindow();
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
