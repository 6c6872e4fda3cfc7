#include "render/glyph_atlas.h"

#include "render/gl_state.h"
#include "render/shelf_packer.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>

namespace {

// freeglut's own record of a bitmap font, as its glutBitmapCharacter reads
// it: each letter is its width in pixels, then its rows bottom to top, each
// row whole bytes, the leftmost pixel in the highest bit. freeglut exports
// the fonts under these names. They are weak here: a GLUT without them
// leaves the writing to glutBitmapCharacter.
struct GlutBitmapFont {
    const char* name;
    int quantity;
    int height;
    const unsigned char** characters;
    float xorig, yorig;
};
extern "C" {
extern const GlutBitmapFont fgFontTimesRoman24 __attribute__((weak));
extern const GlutBitmapFont fgFontTimesRoman10 __attribute__((weak));
}

constexpr int FontCount = 2;
void* const AtlasFonts[FontCount] = {GLUT_BITMAP_TIMES_ROMAN_24, GLUT_BITMAP_TIMES_ROMAN_10};
const GlutBitmapFont* const FontData[FontCount] = {&fgFontTimesRoman24, &fgFontTimesRoman10};

// glutBitmapCharacter draws the codes 1 to 255 and nothing else; text
// reaches it as signed characters, so bytes above 127 arrive as negative
// codes and only 1 to 127 are ever drawn.
constexpr int FirstCode = 1;
constexpr int CodeCount = 128;

// Both sizes of the sheet are powers of two, so texel edges are exact
// texture coordinates.
constexpr int SheetWidth = 512;
constexpr int SheetHeight = 256;

// A letter: its lit box relative to the raster position it is drawn at,
// where that box lies in the sheet, and how far GLUT moves the raster
// position after it.
struct Glyph {
    int16_t left, bottom, width, height;
    int16_t sheetX, sheetY;
    int16_t advance;
};

struct AtlasFont {
    Glyph glyphs[CodeCount];
    bool complete;  // every letter fitted; otherwise GLUT writes this font
};

// The sheet depends only on the fonts, so it is made once; each GL context
// gets its own texture of it.
struct GlyphAtlas {
    AtlasFont fonts[FontCount];
    bool sheetMade = false;
    GLuint texture = 0;
};
GlyphAtlas atlas;

unsigned char sheet[SheetWidth * SheetHeight];

// The record is only trusted where it says what GLUT's own calls say: the
// same height and, for every letter, the same advance.
bool fontDataMatchesGlut(const GlutBitmapFont* data, void* font) {
    if (!data || data->quantity < CodeCount || data->height != glutBitmapHeight(font)) return false;
    for (int code = FirstCode; code < CodeCount; ++code)
        if (!data->characters[code] || data->characters[code][0] != glutBitmapWidth(font, code)) return false;
    return true;
}

bool bitIsSet(const unsigned char* rows, int rowBytes, int row, int column) {
    return (rows[row * rowBytes + column / 8] >> (7 - column % 8)) & 1;
}

// Finds the letter's lit box in its bitmap and copies it into the sheet.
// glBitmap puts the bitmap's lower-left corner at the raster position less
// the font's origin, rounded down.
bool takeLetter(const GlutBitmapFont& data, int code, Glyph& glyph, ShelfPacker& packer) {
    const unsigned char* face = data.characters[code];
    const int width = face[0], rowBytes = (width + 7) / 8;
    const unsigned char* rows = face + 1;
    int left = width, right = -1, bottom = data.height, top = -1;
    for (int row = 0; row < data.height; ++row)
        for (int column = 0; column < width; ++column)
            if (bitIsSet(rows, rowBytes, row, column)) {
                left = std::min(left, column);
                right = std::max(right, column);
                bottom = std::min(bottom, row);
                top = std::max(top, row);
            }
    glyph.advance = static_cast<int16_t>(width);
    if (right < 0) return true;  // nothing to draw, only the advance

    glyph.left = static_cast<int16_t>(left + static_cast<int>(std::floor(-data.xorig)));
    glyph.bottom = static_cast<int16_t>(bottom + static_cast<int>(std::floor(-data.yorig)));
    glyph.width = static_cast<int16_t>(right - left + 1);
    glyph.height = static_cast<int16_t>(top - bottom + 1);
    int sheetX = 0, sheetY = 0;
    if (!packer.place(glyph.width, glyph.height, sheetX, sheetY)) return false;
    glyph.sheetX = static_cast<int16_t>(sheetX);
    glyph.sheetY = static_cast<int16_t>(sheetY);
    for (int row = 0; row < glyph.height; ++row)
        for (int column = 0; column < glyph.width; ++column)
            sheet[(glyph.sheetY + row) * SheetWidth + glyph.sheetX + column] =
                bitIsSet(rows, rowBytes, bottom + row, left + column) ? 255 : 0;
    return true;
}

void takeFont(const GlutBitmapFont* data, void* font, AtlasFont& into, ShelfPacker& packer) {
    into = AtlasFont{};
    into.complete = fontDataMatchesGlut(data, font);
    for (int code = FirstCode; code < CodeCount && into.complete; ++code)
        into.complete = takeLetter(*data, code, into.glyphs[code], packer);
}

void makeSheet() {
    ShelfPacker packer{SheetWidth, SheetHeight};
    for (int f = 0; f < FontCount; ++f) takeFont(FontData[f], AtlasFonts[f], atlas.fonts[f], packer);
    atlas.sheetMade = true;
}

void make() {
    if (!atlas.sheetMade) makeSheet();
    atlas.texture = makePixelTexture(SheetWidth, SheetHeight);
    uploadTexels(0, 0, SheetWidth, SheetHeight, GL_ALPHA, sheet);
    forgetDrawingMode();  // the texture binding changed
}

const AtlasFont* atlasFont(void* font) {
    for (int f = 0; f < FontCount; ++f)
        if (AtlasFonts[f] == font) return &atlas.fonts[f];
    return nullptr;
}

}  // namespace

