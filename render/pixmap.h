// Compile-time decoding of the XPM pictures in render/images/.
//
// Every picture is kept as an XPM text pixel map (one character per pixel,
// a palette legend of "#rrggbb" colours), which is C source and opens in any
// image viewer. decodePixmap turns one into the packed RGB bytes that
// drawImage takes, during compilation: a wrong size, an unknown pixel
// character or a bad colour stops the build instead of showing up on screen.
#pragma once

#include <array>
#include <cstddef>

namespace pixmap {

struct Colour {
    unsigned char red, green, blue;
};

// Reports a malformed picture. Not constexpr, so reaching it inside a
// constant evaluation is a compile error whose note names the problem.
inline void malformedPixmap(const char* /*what*/) {}

constexpr int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    malformedPixmap("colour is not #rrggbb");
    return 0;
}

constexpr int readNumber(const char*& text) {
    while (*text == ' ') ++text;
    if (*text < '0' || *text > '9') malformedPixmap("header is not \"width height colours 1\"");
    int value = 0;
    while (*text >= '0' && *text <= '9') value = value * 10 + (*text++ - '0');
    return value;
}

constexpr Colour readColourLine(const char* line) {
    // "<char> c #rrggbb"
    if (line[1] != ' ' || line[2] != 'c' || line[3] != ' ' || line[4] != '#')
        malformedPixmap("colour line is not \"x c #rrggbb\"");
    const char* hex = line + 5;
    for (int i = 0; i < 6; ++i) hexDigit(hex[i]);
    if (hex[6] != '\0') malformedPixmap("colour line is not \"x c #rrggbb\"");
    return Colour{static_cast<unsigned char>(hexDigit(hex[0]) * 16 + hexDigit(hex[1])),
                  static_cast<unsigned char>(hexDigit(hex[2]) * 16 + hexDigit(hex[3])),
                  static_cast<unsigned char>(hexDigit(hex[4]) * 16 + hexDigit(hex[5]))};
}

// Decodes an XPM of `width` x (`height` * `frames`) pixels: `frames` pictures
// of width x height stacked top to bottom, as an image set is stored.
template <int width, int height, int frames, std::size_t lineCount>
constexpr std::array<unsigned char, width * height * frames * 3> decodePixmap(
    const char* const (&xpm)[lineCount]) {
    static_assert(width % 4 == 0, "picture rows must be a multiple of 4 bytes wide");
    std::array<unsigned char, width * height * frames * 3> rgb{};

    const char* header = xpm[0];
    const int declaredWidth = readNumber(header);
    const int declaredHeight = readNumber(header);
    const int colourCount = readNumber(header);
    const int charsPerPixel = readNumber(header);
    if (declaredWidth != width || declaredHeight != height * frames)
        malformedPixmap("picture size differs from the catalogue");
    if (charsPerPixel != 1) malformedPixmap("only one character per pixel is supported");
    if (lineCount != static_cast<std::size_t>(1 + colourCount + height * frames))
        malformedPixmap("number of pixel rows differs from the header");

    std::array<Colour, 128> palette{};
    std::array<bool, 128> known{};
    for (int i = 0; i < colourCount; ++i) {
        const char* line = xpm[1 + i];
        const int key = static_cast<unsigned char>(line[0]);
        if (key >= 128) malformedPixmap("pixel characters must be ASCII");
        palette[key] = readColourLine(line);
        known[key] = true;
    }

    std::size_t out = 0;
    for (int row = 0; row < height * frames; ++row) {
        const char* line = xpm[1 + colourCount + row];
        for (int column = 0; column < width; ++column) {
            const int key = static_cast<unsigned char>(line[column]);
            if (key == 0) malformedPixmap("pixel row is shorter than the width");
            if (key >= 128 || !known[key]) malformedPixmap("pixel character is not in the palette");
            rgb[out++] = palette[key].red;
            rgb[out++] = palette[key].green;
            rgb[out++] = palette[key].blue;
        }
        if (line[width] != '\0') malformedPixmap("pixel row is longer than the width");
    }
    return rgb;
}

}  // namespace pixmap
