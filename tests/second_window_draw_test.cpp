// A window made again (as Alt+Enter makes one for the game mode and back)
// has a GL context of its own: its clear colour, and the colours fills take
// from the pictures' texture, must be there anew.
#include "render/primitives.h"
#include "tests/support/gl_test_window.h"

#include <GL/glut.h>
#include <gtest/gtest.h>

namespace {

struct Fill {
    Colour colour;
    Rgb expected;
    int x;
};
const Fill Fills[] = {
    {{234, 25, 62}, {234, 25, 62}, 20},   // the health bar's red
    {{255, 181, 0}, {255, 181, 0}, 120},  // the frame orange
    {{255, 255, 255}, {255, 255, 255}, 220},
    {{25, 33, 66}, {25, 33, 66}, 320},
};

void drawFills() {
    for (const Fill& fill : Fills) {
        setColour(fill.colour);
        fillRectangle(static_cast<float>(fill.x), 100.0f, static_cast<float>(fill.x + 40), 140.0f);
    }
}

void expectFills(const char* window) {
    SCOPED_TRACE(window);
    for (const Fill& fill : Fills) EXPECT_EQ(pixelAt(fill.x + 20, 120), fill.expected) << fill.x;
    EXPECT_EQ(pixelAt(600, 400), Background) << "the clear colour";
}

TEST(SecondWindow, ClearAndFillColoursAreRightInEveryNewWindow) {
    openTestWindow();
    for (const char* window : {"the first window", "a second window", "a third window"}) {
        glClear(GL_COLOR_BUFFER_BIT);
        drawFills();
        expectFills(window);
        reopenTestWindow();
    }
}

}  // namespace
