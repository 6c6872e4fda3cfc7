// The frame drawn offscreen: 640 x 480 pixels, whatever the window's size,
// kept in one of a few pictures and copied to the window from there.
#pragma once

#include "render/layout.h"

constexpr int PictureCount = 6;

// Directs the drawing into picture `picture`, with the frame's own pixel
// coordinates, until endPicture gives the window back its own.
void beginPicture(int picture);
void endPicture();

// Makes picture `to` a copy of picture `from`.
void copyPicture(int from, int to);

// Copies picture `picture` to the back buffer of a window of
// windowWidth x windowHeight, each pixel of the frame becoming a
// `scale` x `scale` square, the frame's bottom-left corner at (left, bottom)
// of the window, and what the copy leaves uncovered in the clear colour;
// drawing then goes to the window again. The one place a frame reaches the
// window.
void presentPicture(int picture, int scale, int left, int bottom, int windowWidth, int windowHeight);

// The pictures belonged to a GL context that is gone; each is made again in
// the current one when it is next drawn.
void forgetPictures();
