// Every picture of the catalogue in one texture, uploaded once per GL
// context, and drawn from it as one textured quad at twice its size: what
// glDrawPixels at a zoom of 2 drew, pixel for pixel, without the software
// renderer building a texture for every picture of every frame.
#pragma once

#include "render/image_catalogue.h"

#include <cstdint>

// Draws the top `rows` rows of `picture` with the top-left corner at
// (x, y + rows), each stored pixel a 2 x 2 block.
void drawFromPictureAtlas(int32_t x, int32_t y, Picture picture, int32_t rows);

// Sets GL up to fill in the given colour from a texel of the same texture
// (added to it the first time the colour is asked for): fills and lines
// then go through the pictures' own pipeline and cost the renderer none of
// their own. The caller gives only vertices. Returns false, changing
// nothing, when the texture has no room for another colour.
bool usePaletteColour(uint8_t red, uint8_t green, uint8_t blue);

// The texture belonged to a GL context that is gone; the next picture
// uploads it into the current one.
void forgetPictureAtlas();
