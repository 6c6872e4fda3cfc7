// Pictures and letters from the editor's two textures against what plain GL
// draws from the same bytes and fonts (glDrawPixels at a zoom of 2,
// glutBitmapCharacter after glRasterPos), pixel for pixel: over a ground
// where every pixel differs from its neighbours, plainly and through the
// OR and XOR logic operations, at the edges of the window and past them.
#include "editors/bar_fill.h"
#include "editors/item_types.h"
#include "editors/ui_state.h"
#include "editors/weapon_types.h"
#include "render/frame_cache.h"
#include "render/gl_state.h"
#include "render/image_catalogue.h"
#include "render/offscreen_frame.h"
#include "render/primitives.h"
#include "tests/support/gl_test_window.h"

#include <GL/glut.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The three ways a drawing meets the ground; the tests loop over AllOps so each picture and letter
// is checked under all of them.
enum class Op { Plain, Or, Xor };
constexpr Op AllOps[] = {Op::Plain, Op::Or, Op::Xor};

const char* name(Op op) { return op == Op::Plain ? "plain" : op == Op::Or ? "OR" : "XOR"; }

// Plain returns with the colour logic operation disabled. OR and XOR choose the operation before
// enabling it, so the next drawing combines each written pixel bitwise with the ground.
void setOp(Op op) {
    if (op == Op::Plain) {
        glDisable(GL_COLOR_LOGIC_OP);
        return;
    }
    glLogicOp(op == Op::Or ? GL_OR : GL_XOR);
    glEnable(GL_COLOR_LOGIC_OP);
}

// A ground of every colour: a logic operation, or a picture one pixel off,
// changes what it looks like.
void paintGround() {
    // Built once and kept for the whole run, so every screenAfter call starts from identical 640 x
    // 480 RGB bytes and two captures can be compared pixel for pixel.
    static std::vector<unsigned char> noise;
    if (noise.empty()) {
        uint32_t seed = 12345;
        for (int i = 0; i < 640 * 480 * 3; ++i) {
            // A linear congruential step. The byte is taken from bits 16 to 23 of the state
            // because the low bits of such a generator repeat with short periods.
            seed = seed * 1103515245u + 12345u;
            noise.push_back(static_cast<unsigned char>(seed >> 16));
        }
    }
    usePlainGl();
    // Disabled here as well, so a ground painted right after an OR or XOR drawing is copied as it
    // is rather than combined with what is already on screen.
    glDisable(GL_COLOR_LOGIC_OP);
    glRasterPos2i(0, 0);
    // glPixelZoom is global state and plainPicture leaves it at 2, -2; without resetting it here,
    // the ground would be drawn zoomed.
    glPixelZoom(1.0f, 1.0f);
    glDrawPixels(640, 480, GL_RGB, GL_UNSIGNED_BYTE, noise.data());
}

// A picture as glDrawPixels draws it.
void plainPicture(int x, int y, int width, int height, const unsigned char* pixels) {
    usePlainGl();
    // The raster position is the picture's top edge, y + height. If that point lies outside the
    // view volume, GL marks the raster position invalid and glDrawPixels draws nothing at all; the
    // edge test expects drawImage to match this.
    glRasterPos2f(static_cast<float>(x), static_cast<float>(y + height));
    // With a negative vertical zoom, the first row of `pixels` lands at the top and later rows go
    // downward. Each source pixel becomes a 2 x 2 block of window pixels.
    glPixelZoom(2.0f, -2.0f);
    glDrawPixels(width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
}

// Text as GLUT writes it: the raster position at each line's start, and
// every byte to the font as a signed character.
// The GLUT font each of the editor's fonts is.
void* glutFont(Font font) { return font == Font::Large ? GLUT_BITMAP_TIMES_ROMAN_24 : GLUT_BITMAP_TIMES_ROMAN_10; }

// Each CR or LF moves the raster position 16 pixels down, back to the line's start x, and that
// code is still passed to GLUT. A line whose start lies outside the window gets an invalid raster
// position and draws nothing, while a later line back inside draws again.
void plainText(void* font, const std::string& text, int x, int y) {
    usePlainGl();
    glRasterPos2i(x, y);
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            y -= 16;
            glRasterPos2i(x, y);
        }
        // The signed char cast makes bytes 128 to 255 reach GLUT as -128 to -1. drawText's output
        // must match exactly that.
        glutBitmapCharacter(font, static_cast<signed char>(c));
    }
}

