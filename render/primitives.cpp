/*
 * Carries out the draw API on GL. Pictures are drawn from the picture atlas, and text from the
 * glyph atlas, with GLUT's bitmap fonts used when the atlas declines. Fills and lines go through a
 * palette texel of the picture atlas when their colour is known as exact bytes, and through plain
 * GL colour otherwise. setColour and setWhite record that colour, and setGrey marks it unknown. So
 * the colour setter must run before fillRectangle or drawLine for the fill to take it.
 */
#include "render/primitives.h"

#include "render/gl_state.h"
#include "render/glyph_atlas.h"
#include "render/picture_atlas.h"

#include <GL/glut.h>

namespace {

constexpr int CaretWidth = 10;
constexpr int CaretHeight = 18;

// The colour fills are drawn in, as bytes, where it is known exactly: grey
// is given to GL as 0.5, which GL itself rounds.
Colour fillColour{255, 255, 255};
// False only after setGrey, whose 0.5 has no exact byte value to store in the palette.
bool fillColourKnown = true;

// Falls back to plain GL colour when the colour is unknown or the palette is full.
// usePaletteColour changes nothing when it returns false, so the glColor set earlier still holds.
void useFillColour() {
    if (!fillColourKnown || !usePaletteColour(fillColour.red, fillColour.green, fillColour.blue))
        useDrawingMode(DrawingMode::Plain);
}

}  // namespace

void drawImage(int32_t x, int32_t y, Picture picture, int32_t rows) {
    // Only the top-left corner (x, y + rows) is tested. A picture whose corner lies inside but
    // whose body runs past the area is still drawn whole, and zero or negative rows draw nothing.
    if (!insideDrawingArea(x, y + rows) || rows <= 0) return;
    drawFromPictureAtlas(x, y, picture, rows);
}

void drawImage(int32_t x, int32_t y, Picture picture) { drawImage(x, y, picture, picture.height()); }

void drawText(Font font, const char* text, int32_t x, int32_t y) {
    void* const glutFont = font == Font::Large ? GLUT_BITMAP_TIMES_ROMAN_24 : GLUT_BITMAP_TIMES_ROMAN_10;
    if (writeFromGlyphAtlas(glutFont, text, x, y)) return;
    // A GLUT whose font records the atlas cannot trust writes the letters
    // itself, for the window only: its bitmaps cannot be turned over for an
    // offscreen frame.
    useDrawingMode(DrawingMode::Plain);
    glRasterPos2f(static_cast<float>(x), static_cast<float>(y));
    for (const char* c = text; *c; ++c) {
        // The break only moves the raster position down and back to x. The CR or LF itself still
        // goes to glutBitmapCharacter below.
        if (*c == '\r' || *c == '\n') {
            y -= TextLineHeight;
            glRasterPos2f(static_cast<float>(x), static_cast<float>(y));
        }
        glutBitmapCharacter(glutFont, static_cast<signed char>(*c));
    }
}

void drawDescription(const char* text, int32_t x, int32_t y, int32_t right) {
    if (writeDescriptionFromGlyphAtlas(text, x, y, right)) return;
    // Without the atlas, GLUT writes what it has letters for: ASCII and
    // Latin-1, without wrapping.
    useDrawingMode(DrawingMode::Plain);
    glRasterPos2f(static_cast<float>(x), static_cast<float>(y));
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        if (*c == '\r' || *c == '\n') {
            y -= TextLineHeight;
            glRasterPos2f(static_cast<float>(x), static_cast<float>(y));
        }
        // Bytes below 0x80 go to the font as they are. A lead byte of 0xC2 or 0xC3 followed by a
        // continuation byte is decoded, and any other byte of 0x80 or above is skipped.
        if (*c < 0x80)
            glutBitmapCharacter(GLUT_BITMAP_TIMES_ROMAN_24, *c);
        else if ((*c == 0xC2 || *c == 0xC3) && (c[1] & 0xC0) == 0x80) {
            // Gives the Latin-1 code point. For "é", stored as C3 A9, this is (0x03 << 6) | 0x29 =
            // 0xE9. The continuation test above also stops at a terminating zero, so c[1] is never
            // read past the string.
            glutBitmapCharacter(GLUT_BITMAP_TIMES_ROMAN_24, ((c[0] & 0x03) << 6) | (c[1] & 0x3F));
            ++c;
        }
    }
}

void drawCaret(int32_t x, int32_t y, bool shown) {
    if (!shown) return;
    // Leaves the colour white afterwards, so the caller sets its own colour again before drawing
    // in another.
    setWhite();
    fillRectangle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + CaretWidth),
                  static_cast<float>(y + CaretHeight));
}

void setColour(Colour colour) {
    glColor3ub(colour.red, colour.green, colour.blue);
    fillColour = colour;
    fillColourKnown = true;
}

void setWhite() {
    glColor3f(1.0f, 1.0f, 1.0f);
    fillColour = Colour{255, 255, 255};
    fillColourKnown = true;
}

void setGrey() {
    glColor3f(0.5f, 0.5f, 0.5f);
    // fillColour keeps its last bytes, but it is no longer used.
    fillColourKnown = false;
}

void setBlend(Blend blend) {
    if (blend == Blend::Plain) {
        glDisable(GL_COLOR_LOGIC_OP);
        return;
    }
    // Stays enabled for everything drawn after it, pictures and text included, until
    // setBlend(Blend::Plain).
    glLogicOp(blend == Blend::Or ? GL_OR : GL_XOR);
    glEnable(GL_COLOR_LOGIC_OP);
}

void fillRectangle(float left, float bottom, float right, float top) {
    useFillColour();
    glBegin(GL_QUADS);
    glVertex2f(left, top);
    glVertex2f(right, top);
    glVertex2f(right, bottom);
    glVertex2f(left, bottom);
    glEnd();
}

void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float width) {
    useFillColour();
    // The width is GL state and stays in force for later lines as well.
    glLineWidth(width);
    glBegin(GL_LINES);
    glVertex2i(x0, y0);
    glVertex2i(x1, y1);
    glEnd();
}
