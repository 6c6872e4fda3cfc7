// Which monitor a window is on, from plain rectangles: the ones RandR
// reports and the window's own, all in the X screen's pixels.
#pragma once

struct ScreenArea {
    int x = 0, y = 0;
    int width = 0, height = 0;
};

// The index of the monitor among `monitors[0 .. count)` that `window` is
// on: the first that holds its centre; else the one it overlaps most; else,
// off every monitor, the nearest. 0 when there is none to choose from.
int monitorOf(const ScreenArea monitors[], int count, const ScreenArea& window);
