#include "render/glyph_atlas.h"

#include "render/gl_state.h"
#include "render/shelf_packer.h"
#include "render/system_font.h"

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
// codes and only 1 to 127 are ever drawn. Descriptions, given as UTF-8,
// reach the Latin-1 letters 160 to 255 as well, where the font has them.
constexpr int FirstCode = 1;
constexpr int AsciiCount = 128;
constexpr int CodeCount = 256;

// Both sizes of the sheet are powers of two, so texel edges are exact
// texture coordinates.
constexpr int SheetWidth = 512;
constexpr int SheetHeight = 512;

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
    bool complete;  // every ASCII letter fitted; otherwise GLUT writes this font
    bool latin1;    // the letters 128 to 255 are there too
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
bool fontDataMatchesGlut(const GlutBitmapFont* data, void* font, int first, int end) {
    if (!data || data->quantity < end || data->height != glutBitmapHeight(font)) return false;
    for (int code = first; code < end; ++code)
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
    into.complete = fontDataMatchesGlut(data, font, FirstCode, AsciiCount);
    for (int code = FirstCode; code < AsciiCount && into.complete; ++code)
        into.complete = takeLetter(*data, code, into.glyphs[code], packer);
    into.latin1 = into.complete && fontDataMatchesGlut(data, font, AsciiCount, CodeCount);
    for (int code = AsciiCount; code < CodeCount && into.latin1; ++code)
        into.latin1 = takeLetter(*data, code, into.glyphs[code], packer);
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

void putQuad(const Glyph& g, int32_t penX, int32_t y, float texelWidth, float texelHeight) {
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

// The letters of the system font, drawn into a sheet of their own on first
// use and kept for the rest of the run: a frame that shows them again only
// looks them up. Found by code point in an open-addressed table.
constexpr int SystemSheetSize = 1024;
constexpr int SystemSlots = 4096;  // a power of two
enum : uint8_t { SlotEmpty, SlotDrawn, SlotMissing };
struct SystemLetters {
    uint32_t codePoints[SystemSlots];
    Glyph glyphs[SystemSlots];
    uint8_t states[SystemSlots];
    int used = 0;
    ShelfPacker packer{SystemSheetSize, SystemSheetSize};
    GLuint texture = 0;
};
SystemLetters systemLetters;
unsigned char systemSheet[SystemSheetSize * SystemSheetSize];

// The slot that holds `codePoint`, or the empty one it would go into.
int systemSlot(uint32_t codePoint) {
    int slot = static_cast<int>((codePoint * 2654435761u) & (SystemSlots - 1));
    while (systemLetters.states[slot] != SlotEmpty && systemLetters.codePoints[slot] != codePoint)
        slot = (slot + 1) & (SystemSlots - 1);
    return slot;
}

void makeSystemTexture() {
    systemLetters.texture = makePixelTexture(SystemSheetSize, SystemSheetSize);
    uploadTexels(0, 0, SystemSheetSize, SystemSheetSize, GL_ALPHA, systemSheet);
    forgetDrawingMode();  // the texture binding changed
}

// Draws the letter into the sheet, and into the texture where there is
// one, the first time it is asked for. A letter no font has, or one that
// finds the sheet full, is remembered as missing and takes no room.
const Glyph* systemGlyph(uint32_t codePoint) {
    const int slot = systemSlot(codePoint);
    if (systemLetters.states[slot] == SlotDrawn) return &systemLetters.glyphs[slot];
    if (systemLetters.states[slot] == SlotMissing) return nullptr;
    if (systemLetters.used >= SystemSlots / 2) return nullptr;  // the table stays half empty
    ++systemLetters.used;
    systemLetters.codePoints[slot] = codePoint;
    systemLetters.states[slot] = SlotMissing;

    SystemGlyph drawn;
    if (!renderSystemGlyph(codePoint, drawn)) return nullptr;
    Glyph& glyph = systemLetters.glyphs[slot];
    glyph = Glyph{};
    glyph.advance = static_cast<int16_t>(drawn.advance);
    if (drawn.width > 0 && drawn.height > 0) {
        int sheetX = 0, sheetY = 0;
        // One texel of space around each letter keeps its neighbours out.
        if (!systemLetters.packer.place(drawn.width + 1, drawn.height + 1, sheetX, sheetY)) return nullptr;
        glyph.left = static_cast<int16_t>(drawn.left);
        glyph.bottom = static_cast<int16_t>(drawn.bottom);
        glyph.width = static_cast<int16_t>(drawn.width);
        glyph.height = static_cast<int16_t>(drawn.height);
        glyph.sheetX = static_cast<int16_t>(sheetX);
        glyph.sheetY = static_cast<int16_t>(sheetY);
        for (int row = 0; row < drawn.height; ++row)
            for (int column = 0; column < drawn.width; ++column)
                systemSheet[(sheetY + row) * SystemSheetSize + sheetX + column] =
                    drawn.pixels[row * drawn.width + column];
        if (systemLetters.texture != 0) {
            glBindTexture(GL_TEXTURE_2D, systemLetters.texture);
            uploadTexels(sheetX, sheetY, drawn.width, drawn.height, GL_ALPHA, drawn.pixels);
            forgetDrawingMode();
        }
    }
    systemLetters.states[slot] = SlotDrawn;
    return &glyph;
}

// The next character of UTF-8 text, moving `c` past it. A byte that starts
// no valid character gives NoCharacter and is passed over alone.
constexpr uint32_t NoCharacter = 0xFFFFFFFFu;
uint32_t nextCharacter(const char*& c) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(c);
    const unsigned char first = bytes[0];
    int following = 0;
    uint32_t code = 0, lowest = 0;
    if (first < 0x80) {
        ++c;
        return first;
    }
    if (first >= 0xC2 && first <= 0xDF)
        following = 1, code = first & 0x1F, lowest = 0x80;
    else if (first >= 0xE0 && first <= 0xEF)
        following = 2, code = first & 0x0F, lowest = 0x800;
    else if (first >= 0xF0 && first <= 0xF4)
        following = 3, code = first & 0x07, lowest = 0x10000;
    for (int i = 1; i <= following; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) {
            following = 0;
            break;
        }
        code = (code << 6) | (bytes[i] & 0x3F);
    }
    if (following == 0 || code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++c;
        return NoCharacter;
    }
    c += following + 1;
    return code;
}

