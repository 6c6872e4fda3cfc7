// The draw API every picture, word and fill on screen goes through: no GL
// name crosses it. All coordinates are frame pixels, origin bottom-left.
#pragma once

#include "render/image_catalogue.h"

#include <cstdint>

// Draws a picture at twice its size with its top-left corner at
// (x, y + height): it covers the columns x to x + 2 width and the rows
// y - height to y + height, the first stored row on top. With `rows`, only
// that many of its top rows, as if it were that high. A corner outside the
// drawing area draws nothing at all. Every picture comes from one texture
// uploaded once.
void drawImage(int32_t x, int32_t y, Picture picture);
void drawImage(int32_t x, int32_t y, Picture picture, int32_t rows);

// The two bitmap fonts: all ordinary text (Times Roman 24), and the small
// "NO ITEM" and "NO WEAPON" (Times Roman 10).
enum class Font { Large, Small };

// Bitmap-font text as GLUT writes it; CR and LF each start a new line 16
// pixels lower and still go to the font. The colour must be set before the
// call. The letters come from a glyph texture made once from GLUT's own.
void drawText(Font font, const char* text, int32_t x, int32_t y);

// A description, UTF-8 text, in the large font and the current colour, from
// (x, y) on. Latin letters, the accented ones too, are Times Roman's own;
// any other letter comes from a system font of the same size on the same
// baseline. CR and LF each start a new line 16 pixels lower, as in
// drawText; a line that would reach past `right` goes on 32 pixels lower,
// as the script's own line ends do, broken after a space where it has one.
void drawDescription(const char* text, int32_t x, int32_t y, int32_t right);

// The 10 x 18 text caret, when `shown` (the slow blink is on).
void drawCaret(int32_t x, int32_t y, bool shown);

// A colour as the 0 to 255 bytes the artwork gives: GL gets the bytes, so
// no drawing path can round them differently.
struct Colour {
    uint8_t red, green, blue;
};
void setColour(Colour colour);

// The window's clear colour, for lines that cut pictures clean.
constexpr Colour BackgroundColour{0, 0, 16};

// Text colours, set before the text: white for what is active, grey for the
// rest.
void setWhite();
void setGrey();
inline void setTextColour(bool active) { active ? setWhite() : setGrey(); }

// How what is drawn next combines with what lies under it: highlights OR
// a picture in, or XOR it. Plain replaces.
enum class Blend { Plain, Or, Xor };
void setBlend(Blend blend);

// One filled quadrilateral in the colour last given by setColour, setWhite
// or setGrey.
void fillRectangle(float left, float bottom, float right, float top);

// A line of the given width, in the colour fillRectangle would use.
void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float width);
