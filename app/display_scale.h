// How many screen pixels a pixel of the 640x480 frame takes: in the window,
// the player's --scale or the desktop's own setting, as far as it fits the
// monitor; on a full screen that has no 640x480 mode, as many as fit.
#pragma once

// The desktop's own scale: GDK_SCALE (`gdkScale`, may be null) when it is a
// whole number; otherwise the X resource Xft.dpi found in `resources` (the
// resource manager's text, may be null) divided by 96 and rounded down.
// Always 1 to 8.
int desktopScale(const char* gdkScale, const char* resources);

struct WindowScale {
    int scale = 1;
    bool largerThanMonitor = false;  // --scale asked for more than fits, and is obeyed
};

// The window's scale on a monitor of monitorWidth x monitorHeight:
// `requested` (from --scale) when it is 1 to 8, even where that window does
// not fit; otherwise `desktop`, lowered to the largest whole scale at which
// the window, with the desktop's frame and panel beside it, fits the
// monitor, and at least 1.
WindowScale windowScaleOn(int requested, int desktop, int monitorWidth, int monitorHeight);

// The largest whole scale at which the frame fits a screen of that size, at
// least 1.
int fittingScale(int screenWidth, int screenHeight);
