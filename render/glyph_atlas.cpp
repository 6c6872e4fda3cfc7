// GL's framebuffer objects are core since 3.0; Mesa's libGL exports them.
#define GL_GLEXT_PROTOTYPES
#include "render/glyph_atlas.h"

#include "render/gl_state.h"

#include <GL/freeglut.h>

#include <algorithm>

namespace {

constexpr int FontCount = 2;
void* const AtlasFonts[FontCount] = {GLUT_BITMAP_TIMES_ROMAN_24, GLUT_BITMAP_TIMES_ROMAN_10};

// glutBitmapCharacter draws the codes 1 to 255 and nothing else; text
// reaches it as signed characters, so bytes above 127 arrive as negative
// codes and only 1 to 127 are ever drawn.
constexpr int FirstCode = 1;
constexpr int CodeCount = 128;

// The letters are drawn a strip of cells at a time, read back, and their lit
// boxes packed into the sheet that becomes the texture; each read-back waits
// for the renderer, so the strip is wide. Both sizes of the sheet are powers
// of two, so texel edges are exact texture coordinates.
constexpr int StripWidth = 2048;
constexpr int MaxCellWidth = 72;
constexpr int MaxCellHeight = 64;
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

struct GlyphAtlas {
    AtlasFont fonts[FontCount];
    GLuint texture = 0;
};
GlyphAtlas atlas;

// Start-up scratch: no buffer is allocated.
unsigned char strip[StripWidth * MaxCellHeight];
unsigned char sheet[SheetWidth * SheetHeight];

// Places boxes left to right in rows of the sheet.
struct ShelfPacker {
    int x = 0, y = 0, shelfHeight = 0;

    bool place(int width, int height, int16_t& sheetX, int16_t& sheetY) {
        if (x + width > SheetWidth) {
            x = 0;
            y += shelfHeight;
            shelfHeight = 0;
        }
        if (y + height > SheetHeight) return false;
        sheetX = static_cast<int16_t>(x);
        sheetY = static_cast<int16_t>(y);
        x += width;
        shelfHeight = std::max(shelfHeight, height);
        return true;
    }
};

// Each cell holds the raster position half a font height from its left and
// a font height from its bottom: room for any origin GLUT gives a letter.
struct Cells {
    int width, height, rasterX, rasterY;
};

Cells cellsFor(void* font) {
    const int fontHeight = glutBitmapHeight(font);
    int widest = 0;
    for (int code = FirstCode; code < CodeCount; ++code) widest = std::max(widest, glutBitmapWidth(font, code));
    return Cells{widest + fontHeight, 2 * fontHeight, fontHeight / 2, fontHeight};
}

// Finds the lit box of the letter in cell `cell` of the strip read back, and
// copies it into the sheet. A letter touching its cell's edge might reach
// beyond it, so the font is then left to GLUT.
bool takeLetter(const Cells& cells, int cell, Glyph& glyph, ShelfPacker& packer) {
    const int cellX = cell * cells.width;
    int left = cells.width, right = -1, bottom = cells.height, top = -1;
    for (int row = 0; row < cells.height; ++row)
        for (int column = 0; column < cells.width; ++column)
            if (strip[row * StripWidth + cellX + column] > 127) {
                left = std::min(left, column);
                right = std::max(right, column);
                bottom = std::min(bottom, row);
                top = std::max(top, row);
            }
    if (right < 0) return true;  // nothing to draw, only the advance
    if (left == 0 || bottom == 0 || right == cells.width - 1 || top == cells.height - 1) return false;

    glyph.left = static_cast<int16_t>(left - cells.rasterX);
    glyph.bottom = static_cast<int16_t>(bottom - cells.rasterY);
    glyph.width = static_cast<int16_t>(right - left + 1);
    glyph.height = static_cast<int16_t>(top - bottom + 1);
    if (!packer.place(glyph.width, glyph.height, glyph.sheetX, glyph.sheetY)) return false;
    for (int row = 0; row < glyph.height; ++row)
        for (int column = 0; column < glyph.width; ++column)
            sheet[(glyph.sheetY + row) * SheetWidth + glyph.sheetX + column] =
                strip[(bottom + row) * StripWidth + cellX + left + column] > 127 ? 255 : 0;
    return true;
}

// Draws every letter of the font with GLUT into the strip framebuffer, in
// white, and takes them from there.
void takeFont(void* font, AtlasFont& into, ShelfPacker& packer) {
    into = AtlasFont{};
    into.complete = true;
    const Cells cells = cellsFor(font);
    if (cells.width > MaxCellWidth || cells.height > MaxCellHeight) {
        into.complete = false;
        return;
    }
    const int cellsPerStrip = StripWidth / cells.width;
    for (int first = 0; first < CodeCount; first += cellsPerStrip) {
        const int count = std::min(cellsPerStrip, CodeCount - first);
        glClear(GL_COLOR_BUFFER_BIT);
        for (int cell = 0; cell < count; ++cell) {
            if (first + cell < FirstCode) continue;
            glRasterPos2i(cell * cells.width + cells.rasterX, cells.rasterY);
            glutBitmapCharacter(font, first + cell);
        }
        glReadPixels(0, 0, StripWidth, cells.height, GL_RED, GL_UNSIGNED_BYTE, strip);
        for (int cell = 0; cell < count; ++cell) {
            const int code = first + cell;
            if (code < FirstCode) continue;
            Glyph& glyph = into.glyphs[code];
            glyph.advance = static_cast<int16_t>(glutBitmapWidth(font, code));
            if (!takeLetter(cells, cell, glyph, packer)) into.complete = false;
        }
    }
}

// Everything GL-side is put back as it was: this can run in the middle of
// a frame, the first time text is written in a new context.
void drawLettersIntoSheet() {
    GLint drawFramebuffer = 0, readFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, StripWidth, 0.0, MaxCellHeight, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    GLuint framebuffer = 0, colour = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, StripWidth, MaxCellHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glViewport(0, 0, StripWidth, MaxCellHeight);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_COLOR_LOGIC_OP);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);

    std::fill(sheet, sheet + sizeof sheet, 0);
    ShelfPacker packer;
    for (int f = 0; f < FontCount; ++f) takeFont(AtlasFonts[f], atlas.fonts[f], packer);

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

void make() {
    drawLettersIntoSheet();
    atlas.texture = makePixelTexture(SheetWidth, SheetHeight);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, SheetWidth, SheetHeight, GL_ALPHA, GL_UNSIGNED_BYTE, sheet);
    glPopClientAttrib();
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
