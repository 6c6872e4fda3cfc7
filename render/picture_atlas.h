// Every picture of the catalogue in one texture, uploaded once per GL
// context, and drawn from it as one textured quad at twice its size: what
// glDrawPixels at a zoom of 2 drew, pixel for pixel, without the software
// renderer building a texture for every picture of every frame.
#pragma once

#include <cstdint>

// Draws `height` rows, `width` wide, of the picture whose first row starts
// at `pixels`, with the top-left corner at (x, y + height), each stored
// pixel a 2 x 2 block. `pixels` may point into the catalogue or at a copy of
// one of its frames (the icons of the type tables and the slots, and black
// for the types without one). Returns false, drawing nothing, when the
// bytes are no picture of the catalogue.
bool drawFromPictureAtlas(int32_t x, int32_t y, int32_t width, int32_t height, const unsigned char* pixels);

// The texture belonged to a GL context that is gone; the next picture
// uploads it into the current one.
void forgetPictureAtlas();
