// Where the 640x480 frame goes in the window shown now: the window sets
// it, the frame reads it.
#pragma once

#include "render/layout.h"

// Each frame pixel a `scale` x `scale` square, the frame's bottom-left
// corner at (left, bottom) of a window of width x height. A window that
// snaps back is resized to width x height before every frame; one that
// fills the screen is not.
struct FramePlacement {
    int scale = 1;
    int left = 0, bottom = 0;
    int width = FrameWidth, height = FrameHeight;
    bool snapsBack = true;
};
extern FramePlacement framePlacement;