bool writeFromGlyphAtlas(void* font, const char* text, int32_t x, int32_t y) {
    const AtlasFont* letters = atlasFont(font);
    if (!letters) return false;
    if (atlas.texture == 0) make();
    if (!letters->complete) return false;

    useDrawingMode(DrawingMode::Letters, atlas.texture);
    constexpr float texelWidth = 1.0f / SheetWidth, texelHeight = 1.0f / SheetHeight;
    // As glutBitmapCharacter after glRasterPos: a line whose start lies
    // outside the drawing area draws nothing and moves nowhere, and the
    // codes GLUT has no letter for (bytes above 127 arrive as negative
    // codes) neither draw nor move.
    int32_t penX = x;
    bool inside = insideDrawingArea(x, y);
    glBegin(GL_QUADS);
    for (const char* c = text; *c; ++c) {
        if (*c == '\r' || *c == '\n') {
            y -= TextLineHeight;
            penX = x;
            inside = insideDrawingArea(x, y);
        }
        const int code = static_cast<signed char>(*c);
        if (!inside || code < FirstCode) continue;  // code < CodeCount: a signed character
        const Glyph& g = letters->glyphs[code];
        if (g.width > 0) {
            const int32_t left = penX + g.left, bottom = y + g.bottom;
            const float s0 = g.sheetX * texelWidth, s1 = (g.sheetX + g.width) * texelWidth;
            const float t0 = g.sheetY * texelHeight, t1 = (g.sheetY + g.height) * texelHeight;
            glTexCoord2f(s0, t0);
            glVertex2i(left, bottom);
            glTexCoord2f(s1, t0);
            glVertex2i(left + g.width, bottom);
            glTexCoord2f(s1, t1);
            glVertex2i(left + g.width, bottom + g.height);
            glTexCoord2f(s0, t1);
            glVertex2i(left, bottom + g.height);
        }
        penX += g.advance;
    }
    glEnd();
    return true;
}

void forgetGlyphAtlas() { atlas.texture = 0; }
