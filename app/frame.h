// The display callback: the whole screen, drawn from the records.
#pragma once

// Draws the frame offscreen when the records have changed since the picture
// for the blink flags as they are was last drawn (see render/frame_cache.h),
// then copies it to the window and swaps.
void drawFrame();
