// How many screen pixels a pixel of the 640x480 frame takes: in the window,
// the player's --scale or the desktop's own setting; on a full screen that
// has no 640x480 mode, as many as fit.
#pragma once

// The window's scale: `requested` (from --scale) when it is 1 to 8;
// otherwise GDK_SCALE (`gdkScale`, may be null) when it is a whole number;
// otherwise the X resource Xft.dpi found in `resources` (the resource
// manager's text, may be null) divided by 96 and rounded down. Always 1 to 8.
int windowScale(int requested, const char* gdkScale, const char* resources);

// The largest whole scale at which the frame fits a screen of that size, at
// least 1.
int fittingScale(int screenWidth, int screenHeight);
