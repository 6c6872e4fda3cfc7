/*
 * Checks the low-level drawing calls against pixels read back from a test window. The fixture
 * opens the window, clears it and resets the global UI state before each test. Images are expected
 * at twice their stored size, with the first stored row at the top, since window rows count
 * upward. Digit cells are checked against reference cells: the test draws the same picture itself
 * with the expected logic operation, over a ground colour, and captures it. The slot and health
 * number tests also check which logic operation each call leaves enabled for its caller.
 */
#include "editors/health_editor.h"
#include "editors/ui_state.h"
#include "editors/weapon_slot.h"
#include "render/image_catalogue.h"
#include "render/primitives.h"
#include "tests/support/gl_test_window.h"

#include <GL/glut.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr Rgb Red{255, 0, 0};
constexpr Rgb Green{0, 255, 0};
constexpr Rgb Ground{128, 64, 0};  // ORing a digit onto this changes its look

class Primitives : public testing::Test {
protected:
    // Runs before every test, so no pixels or UI state carry over from an earlier one.
    void SetUp() override {
        openTestWindow();
        clearScreen();
        uiState = UiState{};
    }
};

// The stored pixel of a picture: column and row from its top-left corner.
Rgb storedPixel(Picture picture, int column, int row) {
    // Stored pixels are row-major with three bytes each and no row padding. For example, column 2
    // of row 1 in a picture 8 wide starts at byte (1 * 8 + 2) * 3 = 30.
    const unsigned char* p = picture.pixels() + (row * picture.width() + column) * 3;
    return Rgb{p[0], p[1], p[2]};
}

TEST_F(Primitives, ImageIsDrawnTwiceItsSizeTopRowFirst) {
    // The top-left frame piece: 8 x 12, not the same in every row.
    drawImage(76, 451, frameTopLeft);
    // Doubled, the 8 x 12 piece covers x 76..91 and y 439..462, so it is centred on row 451. The
    // top window row, 462, shows stored row 0, which gives (462 - y) / 2.
    for (int y = 439; y < 463; ++y)
        for (int x = 76; x < 92; ++x)
            ASSERT_EQ(pixelAt(x, y), storedPixel(frameTopLeft, (x - 76) / 2, (462 - y) / 2)) << x << ", " << y;
    // One pixel past each of the four edges stays untouched.
    EXPECT_EQ(pixelAt(92, 450), Background);
    EXPECT_EQ(pixelAt(75, 450), Background);
    EXPECT_EQ(pixelAt(80, 463), Background);
    EXPECT_EQ(pixelAt(80, 438), Background);

    clearScreen();
    drawImage(76, 451, frameTopLeft, 5);  // its top five rows, as if it were that high
    // Five rows doubled are ten window rows, 446..455, still centred on 451. Row 455 is now the
    // one that shows stored row 0.
    for (int y = 446; y < 456; ++y)
        for (int x = 76; x < 92; ++x)
            ASSERT_EQ(pixelAt(x, y), storedPixel(frameTopLeft, (x - 76) / 2, (455 - y) / 2)) << x << ", " << y;
    // The rows the full image would have covered, above and below the five, stay background.
    EXPECT_FALSE(anyPixelDiffers(76, 456, 92, 464, Background));
    EXPECT_FALSE(anyPixelDiffers(76, 436, 92, 446, Background));
}

TEST_F(Primitives, ImageWithCornerOutsideTheWindowDrawsNothing) {
    // At x = -16 the whole image would lie left of column 0. The test checks the visible strip
    // anyway, to show that no part of it is drawn.
    drawImage(-16, 453, heartIcon);
    EXPECT_FALSE(anyPixelDiffers(0, 440, 40, 470, Background));
    drawImage(600, 460, heartIcon);  // corner inside: the rest is clipped
    // This pixel lies in stored column (615 - 600) / 2 = 7, so the clipped draw still keeps the
    // doubling.
    EXPECT_EQ(pixelAt(615, 455), storedPixel(heartIcon, 7, 6));
}