// Read inside the drawing lambdas right after drawImage or drawText, so it reports the texture
// state those calls left behind.
bool texturing() { return glIsEnabled(GL_TEXTURE_2D) == GL_TRUE; }

// The whole window after `draw` over the ground in `op`.
template <typename Draw>
Region screenAfter(Op op, Draw draw) {
    paintGround();
    setOp(op);
    draw();
    // Turned off before the capture so the next screenAfter starts plainly. Both the drawing and
    // its reference are then compared as whole windows.
    glDisable(GL_COLOR_LOGIC_OP);
    return capture(0, 0, 640, 480);
}

class Atlas : public testing::Test {
protected:
    // Each test gets a fresh window and a default UiState, so every test starts from the same
    // window and UI state.
    void SetUp() override {
        openTestWindow();
        uiState = UiState{};
    }
};

TEST_F(Atlas, EveryFrameOfEveryPictureIsWhatGlDrawPixelsDraws) {
    // An entry's index is also its PictureSet value, as the cast at 139 uses. Every frame is drawn
    // at the same corner under each operation and compared with glDrawPixels of that frame's bytes
    // at the set's size.
    for (int entry = 0; entry < imageCatalogueSize; ++entry) {
        const ImageSet& set = imageCatalogue[entry].images;
        for (int frame = 0; frame < set.frameCount; ++frame) {
            for (Op op : AllOps) {
                SCOPED_TRACE(testing::Message()
                             << imageCatalogue[entry].name << " frame " << frame << ", " << name(op));
                bool fromTexture = false;
                const Region drawn = screenAfter(op, [&] {
                    drawImage(101, 203, Picture{static_cast<PictureSet>(entry), static_cast<uint8_t>(frame)});
                    fromTexture = texturing();
                });
                // Matching pixels alone cannot show which path drew them. This check also requires
                // GL_TEXTURE_2D to be on after drawImage.
                EXPECT_TRUE(fromTexture);
                EXPECT_PIXELS(
                    drawn, screenAfter(op, [&] { plainPicture(101, 203, set.width, set.height, set.frame(frame)); }));
            }
        }
    }
}

TEST_F(Atlas, TopRowsAndTheTablesIconsComeFromTheTextureToo) {
    struct Case {
        std::string name;
        Picture picture;
        int rows;
    };
    std::vector<Case> cases;
    // drawImage's fourth argument limits the picture to its top rows. The reference draws the same
    // number of rows from the start of the pixel bytes, and plainPicture puts those rows at the
    // top.
    for (int rows = 1; rows <= 24; ++rows)
        cases.push_back({"frameLeft, top " + std::to_string(rows) + " rows", frameLeft, rows});
    cases.push_back({"frameTop, top 5 rows", frameTop, 5});
    for (int row = 0; row < WeaponTypeCount; ++row)
        cases.push_back({"weapon type " + std::to_string(row), WeaponTypeTable[row].icon, 16});
    for (int row = 0; row < ItemTypeCount; ++row)
        cases.push_back({"item type " + std::to_string(row), ItemTypeTable[row].icon, 16});
    for (const Case& c : cases) {
        for (Op op : {Op::Plain, Op::Or}) {
            SCOPED_TRACE(c.name + ", " + name(op));
            bool fromTexture = false;
            const Region drawn = screenAfter(op, [&] {
                drawImage(300, 100, c.picture, c.rows);
                fromTexture = texturing();
            });
            EXPECT_TRUE(fromTexture);
            EXPECT_PIXELS(
                drawn, screenAfter(op, [&] { plainPicture(300, 100, c.picture.width(), c.rows, c.picture.pixels()); }));
        }
    }
}

