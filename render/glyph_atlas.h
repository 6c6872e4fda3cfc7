// The letters of the two GLUT bitmap fonts the editor writes with, in one
// alpha texture made once per GL context from GLUT's own bitmaps and
// advances (nothing redrawn by hand), and written from it as one textured
// quad per letter.
#pragma once

#include <cstdint>

// A line of text is this many pixels below the one before.
constexpr int32_t TextLineHeight = 16;

// Writes `text` as drawText does (see render/primitives.h), in the current
// colour. Returns false, writing nothing, for a font the atlas does not hold.
bool writeFromGlyphAtlas(void* font, const char* text, int32_t x, int32_t y);

// The texture belonged to a GL context that is gone; the next text makes it
// again in the current one.
void forgetGlyphAtlas();
