#include "render/primitives.h"

#include "app/ui_state.h"
#include "render/gl_state.h"
#include "render/glyph_atlas.h"
#include "render/image_catalogue.h"
#include "render/offscreen_frame.h"
#include "render/picture_atlas.h"

#include <GL/glut.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int DigitSpacing = 16;
constexpr int CaretWidth = 10;
constexpr int CaretHeight = 18;

// Room for the text of any 32-bit value and its terminator.
using NumberText = char[12];

int formatNumber(NumberText text, int32_t value) {
    return std::snprintf(text, sizeof(NumberText), "%d", static_cast<int>(value));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// How drawSlotNumber sets the logic operation before each digit position.
enum DigitState { Keep, Or, Off };

DigitState slotDigitState(int position, int32_t value, uint8_t selected, uint8_t lowerLine) {
    if (selected) {
        if (value <= 99) return Or;
        if (value <= 999) return position == 1 ? Or : Keep;
        if (position == 0 || position == 2) return Or;
        if (position == 1 && lowerLine) return Off;
        return Keep;
    }
    if (value >= 1000 && lowerLine) {
        if (position == 0) return Or;
        if (position == 1) return Off;
    }
    return Keep;
}

// The colour fills are drawn in, as bytes, where it is known exactly: grey
// is given to GL as 0.5, which GL itself rounds.
Colour fillColour{255, 255, 255};
bool fillColourKnown = true;

void useFillColour() {
    if (!fillColourKnown || !usePaletteColour(fillColour.red, fillColour.green, fillColour.blue))
        useDrawingMode(DrawingMode::Plain);
}

}  // namespace

void drawImage(int32_t x, int32_t y, int32_t width, int32_t height, const unsigned char* pixels) {
    if (!insideDrawingArea(x, y + height) || width <= 0 || height <= 0) return;
    if (drawFromPictureAtlas(x, y, width, height, pixels)) return;
    // Bytes that are no picture of the catalogue go to GL as they are, their
    // rows downward in the drawing area whichever way it keeps its rows.
    useDrawingMode(DrawingMode::Plain);
    glRasterPos2f(static_cast<float>(x), static_cast<float>(y + height));
    glPixelZoom(2.0f, drawingAreaIsTopRowFirst() ? 2.0f : -2.0f);
    glDrawPixels(width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
}

void drawImage(int32_t x, int32_t y, const PixelImage& image) {
    drawImage(x, y, image.width, image.height, image.pixels);
}

void drawText(void* font, const char* text, int32_t x, int32_t y) {
    if (writeFromGlyphAtlas(font, text, x, y)) return;
    // Other fonts are written by GLUT itself, for the window only: its
    // bitmaps cannot be turned over for an offscreen frame.
    useDrawingMode(DrawingMode::Plain);
    glRasterPos2f(static_cast<float>(x), static_cast<float>(y));
    for (const char* c = text; *c; ++c) {
        if (*c == '\r' || *c == '\n') {
            y -= TextLineHeight;
            glRasterPos2f(static_cast<float>(x), static_cast<float>(y));
        }
        glutBitmapCharacter(font, static_cast<signed char>(*c));
    }
}

void drawCaret(int32_t x, int32_t y) {
    if (uiState.slowBlink != 1) return;
    setWhite();
    fillRectangle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + CaretWidth),
                  static_cast<float>(y + CaretHeight));
}

void drawSlotNumber(int32_t x, int32_t y, int32_t value, uint8_t selected, uint8_t lowerLine) {
    NumberText text;
    const int length = formatNumber(text, value);
    for (int position = 0; position < 4; ++position) {
        switch (slotDigitState(position, value, selected, lowerLine)) {
            case Or: enableLogicOp(GL_OR); break;
            case Off: disableLogicOp(); break;
            case Keep: break;
        }
        if (position < length && isDigit(text[position]))
            drawImage(x + DigitSpacing * position, y, slotDigits.width, slotDigits.height,
                      slotDigits.frame(text[position] - '0'));
    }
}

void drawHealthNumber(int32_t x, int32_t y, int32_t value, uint8_t highlighted) {
    NumberText text;
    const int length = formatNumber(text, value);
    const int32_t size = slotDigits.width;  // health cells share the digit size
    drawImage(x - DigitSpacing, y, size, slotDigits.height, healthBlankCell.pixels);
    for (int position = 0; position < length; ++position) {
        drawImage(x + DigitSpacing * position, y, size, slotDigits.height, healthBlankCell.pixels);
        if (highlighted == 1)
            enableLogicOp(GL_XOR);
        else
            disableLogicOp();
        if (isDigit(text[position]))
            drawImage(x + DigitSpacing * position, y, size, slotDigits.height,
                      healthDigits.frame(text[position] - '0'));
    }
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
    fillColourKnown = false;
}

void enableLogicOp(GLenum mode) {
    glLogicOp(mode);
    glEnable(GL_COLOR_LOGIC_OP);
}

void disableLogicOp() { glDisable(GL_COLOR_LOGIC_OP); }

void fillRectangle(float left, float bottom, float right, float top) {
    useFillColour();
    glBegin(GL_QUADS);
    glVertex2f(left, top);
    glVertex2f(right, top);
    glVertex2f(right, bottom);
    glVertex2f(left, bottom);
    glEnd();
}

void drawBarFill(int32_t bottom, float share, Colour colour) {
    setColour(colour);
    fillRectangle(0.0f, static_cast<float>(bottom), 78.0f * share, static_cast<float>(bottom + 8));
}

void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float width) {
    useFillColour();
    glLineWidth(width);
    glBegin(GL_LINES);
    glVertex2i(x0, y0);
    glVertex2i(x1, y1);
    glEnd();
}

void forgetGlObjects() {
    forgetPictureAtlas();
    forgetGlyphAtlas();
    forgetPictures();
    forgetDrawingMode();
}

int32_t parseDecimal(const char* text) {
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}