TEST_F(Primitives, TextStartsANewLineAtEachLineBreak) {
    // Used only to measure the advance this font gives '\n'. It assumes Font::Large is this GLUT
    // bitmap font.
    void* const font = GLUT_BITMAP_TIMES_ROMAN_24;
    glColor3f(1, 1, 1);
    // A is expected near y = 100 and B one line lower. Each band is captured so that it can be
    // compared with a single letter drawn alone.
    drawText(Font::Large, "A\nB", 10, 100);
    const Region lowerLine = capture(0, 60, 80, 40);
    const Region upperLine = capture(0, 102, 80, 30);

    // The line feed goes to the font after the move, so B follows its advance.
    clearScreen();
    glColor3f(1, 1, 1);
    // The second line is expected 16 pixels lower (100 to 84) and shifted right by the advance of
    // '\n'.
    drawText(Font::Large, "B", 10 + glutBitmapWidth(font, '\n'), 84);
    EXPECT_PIXELS(capture(0, 60, 80, 40), lowerLine);
    clearScreen();
    glColor3f(1, 1, 1);
    drawText(Font::Large, "A", 10, 100);
    EXPECT_PIXELS(capture(0, 102, 80, 30), upperLine);

    clearScreen();
    glColor3f(1, 1, 1);
    drawText(Font::Large, "A\r\nB", 10, 100);
    // With CR LF the B lands two line steps down, inside the band 68..83.
    EXPECT_TRUE(anyPixelDiffers(10, 68, 40, 84, Background)) << "CR LF moves two lines";
    // The band where a single line feed would have put B stays empty.
    EXPECT_FALSE(anyPixelDiffers(10, 86, 40, 99, Background));
}

TEST_F(Primitives, CaretBlinksWithTheSlowFlag) {
    glColor3f(0.25f, 0.5f, 0.75f);
    // With the flag off, nothing is drawn. The current GL colour is also left as the caller set
    // it.
    drawCaret(100, 200, false);
    EXPECT_FALSE(anyPixelDiffers(95, 195, 120, 225, Background));
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.25f) << "no colour change while hidden";

    drawCaret(100, 200, true);
    // With the flag on, the caret is a white block 10 wide and 18 high from (100, 200), covering x
    // 100..109 and y 200..217. The next column and row stay background.
    EXPECT_FALSE(anyPixelDiffers(100, 200, 110, 218, White));
    EXPECT_EQ(pixelAt(110, 210), Background);
    EXPECT_EQ(pixelAt(105, 218), Background);
}

// How a reference cell is drawn: without a logic operation, with GL_OR or with GL_XOR.
enum class Mode { Plain, Or, Xor };

// What one digit cell looks like drawn in `mode` over the ground colour.
Region referenceCell(Picture picture, Mode mode) {
    // A non-black ground is needed so that OR and XOR give pixels that differ from a plain draw.
    fillScreen(Ground);
    if (mode != Mode::Plain) {
        glEnable(GL_COLOR_LOGIC_OP);
        glLogicOp(mode == Mode::Or ? GL_OR : GL_XOR);
    }
    drawImage(300, 300, picture);
    // Disabled again so that later fills and captures are not combined with what is already on the
    // screen.
    glDisable(GL_COLOR_LOGIC_OP);
    // The 16 x 16 capture from row 292 matches the cell as drawSlotNumber places it, one cell
    // centred on the given row.
    return capture(300, 292, 16, 16);
}

