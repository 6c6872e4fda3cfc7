// The drawing primitives every picture, word and number on screen goes
// through. All coordinates are window pixels, origin bottom-left.
#pragma once

#include <GL/glut.h>

#include <cstdint>

// A picture compiled into the program: RGB bytes, top row first, rows
// packed (every width is a multiple of 4, so OpenGL's default unpack
// alignment fits).
struct PixelImage {
    int32_t width;
    int32_t height;
    const unsigned char* pixels;
};

// Several pictures of one size stored one after another.
struct ImageSet {
    int32_t width;
    int32_t height;
    int32_t frameCount;
    const unsigned char* pixels;

    constexpr const unsigned char* frame(int index) const { return pixels + index * width * height * 3; }
    constexpr PixelImage image(int index) const { return PixelImage{width, height, frame(index)}; }
};

// Draws a picture at twice its size with its top-left corner at
// (x, y + height): it covers the columns x to x + 2 width and the rows
// y - height to y + height, the first stored row on top; a height smaller
// than the stored one draws the top rows only. A corner outside the drawing
// area draws nothing at all. Pictures of the catalogue, and copies of its
// frames, come from a texture uploaded once.
void drawImage(int32_t x, int32_t y, int32_t width, int32_t height, const unsigned char* pixels);
void drawImage(int32_t x, int32_t y, const PixelImage& image);

// Bitmap-font text as glutBitmapCharacter writes it; CR and LF each start a
// new line 16 pixels lower and still go to the font. The colour must be set
// before the call. The two fonts below come from a glyph texture made once
// from GLUT's own letters.
void drawText(void* font, const char* text, int32_t x, int32_t y);

// The 10 x 18 text caret, shown while slowBlink is set.
void drawCaret(int32_t x, int32_t y);

// One numeral of a weapon tile: up to four digits, 16 pixels apart. Leaves
// the colour logic operation as the tile drawing expects it.
void drawSlotNumber(int32_t x, int32_t y, int32_t value, uint8_t selected, uint8_t lowerLine);

// The health numeral with an empty cell before it.
void drawHealthNumber(int32_t x, int32_t y, int32_t value, uint8_t highlighted);

// The fonts: all ordinary text, and the small "NO ITEM" and "NO WEAPON".
void* const LargeFont = GLUT_BITMAP_TIMES_ROMAN_24;
void* const SmallFont = GLUT_BITMAP_TIMES_ROMAN_10;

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

// Highlights combine a picture with what lies under it.
void enableLogicOp(GLenum mode);
void disableLogicOp();

// One filled quadrilateral in the colour last given by setColour, setWhite
// or setGrey (not by glColor directly).
void fillRectangle(float left, float bottom, float right, float top);

// The coloured part of a bar whose 40 x 8 picture is drawn at x 0: from x 0
// to 78 x share (the picture's 80 pixels less its rim), 8 pixels high from
// `bottom`.
void drawBarFill(int32_t bottom, float share, Colour colour);

// A line of the given width, in the colour fillRectangle would use.
void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float width);

// The window's GL context is new (the window was made again): every texture
// and offscreen picture of the old one is gone and is made again when next
// needed.
void forgetGlObjects();

// Base-10 text to a number, as strtol does, saturated to 32 bits.
int32_t parseDecimal(const char* text);
