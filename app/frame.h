// The display callback: the whole screen, drawn from the records.
#pragma once

// Draws the frame offscreen when the records have changed since the picture
// for the blink flags as they are was last drawn (see app/frame_cache.h),
// then copies it to the window and swaps.
void drawFrame();

// Writes the file when Ctrl+S asked for it. The frame does it, and so do the
// fast blink timer, since a window that is covered or off-screen gets no
// frames, and every ordinary exit.
void serveSaveRequest();
