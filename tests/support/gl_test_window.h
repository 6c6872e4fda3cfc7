// One real 640 x 480 GLUT window for the drawing tests, and reading its
// pixels back.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb& other) const {
        return red == other.red && green == other.green && blue == other.blue;
    }
    bool operator!=(const Rgb& other) const { return !(*this == other); }
};
std::ostream& operator<<(std::ostream& out, const Rgb& colour);

constexpr Rgb Background{0, 0, 16};
constexpr Rgb PanelBlue{25, 33, 66};
constexpr Rgb FrameOrange{255, 181, 0};
constexpr Rgb White{255, 255, 255};
constexpr Rgb Black{0, 0, 0};

// Opens the window once per test program (the editor's own window code).
void openTestWindow();

// Closes the window and opens a new one with the editor's window code, as
// Alt+Enter does: a new GL context, without the textures and offscreen
// pictures of the old one.
void reopenTestWindow();

// Clears to the editor's background with no logic operation enabled.
void clearScreen();

// Puts plain GL back: the editor's primitives leave texturing on between
// pictures and letters. Call it before drawing with GL calls of one's own
// (glBitmap, glDrawPixels, glRect) after any primitive; clearScreen and
// fillScreen call it.
void usePlainGl();

// The pixel of the frame being drawn (the back buffer).
Rgb pixelAt(int x, int y);

// True when any pixel in [x0, x1) x [y0, y1) differs from `colour`.
bool anyPixelDiffers(int x0, int y0, int x1, int y1, Rgb colour);

// The pixels of a screen rectangle, bottom row first.
struct Region {
    int x, y, width, height;
    std::vector<unsigned char> rgb;
    bool operator==(const Region& other) const { return rgb == other.rgb; }
};
Region capture(int x, int y, int width, int height);

// Fills the whole window with one colour, no logic operation.
void fillScreen(Rgb colour);

// Passes when both regions hold the same pixels; names the first that differs.
testing::AssertionResult samePixels(const Region& drawn, const Region& expected);
#define EXPECT_PIXELS(drawn, expected) EXPECT_TRUE(samePixels(drawn, expected))
