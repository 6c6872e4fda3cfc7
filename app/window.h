// The GLUT window: creation, the reshape rule, the scale that fits the
// monitor, the title, and the switch to and from full screen.
#pragma once

// Opens the window titled "Vellomar", 640 x 480 times its scale (--scale, or
// the desktop's as far as it fits the monitor), and sets its clear colour.
// Called after glutInit.
void createMainWindow();

void applyViewport(int width, int height);
// A window manager may open the window on another monitor than the one
// under the pointer, one the desktop's scale does not fit: once the window
// is shown, the scale is lowered to fit where it stands, once.
void fitScaleToShownWindow();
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