// The letter for a character, and which sheet it is in; nullptr for one
// that draws nothing and moves nowhere.
const Glyph* descriptionGlyph(const AtlasFont& latin, uint32_t code, bool& fromSystem) {
    fromSystem = false;
    if (code == NoCharacter || code < FirstCode) return nullptr;
    if (code < AsciiCount || (code < CodeCount && latin.latin1)) return &latin.glyphs[code];
    fromSystem = true;
    return systemGlyph(code);
}

// A line of a description as laid out: its bytes and where it starts.
struct DescriptionLine {
    const char *begin, *end;
    int32_t y;
};
constexpr int MaxDescriptionLines = 64;

// Splits the text into lines: CR and LF each start one 16 pixels lower, as
// in drawText, and like there they still go to the font, at the start of
// the line they begin; a line that would reach past `right` goes on two
// text lines lower, as the script's own CR LF does, broken after its last
// space or, with none, before the letter that does not fit.
int layOutDescription(const AtlasFont& latin, const char* text, int32_t x, int32_t y, int32_t right,
                      DescriptionLine* lines) {
    int count = 0;
    const char* c = text;
    while (*c && count < MaxDescriptionLines) {
        DescriptionLine& line = lines[count++];
        if (*c == '\r' || *c == '\n') y -= TextLineHeight;
        line.begin = c;
        line.end = nullptr;
        line.y = y;
        int32_t penX = x;
        const char* lastSpace = nullptr;
        while (*c && !line.end) {
            const char* at = c;
            if ((*at == '\r' || *at == '\n') && at != line.begin) {
                line.end = at;
                break;
            }
            bool fromSystem = false;
            const Glyph* g = descriptionGlyph(latin, nextCharacter(c), fromSystem);
            const int32_t advance = g ? g->advance : 0;
            if (penX + advance > right && at != line.begin) {
                line.end = lastSpace ? lastSpace : at;
                c = lastSpace ? lastSpace + 1 : at;
                y -= 2 * TextLineHeight;
                break;
            }
            if (*at == ' ') lastSpace = at;
            penX += advance;
        }
        if (!line.end) line.end = c;
    }
    return count;
}

// Draws the letters of one sheet along the laid-out lines.
void putDescriptionLetters(const AtlasFont& latin, const DescriptionLine* lines, int count, int32_t x,
                           bool systemSheetLetters, float texelWidth, float texelHeight) {
    glBegin(GL_QUADS);
    for (int i = 0; i < count; ++i) {
        // As glutBitmapCharacter after glRasterPos: a line whose start lies
        // outside the drawing area draws nothing.
        if (!insideDrawingArea(x, lines[i].y)) continue;
        int32_t penX = x;
        for (const char* c = lines[i].begin; c < lines[i].end;) {
            bool fromSystem = false;
            const Glyph* g = descriptionGlyph(latin, nextCharacter(c), fromSystem);
            if (!g) continue;
            if (g->width > 0 && fromSystem == systemSheetLetters)
                putQuad(*g, penX, lines[i].y, texelWidth, texelHeight);
            penX += g->advance;
        }
    }
    glEnd();
}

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
        if (!inside || code < FirstCode) continue;  // code < AsciiCount: a signed character
        const Glyph& g = letters->glyphs[code];
        if (g.width > 0) putQuad(g, penX, y, texelWidth, texelHeight);
        penX += g.advance;
    }
    glEnd();
    return true;
}

bool writeDescriptionFromGlyphAtlas(const char* text, int32_t x, int32_t y, int32_t right) {
    if (atlas.texture == 0) make();
    const AtlasFont& latin = atlas.fonts[0];
    if (!latin.complete) return false;

    // Laying out draws every new system-font letter into its sheet, before
    // any quad is begun.
    DescriptionLine lines[MaxDescriptionLines];
    const int count = layOutDescription(latin, text, x, y, right, lines);
    useDrawingMode(DrawingMode::Letters, atlas.texture);
    putDescriptionLetters(latin, lines, count, x, false, 1.0f / SheetWidth, 1.0f / SheetHeight);
    if (systemLetters.used > 0) {
        // The drawing mode knows one letters texture, the atlas's: it is
        // told to set the mode whole before and after this one.
        if (systemLetters.texture == 0) makeSystemTexture();
        forgetDrawingMode();
        useDrawingMode(DrawingMode::Letters, systemLetters.texture);
        putDescriptionLetters(latin, lines, count, x, true, 1.0f / SystemSheetSize, 1.0f / SystemSheetSize);
        forgetDrawingMode();
    }
    return true;
}

void forgetGlyphAtlas() {
    atlas.texture = 0;
    systemLetters.texture = 0;
}
