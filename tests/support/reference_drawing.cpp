#include "tests/support/reference_drawing.h"

#include <GL/glut.h>

namespace reference {

void text(void* font, const std::string& words, int x, int y, Shade shade) {
    usePlainGl();
    const float level = shade == White ? 1.0f : 0.5f;
    glColor3f(level, level, level);
    glRasterPos2i(x, y);
    for (char c : words) {
        if (c == '\r' || c == '\n') {
            y -= 16;
            glRasterPos2i(x, y);
        }
        glutBitmapCharacter(font, c);
    }
}

void largeTexts(const std::vector<Text>& texts) {
    for (const Text& t : texts) text(GLUT_BITMAP_TIMES_ROMAN_24, t.text, t.x, t.y, t.shade);
}

void smallText(const char* words, int x, int y) { text(GLUT_BITMAP_TIMES_ROMAN_10, words, x, y, White); }

void caret(int x, int y) {
    usePlainGl();
    glColor3f(1, 1, 1);
    glRecti(x, y, x + 10, y + 18);
}

void orImage(int x, int y, Picture image) {
    glLogicOp(GL_OR);
    glEnable(GL_COLOR_LOGIC_OP);
    drawImage(x, y, image);
    glDisable(GL_COLOR_LOGIC_OP);
}

}  // namespace reference