TEST_F(Primitives, SlotNumbersFollowTheirLogicOperationTable) {
    struct Case {
        const char* name;
        // Each row gives the value, the flags passed to drawSlotNumber and the caller's prior
        // logic-op state. It also gives the mode expected for each digit cell and whether GL_OR is
        // left enabled. For example, 1000 selected on the lower line has its first digit ORed, the
        // second plain and the last two ORed.
        int32_t value;
        uint8_t selected, lowerLine;
        bool enteredWithOr;
        std::vector<Mode> cells;  // per position; empty cells hold the ground
        const char* digits;       // the digit drawn at each position, ' ' for none
        bool leftEnabled;
    };
    const Case cases[] = {
        {"7 selected", 7, 1, 0, false, {Mode::Or}, "7", true},
        {"250 selected entered plain", 250, 1, 0, false, {Mode::Plain, Mode::Or, Mode::Or}, "250", true},
        // The edges of the value ranges.
        {"99 selected entered plain", 99, 1, 0, false, {Mode::Or, Mode::Or}, "99", true},
        {"100 selected entered plain", 100, 1, 0, false, {Mode::Plain, Mode::Or, Mode::Or}, "100", true},
        {"999 selected entered plain", 999, 1, 0, false, {Mode::Plain, Mode::Or, Mode::Or}, "999", true},
        {"1000 selected lower line", 1000, 1, 1, false, {Mode::Or, Mode::Plain, Mode::Or, Mode::Or}, "1000", true},
        {"999 unselected lower line", 999, 0, 1, false, {Mode::Plain, Mode::Plain, Mode::Plain}, "999", false},
        {"1500 selected lower line", 1500, 1, 1, false, {Mode::Or, Mode::Plain, Mode::Or, Mode::Or}, "1500", true},
        {"1500 selected upper line", 1500, 1, 0, false, {Mode::Or, Mode::Or, Mode::Or, Mode::Or}, "1500", true},
        {"1000 unselected lower line",
         1000,
         0,
         1,
         true,
         {Mode::Or, Mode::Plain, Mode::Plain, Mode::Plain},
         "1000",
         false},
        {"1500 unselected lower line",
         1500,
         0,
         1,
         true,
         {Mode::Or, Mode::Plain, Mode::Plain, Mode::Plain},
         "1500",
         false},
        {"42 unselected keeps the caller's OR", 42, 0, 0, true, {Mode::Or, Mode::Or}, "42", true},
        {"12345 shows four digits",
         12345,
         0,
         0,
         false,
         {Mode::Plain, Mode::Plain, Mode::Plain, Mode::Plain},
         "1234",
         false},
        {"-5 leaves the sign's cell empty", -5, 0, 0, false, {Mode::Plain, Mode::Plain}, " 5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillScreen(Ground);
        // Simulates a caller that had already switched GL_OR on before the call.
        if (c.enteredWithOr) {
            glEnable(GL_COLOR_LOGIC_OP);
            glLogicOp(GL_OR);
        }
        drawSlotNumber(100, 200, c.value, c.selected, c.lowerLine);
        // drawSlotNumber must leave the logic op enabled or disabled as expected. When enabled,
        // the mode must be GL_OR.
        EXPECT_EQ(glIsEnabled(GL_COLOR_LOGIC_OP) == GL_TRUE, c.leftEnabled);
        if (c.leftEnabled) {
            GLint mode;
            glGetIntegerv(GL_LOGIC_OP_MODE, &mode);
            EXPECT_EQ(mode, GL_OR);
        }
        // Switched off before any capture or reference drawing, whatever the case left behind.
        glDisable(GL_COLOR_LOGIC_OP);

        std::vector<Region> drawn;
        // Four cells, 16 pixels apart, at x 100, 116, 132 and 148.
        for (int p = 0; p < 4; ++p) drawn.push_back(capture(100 + 16 * p, 192, 16, 16));
        for (int p = 0; p < 4; ++p) {
            SCOPED_TRACE(p);
            // Positions past the case's cell list count as empty. So "7" needs positions 1..3 to
            // hold the ground, and 12345 shows only "1234". A ' ' in digits, such as the sign's
            // place for -5, also means empty.
            const char digit = p < static_cast<int>(c.cells.size()) ? c.digits[p] : ' ';
            if (digit == ' ') {
                // A freshly filled ground is the reference for an empty cell.
                fillScreen(Ground);
                EXPECT_PIXELS(drawn[p], capture(300, 292, 16, 16)) << "nothing drawn";
            } else {
                // digit - '0' turns the character into the index for slotDigit.
                EXPECT_PIXELS(drawn[p], referenceCell(slotDigit(digit - '0'), c.cells[p]));
            }
        }
    }
}

TEST_F(Primitives, HealthNumberDrawsCellsThenDigits) {
    fillScreen(Ground);
    // For 7 with the last argument 0, the digit sits in the cell at x = 30 and the cell to its
    // left, at x = 14, shows the blank cell picture. No logic operation may stay enabled.
    drawHealthNumber(30, 453, 7, 0);
    EXPECT_EQ(glIsEnabled(GL_COLOR_LOGIC_OP), GL_FALSE);
    const Region seven = capture(30, 445, 16, 16);
    const Region emptyCell = capture(14, 445, 16, 16);
    EXPECT_PIXELS(seven, referenceCell(healthDigit(7), Mode::Plain));
    EXPECT_PIXELS(emptyCell, referenceCell(healthBlankCell, Mode::Plain));

    fillScreen(Ground);
    // With the last argument 1, the call leaves GL_XOR enabled for its caller.
    drawHealthNumber(100, 300, 42, 1);
    EXPECT_EQ(glIsEnabled(GL_COLOR_LOGIC_OP), GL_TRUE);
    GLint mode;
    glGetIntegerv(GL_LOGIC_OP_MODE, &mode);
    EXPECT_EQ(mode, GL_XOR);
    glDisable(GL_COLOR_LOGIC_OP);
    const Region four = capture(100, 292, 16, 16);
    // The cell under the first digit is drawn plainly, the 4 over it with XOR.
    fillScreen(Ground);
    drawImage(100, 300, healthBlankCell);
    glEnable(GL_COLOR_LOGIC_OP);
    glLogicOp(GL_XOR);
    drawImage(100, 300, healthDigit(4));
    glDisable(GL_COLOR_LOGIC_OP);
    // Drawing the blank cell plainly and then the digit with XOR must reproduce the first cell
    // exactly.
    EXPECT_PIXELS(capture(100, 292, 16, 16), four);

    fillScreen(Ground);
    drawHealthNumber(0, 453, 123, 0);
    // An exact colour is expected at the left window edge, in the cell under the 1 of 123.
    EXPECT_EQ(pixelAt(0, 450), (Rgb{136, 12, 33})) << "the first cell, under the 1";
}

}  // namespace