TEST_F(Atlas, CornersOnTheEdgeDrawAndCornersPastItDrawNothing) {
    struct Case {
        const char* name;
        int x, y;  // the corner is (x, y + height)
        bool drawsAnything;
    };
    // A digit 8 high and the 232 x 12 top edge.
    for (Picture image : {slotDigit(3), frameTop}) {
        const int h = image.height();
        // For the 8-high digit, "top-left corner" gives y 472, so the corner at y + h is 480, the
        // window's top edge, and pixels still draw below it. "one above" gives 481, past the edge,
        // so nothing draws.
        const Case cases[] = {
            {"bottom-left corner of the window", 0, -h, false},  // covers rows below 0 only
            {"top-left corner", 0, 480 - h, true},
            {"left edge", 0, 200, true},
            {"right edge", 640, 200, false},  // inside, but every pixel clipped
            {"one left of the window", -1, 200, false},
            {"far left, as the health number's first cell", -16, 453 - h + 8, false},
            {"one right of the window", 641, 200, false},
            {"one above the window", 100, 481 - h, false},
            {"one below the window", 100, -1 - h, false},
            {"clipped at the right", 600, 200, true},
            {"clipped at the bottom", 100, 4 - h, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << image.width() << " x " << h << ": " << c.name);
            // The bare ground, captured so the check at 207 can tell whether drawImage wrote any
            // pixel at all.
            const Region ground = screenAfter(Op::Plain, [] {});
            const Region drawn = screenAfter(Op::Plain, [&] { drawImage(c.x, c.y, image); });
            EXPECT_PIXELS(drawn,
                          screenAfter(Op::Plain, [&] { plainPicture(c.x, c.y, image.width(), h, image.pixels()); }));
            EXPECT_EQ(!(drawn == ground), c.drawsAnything);
        }
    }
}

// Sixteen lines, each of sixteen consecutive codes: 1 to 255 and, as bytes
// above 127 arrive, the negative codes GLUT draws nothing for. The codes of
// line feed and carriage return move the line as they do for GLUT.
std::vector<std::string> everyCode() {
    std::vector<std::string> lines;
    // Code 0 is left out because drawText receives lines[i].c_str(), where a zero byte would end
    // the text. The first line therefore has 15 codes and every other line has 16.
    for (int first = 0; first < 256; first += 16) {
        std::string line;
        for (int code = first; code < first + 16; ++code)
            if (code != 0) line += static_cast<char>(code);
        lines.push_back(line);
    }
    return lines;
}

TEST_F(Atlas, LettersAreTheOnesGlutDraws) {
    struct Colour {
        const char* name;
        void (*set)();
    };
    const Colour colours[] = {
        {"white", [] { glColor3f(1.0f, 1.0f, 1.0f); }},
        {"grey", [] { glColor3f(0.5f, 0.5f, 0.5f); }},
        {"heart red as bytes", [] { glColor3ub(234, 25, 62); }},
        {"an odd float colour", [] { glColor3f(0.3f, 0.61f, 0.9f); }},
    };
    const std::vector<std::string> lines = everyCode();
    for (Font font : {Font::Large, Font::Small}) {
        for (const Colour& colour : colours) {
            for (Op op : AllOps) {
                SCOPED_TRACE(testing::Message() << (font == Font::Large ? "large" : "small") << " font, " << colour.name
                                                << ", " << name(op));
                bool fromTexture = false;
                const auto write = [&](bool plain) {
                    for (std::size_t i = 0; i < lines.size(); ++i) {
                        const int x = 7 + 40 * static_cast<int>(i % 3), y = 470 - 29 * static_cast<int>(i);
                        // Set before each line, ahead of plainText's glRasterPos call, because GL
                        // takes a bitmap's colour from the current colour at that call.
                        colour.set();
                        if (plain)
                            plainText(glutFont(font), lines[i], x, y);
                        else
                            drawText(font, lines[i].c_str(), x, y);
                    }
                    fromTexture = texturing();
                };
                const Region drawn = screenAfter(op, [&] { write(false); });
                EXPECT_TRUE(fromTexture);
                EXPECT_PIXELS(drawn, screenAfter(op, [&] { write(true); }));
            }
        }
    }
}

