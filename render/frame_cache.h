// Which of the frame's cached pictures still show the records as they are.
//
// Between key presses the editor shows at most four different pictures,
// one for each combination of the two blink flags; each is drawn once and
// then only copied to the window. Whatever can change what is drawn marks
// them stale: a key, a load, a save and what the shell shows of it, a new
// window.
#pragma once

// Pictures 0 to 3 hold the frame with the blink flags as their number says
// (fast in bit 1, slow in bit 0). Pictures 4 and 5 hold the two panels,
// with the banners and without them (a chooser hides them): they change
// with nothing else, and every frame starts as a copy of one of them.
constexpr int FramePictureCount = 4;
constexpr int PanelsPicture = 4;
constexpr int PanelsWithoutBannersPicture = 5;

bool pictureIsCurrent(int picture);
void notePictureDrawn(int picture);

// Every cached frame is drawn again before it is shown.
void markFrameStale();

// Every picture, the panels too, is drawn again before it is shown, and the
// next frame goes straight into the window, as a new window's first does.
void markPicturesLost();

// A new window's GL context is current: every texture and offscreen
// picture of the old one is gone and is made again when next needed, and
// the window has shown no frame yet. Sets the clear colour.
void startNewGlContext();

// A new window's first frame goes straight into it, not into a cached
// picture: making the offscreen pictures waits for the next tick, and the
// window shows its first frame sooner.
bool windowIsNew();
void noteWindowShown();
