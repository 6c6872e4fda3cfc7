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

// Writes a description, UTF-8 text, in Times Roman 24 as drawDescription
// does (see render/primitives.h), in the current colour. Returns false,
// writing nothing, when the atlas cannot hold the font.
bool writeDescriptionFromGlyphAtlas(const char* text, int32_t x, int32_t y, int32_t right);

// The textures belonged to a GL context that is gone; the next text makes
// them again in the current one.
void forgetGlyphAtlas();