TEST_F(Atlas, LinesStartingOutsideTheWindowDrawNothing) {
    struct Case {
        const char* text;
        int x, y;
    };
    // Each text is drawn both ways and the whole windows must match. For example, "Above" at y 490
    // is lost, but its second line at 474 is drawn.
    const Case cases[] = {
        {"Above\nthen inside", 10, 490},
        {"Inside\nthen below", 10, 8},
        {"Left\nof the window", -1, 100},
        {"Right\nof the window", 641, 100},
        {"At the top edge", 10, 480},
        {"At the right edge", 640, 100},
        {"At the origin\r\nCR LF", 0, 0},
        {"Long line running past the right edge of the window, clipped", 400, 200},
        {"\n\n\nthree lines down", 20, 470},
        {"a\xe9\xff"
         "b\x80",
         30, 300},
    };
    for (const Case& c : cases) {
        for (Font font : {Font::Large, Font::Small}) {
            SCOPED_TRACE(c.text);
            const auto write = [&](bool plain) {
                glColor3f(1.0f, 1.0f, 1.0f);
                if (plain)
                    plainText(glutFont(font), c.text, c.x, c.y);
                else
                    drawText(font, c.text, c.x, c.y);
            };
            EXPECT_PIXELS(screenAfter(Op::Plain, [&] { write(false); }), screenAfter(Op::Plain, [&] { write(true); }));
        }
    }
}

TEST_F(Atlas, AnOffscreenPictureHoldsWhatTheWindowWould) {
    const auto draw = [&] {
        // Cleared inside draw, so both the window run and the offscreen run start from the clear
        // colour whatever was there before.
        glClear(GL_COLOR_BUFFER_BIT);
        drawImage(76, 451, frameTopLeft);
        drawImage(300, 200, itemIcon(4));
        drawImage(50, 60, frameRight, 7);
        setColour(Colour{234, 25, 62});
        fillRectangle(10.0f, 20.0f, 47.5f, 28.0f);
        drawLine(31, 397, 31, 428, 3.0f);
        setWhite();
        drawText(Font::Large, "Top\nand below", 98, 95);
        setBlend(Blend::Xor);
        drawImage(310, 210, slotDigit(7));
        setBlend(Blend::Plain);
    };
    usePlainGl();
    draw();
    const Region window = capture(0, 0, 640, 480);

    // The window is filled white first, so a present that wrote nothing would show up as a
    // mismatch.
    fillScreen(White);
    beginPicture(0);
    draw();
    endPicture();
    presentPicture(0, 1, 0, 0, 640, 480);
    EXPECT_PIXELS(capture(0, 0, 640, 480), window);
    markFrameStale();  // picture 0 holds this drawing now, not a frame
}

TEST_F(Atlas, FillColoursAreTheirBytes) {
    struct Case {
        const char* name;
        Colour colour;
        Rgb expected;
    };
    const Case cases[] = {
        {"heart red", {234, 25, 62}, {234, 25, 62}},
        {"frame orange", {255, 181, 0}, {255, 181, 0}},
        {"panel blue", {25, 33, 66}, {25, 33, 66}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearScreen();
        drawBarFill(healthBarBack, 433, 0.5f, c.colour);
        // x 0 and x 38 lie inside the 39-pixel fill and x 39 is the first pixel past it. y 441
        // lies just above the 8 rows that start at 433.
        EXPECT_EQ(pixelAt(0, 433), c.expected);
        EXPECT_EQ(pixelAt(38, 440), c.expected) << "78 x 0.5 = 39 pixels wide";
        EXPECT_EQ(pixelAt(39, 437), Background);
        EXPECT_EQ(pixelAt(20, 441), Background) << "8 pixels high";
    }
    fillScreen(White);
    // A 2-pixel line drawn in the background colour over white must read back as Background, so
    // setColour's bytes reach lines as well as fills.
    setColour(BackgroundColour);
    drawLine(0, 397, 32, 397, 2.0f);
    EXPECT_EQ(pixelAt(10, 397), Background);
}

}  // namespace
