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

// A weapon tile's numeral: four places 16 pixels apart from x, each digit
// of the value's decimal text (only the first four) in its place, and the
// logic operation set before each place by the pattern the tiles use.
void slotNumber(int x, int y, int value, bool selected, bool lowerLine);

// One weapon slot as the row shows it.
struct WeaponTile {
    int type;
    Picture icon;  // the type's icon (weaponIcon frame)
    int level, currentAmmo, maximumAmmo;
};

// How the row is shown: which slot is selected, whether the focus is on the
// weapons, the fast blink, whether the selected slot's menu is open, and the
// selected slot's experience share of its level's threshold (1 or more: MAX).
struct WeaponRowLook {
    int selected;
    bool weaponsFocused, fastBlink, menuOpen;
    float expShare;
};

// The weapon row, the selected slot's corner icon and experience bar, as the
// weapon pass is meant to draw them: the filled run of slots and the first
// empty one. The description is left out.
void weaponRow(const WeaponTile (&tiles)[5], const WeaponRowLook& look);

// The health display at the top left: heart, bar, fill and number, in the
// exclusive-or look when `highlighted`.
void healthBar(int current, int maximum, bool highlighted);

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
