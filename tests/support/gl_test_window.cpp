/*
 * Opens a single GLUT window through the editor's own window code and gives the drawing tests ways
 * to fill it, clear it and read its back buffer. openTestWindow must run first, since it calls
 * glutInit; reopenTestWindow swaps in a fresh window and context. The capture and compare helpers
 * read tightly packed RGB rows, bottom row first, and samePixels turns any difference into a gtest
 * failure message that names the first differing pixel.
 */
#include "tests/support/gl_test_window.h"

#include "app/window.h"
#include "render/gl_state.h"
#include "render/layout.h"

#include <GL/freeglut.h>

#include <vector>

std::ostream& operator<<(std::ostream& out, const Rgb& colour) {
    return out << "(" << colour.red << ", " << colour.green << ", " << colour.blue << ")";
}

namespace {

// Pixels are read from the back buffer, where a frame is drawn. Pack alignment 1 keeps each row at
// exactly width * 3 bytes, so a 5-pixel row takes 15 bytes rather than being padded to 16.
void showTestWindow() {
    createMainWindow();
    applyViewport(FrameWidth, FrameHeight);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

}  // namespace

void openTestWindow() {
    // glutInit may run only once per program, so later calls return at once.
    static bool open = false;
    if (open) return;
    int argc = 1;
    char name[] = "drawing_tests";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    showTestWindow();
    open = true;
}

void reopenTestWindow() {
    // The destroyed window takes its context with it, so the new window starts with none of the
    // old textures.
    glutDestroyWindow(glutGetWindow());
    showTestWindow();
}

void usePlainGl() { restorePlainGl(); }

void clearScreen() {
    usePlainGl();
    glDisable(GL_COLOR_LOGIC_OP);
    glClear(GL_COLOR_BUFFER_BIT);
}

Rgb pixelAt(int x, int y) {
    unsigned char rgb[3];
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return Rgb{rgb[0], rgb[1], rgb[2]};
}

bool anyPixelDiffers(int x0, int y0, int x1, int y1, Rgb colour) {
    const int width = x1 - x0, height = y1 - y0;
    // The buffer size width * height * 3 matches glReadPixels' output only because showTestWindow
    // set pack alignment 1.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width * height * 3));
    glReadPixels(x0, y0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        if (Rgb{rgb[i], rgb[i + 1], rgb[i + 2]} != colour) return true;
    return false;
}

Region capture(int x, int y, int width, int height) {
    Region region{x, y, width, height, std::vector<unsigned char>(static_cast<std::size_t>(width * height * 3))};
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, region.rgb.data());
    return region;
}

void fillScreen(Rgb colour) {
    usePlainGl();
    glDisable(GL_COLOR_LOGIC_OP);
    glColor3ub(static_cast<GLubyte>(colour.red), static_cast<GLubyte>(colour.green), static_cast<GLubyte>(colour.blue));
    glBegin(GL_QUADS);
    glVertex2i(0, 0);
    glVertex2i(FrameWidth, 0);
    glVertex2i(FrameWidth, FrameHeight);
    glVertex2i(0, FrameHeight);
    glEnd();
}

testing::AssertionResult samePixels(const Region& drawn, const Region& expected) {
    // Region's operator== compares only the bytes, so the sizes are checked here first.
    if (drawn.width != expected.width || drawn.height != expected.height)
        return testing::AssertionFailure() << "regions of different sizes";
    for (std::size_t i = 0; i < drawn.rgb.size(); i += 3) {
        const Rgb a{drawn.rgb[i], drawn.rgb[i + 1], drawn.rgb[i + 2]};
        const Rgb b{expected.rgb[i], expected.rgb[i + 1], expected.rgb[i + 2]};
        if (a != b) {
            // The byte index becomes a pixel index, then a column and a row counted from the
            // bottom: with width 10, i = 69 gives pixel 23, which is (x + 3, y + 2).
            const int pixel = static_cast<int>(i / 3);
            return testing::AssertionFailure() << "pixel (" << drawn.x + pixel % drawn.width << ", "
                                               << drawn.y + pixel / drawn.width << ") is " << a << ", expected " << b;
        }
    }
    return testing::AssertionSuccess();
}
