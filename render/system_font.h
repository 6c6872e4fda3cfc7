// Letters the Times Roman bitmap font has none for (Japanese, Chinese,
// Cyrillic...), from a system font found by fontconfig and drawn by
// FreeType, in one bit per pixel as the bitmap fonts are. Both libraries
// are opened on the first such letter only: an English game never loads
// them.
#pragma once

#include <cstdint>

// The pixel size the system font is drawn at: that of Times Roman 24.
constexpr int SystemFontPixelSize = 24;

// One letter: its lit box relative to the pen on the baseline, the pen's
// advance, and its pixels, `width` x `height` bytes (0 or 255), the bottom
// row first. Valid until the next call.
struct SystemGlyph {
    int32_t left, bottom, width, height, advance;
    const unsigned char* pixels;
};

// Draws `codePoint` into `glyph`. False when no font has it or the
// libraries cannot be opened.
bool renderSystemGlyph(uint32_t codePoint, SystemGlyph& glyph);

// Whether FreeType and fontconfig have been opened.
bool systemFontLibrariesLoaded();
