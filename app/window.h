// The GLUT window: creation, the reshape rule, the blink timers and the
// switch to and from full screen.
#pragma once

constexpr int WindowWidth = 640;
constexpr int WindowHeight = 480;

// Where the 640x480 frame goes in the window shown now: each frame pixel a
// `scale` x `scale` square, the frame's bottom-left corner at (left, bottom)
// of a window of width x height. A window that snaps back is resized to
// width x height before every frame; one that fills the screen is not.
struct FramePlacement {
    int scale = 1;
    int left = 0, bottom = 0;
    int width = WindowWidth, height = WindowHeight;
    bool snapsBack = true;
};
extern FramePlacement framePlacement;

// Opens the window titled "Vellomar", 640 x 480 times its scale (--scale, or
// the desktop's as far as it fits the monitor), and sets its clear colour.
// Called after glutInit.
void createMainWindow();

void applyViewport(int width, int height);
void startBlinkTimers();
// Selects the 640x480 full-screen mode Alt+Enter switches to.
void chooseGameMode();
// Full screen: the 640x480 game mode, or where the display has no such mode,
// the window itself filling the monitor it is on. Back again on the next
// call, to the window's old place and size.
void toggleFullScreen();
// "*Vellomar" while the editor holds confirmed edits the file does not,
// "Vellomar" once they are saved.
void updateWindowTitle();
void registerCallbacks();
