/*
 * Draws letters the bitmap fonts lack from whatever system font fontconfig picks for them.
 * FreeType and fontconfig are opened with dlopen on first use, and their functions are looked up
 * by name. For each code point, fontconfig is asked for a font holding it, that face is opened
 * once and cached, and FreeType renders the letter as a one-bit bitmap. The bitmap is expanded to
 * one byte per pixel, bottom row first, in a shared buffer. Every call to renderSystemGlyph reuses
 * that buffer, so a caller must copy the pixels before the next call.
 */
#include "render/system_font.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

namespace {

// The calls made into the two libraries, looked up by name once they are
// opened, so that the editor is not linked against them.
struct FontLibraries {
    // tried keeps openLibraries to one attempt per run, and loaded records whether that attempt
    // worked.
    bool tried = false, loaded = false;
    FT_Library freetype = nullptr;
    FcConfig* config = nullptr;

    decltype(&FT_Init_FreeType) initFreeType;
    decltype(&FT_New_Face) newFace;
    decltype(&FT_Set_Pixel_Sizes) setPixelSizes;
    decltype(&FT_Get_Char_Index) charIndex;
    decltype(&FT_Load_Glyph) loadGlyph;
    decltype(&FcInitLoadConfigAndFonts) initFontconfig;
    decltype(&FcPatternCreate) patternCreate;
    decltype(&FcPatternDestroy) patternDestroy;
    decltype(&FcCharSetCreate) charSetCreate;
    decltype(&FcCharSetAddChar) charSetAddChar;
    decltype(&FcCharSetDestroy) charSetDestroy;
    decltype(&FcPatternAddCharSet) patternAddCharSet;
    decltype(&FcConfigSubstitute) configSubstitute;
    decltype(&FcDefaultSubstitute) defaultSubstitute;
    decltype(&FcFontMatch) fontMatch;
    decltype(&FcPatternGetString) patternGetString;
    decltype(&FcPatternGetInteger) patternGetInteger;
};
FontLibraries libraries;

template <typename Function>
bool find(void* library, const char* name, Function& function) {
    // dlsym returns an untyped pointer, which is cast to the exact FreeType or fontconfig function
    // type.
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

bool openLibraries() {
    // A failed attempt is final: later calls return false without trying again.
    if (libraries.tried) return libraries.loaded;
    libraries.tried = true;
    // The libraries stay open for the rest of the run.
    void* freetype = dlopen("libfreetype.so.6", RTLD_NOW | RTLD_LOCAL);
    void* fontconfig = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    // Failing to open either library, or to find any one function below, leaves loaded false.
    if (!freetype || !fontconfig) return false;
    FontLibraries& l = libraries;
    const bool all = find(freetype, "FT_Init_FreeType", l.initFreeType) && find(freetype, "FT_New_Face", l.newFace) &&
                     find(freetype, "FT_Set_Pixel_Sizes", l.setPixelSizes) &&
                     find(freetype, "FT_Get_Char_Index", l.charIndex) && find(freetype, "FT_Load_Glyph", l.loadGlyph) &&
                     find(fontconfig, "FcInitLoadConfigAndFonts", l.initFontconfig) &&
                     find(fontconfig, "FcPatternCreate", l.patternCreate) &&
                     find(fontconfig, "FcPatternDestroy", l.patternDestroy) &&
                     find(fontconfig, "FcCharSetCreate", l.charSetCreate) &&
                     find(fontconfig, "FcCharSetAddChar", l.charSetAddChar) &&
                     find(fontconfig, "FcCharSetDestroy", l.charSetDestroy) &&
                     find(fontconfig, "FcPatternAddCharSet", l.patternAddCharSet) &&
                     find(fontconfig, "FcConfigSubstitute", l.configSubstitute) &&
                     find(fontconfig, "FcDefaultSubstitute", l.defaultSubstitute) &&
                     find(fontconfig, "FcFontMatch", l.fontMatch) &&
                     find(fontconfig, "FcPatternGetString", l.patternGetString) &&
                     find(fontconfig, "FcPatternGetInteger", l.patternGetInteger);
    // FT_Init_FreeType returns zero on success.
    if (!all || l.initFreeType(&l.freetype) != 0) return false;
    l.config = l.initFontconfig();
    libraries.loaded = l.config != nullptr;
    return libraries.loaded;
}

// The faces opened so far, by file and index: fontconfig may choose
// another font for each letter, and a script's letters come from a few.
constexpr int MaxFaces = 8;
struct OpenFace {
    char file[256];
    int index;
    FT_Face face;
};
OpenFace faces[MaxFaces];
int faceCount = 0;

FT_Face openFace(const char* file, int index) {
    for (int i = 0; i < faceCount; ++i)
        if (faces[i].index == index && std::strcmp(faces[i].file, file) == 0) return faces[i].face;
    // A ninth distinct face, or a path too long for file with its terminator, gives nullptr, and
    // the letter is then treated as missing.
    if (faceCount == MaxFaces || std::strlen(file) >= sizeof faces[0].file) return nullptr;
    FT_Face face = nullptr;
    if (libraries.newFace(libraries.freetype, file, index, &face) != 0) return nullptr;
    // A width of 0 tells FreeType to use the height, so each face renders at SystemFontPixelSize
    // pixels.
    libraries.setPixelSizes(face, 0, SystemFontPixelSize);
    OpenFace& opened = faces[faceCount++];
    std::strcpy(opened.file, file);
    opened.index = index;
    opened.face = face;
    return face;
}

// The font fontconfig chooses for this letter, by the desktop's own
// preferences, when it has the letter.
FT_Face faceWith(uint32_t codePoint) {
    FontLibraries& l = libraries;
    // A pattern asking only for a charset that holds this one code point. The desktop's
    // substitutions and the defaults fill in everything else.
    FcPattern* wanted = l.patternCreate();
    FcCharSet* letters = l.charSetCreate();
    l.charSetAddChar(letters, codePoint);
    l.patternAddCharSet(wanted, FC_CHARSET, letters);
    l.configSubstitute(l.config, wanted, FcMatchPattern);
    l.defaultSubstitute(wanted);
    FcResult result;
    FcPattern* match = l.fontMatch(l.config, wanted, &result);
    FT_Face face = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    if (match && l.patternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // The result is ignored, so a match without an index keeps face 0.
        l.patternGetInteger(match, FC_INDEX, 0, &index);
        face = openFace(reinterpret_cast<const char*>(file), index);
    }
    if (match) l.patternDestroy(match);
    l.patternDestroy(wanted);
    l.charSetDestroy(letters);
    // fontconfig returns its best match even when no font has the letter. Glyph index 0 means the
    // chosen face lacks it, and nullptr is returned then.
    return face && l.charIndex(face, codePoint) != 0 ? face : nullptr;
}

// Big enough for any letter at this size.
constexpr int MaxGlyphPixels = 4 * SystemFontPixelSize * 4 * SystemFontPixelSize;
unsigned char pixels[MaxGlyphPixels];

}  // namespace

bool renderSystemGlyph(uint32_t codePoint, SystemGlyph& glyph) {
    if (!openLibraries()) return false;
    FT_Face face = faceWith(codePoint);
    if (!face) return false;
    // One bit per pixel, as the bitmap fonts have their letters.
    if (libraries.loadGlyph(face, libraries.charIndex(face, codePoint), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int width = static_cast<int>(bitmap.width), height = static_cast<int>(bitmap.rows);
    // Larger bitmaps, or any that are not monochrome, are refused rather than cut.
    if (width * height > MaxGlyphPixels || bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return false;
    for (int row = 0; row < height; ++row) {
        // FreeType gives the top row first; the sheet wants the bottom first.
        const unsigned char* source = bitmap.buffer + row * bitmap.pitch;
        unsigned char* target = pixels + (height - 1 - row) * width;
        for (int column = 0; column < width; ++column)
            target[column] = (source[column / 8] >> (7 - column % 8)) & 1 ? 255 : 0;
    }
    glyph.left = slot->bitmap_left;
    // Offset of the bitmap's bottom row from the baseline. With bitmap_top 12 and a height of 16,
    // bottom is -4, four rows below the baseline.
    glyph.bottom = slot->bitmap_top - height;
    glyph.width = width;
    glyph.height = height;
    // FreeType gives the advance in 26.6 fixed point, so a shift by 6 yields whole pixels: 640
    // becomes 10.
    glyph.advance = static_cast<int32_t>(slot->advance.x >> 6);
    glyph.pixels = pixels;
    return true;
}

// Also false before the first glyph has been asked for, since nothing has been opened yet.
bool systemFontLibrariesLoaded() { return libraries.loaded; }
