// Expected pictures for the drawing tests, put together with plain GL and
// GLUT calls from the places, colours and texts the editor is meant to use,
// never with the editor's own text drawing.
#pragma once

#include "render/primitives.h"
#include "tests/support/gl_test_window.h"

#include <GL/gl.h>

#include <string>
#include <vector>

namespace reference {

enum Shade { Grey, White };

// Words as plain GLUT calls draw them: the colour first, then the raster
// position; a CR or LF starts a line 16 pixels lower and still goes to the
// font.
void text(void* font, const std::string& words, int x, int y, Shade shade);

struct Text {
    std::string text;
    int x, y;
    Shade shade;
};

// Texts in the large font (GLUT_BITMAP_TIMES_ROMAN_24).
void largeTexts(const std::vector<Text>& texts);

// White text in the small font (GLUT_BITMAP_TIMES_ROMAN_10).
void smallText(const char* words, int x, int y);

// The caret: a white box 10 pixels wide and 18 high from (x, y).
void caret(int x, int y);

// A picture ORed over what is there.
void orImage(int x, int y, Picture image);

// A screen rectangle.
struct Area {
    int x, y, width, height;
};

// What `draw` alone puts into an area over the given ground colour.
template <typename Draw>
Region picture(const Area& area, Rgb ground, Draw draw) {
    fillScreen(ground);
    draw();
    glDisable(GL_COLOR_LOGIC_OP);
    return capture(area.x, area.y, area.width, area.height);
}

}  // namespace reference
