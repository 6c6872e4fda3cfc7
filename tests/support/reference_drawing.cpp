/*
 * Draws the expected pictures with plain GL and GLUT calls: text and caret, ORed pictures, the
 * weapon tile numerals, the weapon row with its corner icon and experience bar, and the health
 * display. The helpers switch the colour logic operation on and off in the same order the tiles
 * use, because digits and frames drawn under OR or XOR blend with what is already there. Most
 * helpers end with the logic operation disabled. slotNumber can leave OR on, and its callers
 * switch it off.
 */
#include "tests/support/reference_drawing.h"

#include "render/image_catalogue.h"

#include <GL/glut.h>

#include <cstdio>
#include <cstring>

namespace reference {

void text(void* font, const std::string& words, int x, int y, Shade shade) {
    usePlainGl();
    // Grey is drawn as half-intensity white.
    const float level = shade == White ? 1.0f : 0.5f;
    glColor3f(level, level, level);
    glRasterPos2i(x, y);
    for (char c : words) {
        // A line break moves the raster position 16 pixels down and back to x, and the character
        // is still passed to the font.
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

namespace {

void logicOr() {
    glLogicOp(GL_OR);
    glEnable(GL_COLOR_LOGIC_OP);
}

void logicXor() {
    glLogicOp(GL_XOR);
    glEnable(GL_COLOR_LOGIC_OP);
}

void logicOff() { glDisable(GL_COLOR_LOGIC_OP); }

// A plain GL rectangle in a byte colour, in whatever logic operation is on.
void filledBox(float left, float bottom, float right, float top, Rgb colour) {
    usePlainGl();
    glColor3ub(static_cast<GLubyte>(colour.red), static_cast<GLubyte>(colour.green), static_cast<GLubyte>(colour.blue));
    glRectf(left, bottom, right, top);
}

}  // namespace

void slotNumber(int x, int y, int value, bool selected, bool lowerLine) {
    // Per place: O enables OR, X disables the logic operation, - leaves it.
    const char* pattern = "----";
    if (selected)
        pattern = value <= 99 ? "OOOO" : value <= 999 ? "-O--" : lowerLine ? "OXO-" : "O-O-";
    else if (value >= 1000 && lowerLine)
        pattern = "OX--";
    char text[12];
    std::snprintf(text, sizeof text, "%d", value);
    const int length = static_cast<int>(std::strlen(text));
    for (int place = 0; place < 4; ++place) {
        if (pattern[place] == 'O') logicOr();
        if (pattern[place] == 'X') logicOff();
        // Only the first four characters are looked at, and anything that is not a digit, such as
        // a minus sign, leaves its place empty.
        if (place < length && text[place] >= '0' && text[place] <= '9')
            drawImage(x + 16 * place, y, slotDigit(text[place] - '0'));
    }
}

namespace {

void weaponTile(const WeaponTile& tile, int x, int y, bool selected, const WeaponRowLook& look) {
    if (tile.type == 0) smallText("NO WEAPON", x + 10, y - 24);
    if (selected) {
        // An empty selected slot gets a solid frame ORed in. It is bright while the menu is open
        // or while the weapons have focus on the fast blink.
        if (tile.type == 0) {
            logicOr();
            drawImage(
                x - 2, y - 22,
                (look.weaponsFocused && look.fastBlink) || look.menuOpen ? slotFrameSolidBright : slotFrameSolidDim);
            logicOff();
        } else if (!look.menuOpen && look.weaponsFocused) {
            drawImage(x - 2, y - 22, look.fastBlink ? slotFrameBright : slotFrameDim);
        } else if (look.menuOpen) {
            drawImage(x - 2, y - 22, slotFrameBright);
        }
        // The selected slot's icon is also drawn in the top-left corner.
        drawImage(0, 411, tile.icon);
        // Two lines of the background colour over the corner icon's edges.
        usePlainGl();
        glColor3ub(0, 0, 16);
        glLineWidth(2);
        glBegin(GL_LINES);
        glVertex2i(0, 397);
        glVertex2i(32, 397);
        glEnd();
        glLineWidth(3);
        glBegin(GL_LINES);
        glVertex2i(31, 397);
        glVertex2i(31, 428);
        glEnd();
        glLineWidth(1);
    }
    if (tile.type == 0) return;

    drawImage(x, y, tile.icon);
    drawImage(x, y - 22, levelLabel);
    slotNumber(x + 46, y - 22, tile.level, selected, false);
    // A numeral of one to four digits ends at x + 62.
    const auto start = [](int value) { return value > 999 ? -2 : value > 99 ? 14 : value > 9 ? 30 : 46; };
    if (tile.maximumAmmo != 0) {
        slotNumber(x + start(tile.currentAmmo), y - 38, tile.currentAmmo, selected, false);
        // Enabling OR here matters when the pattern's first letter is '-', as with 100 to 999
        // selected, because otherwise the first place would be drawn without OR.
        if (selected) logicOr();
        slotNumber(x + start(tile.maximumAmmo), y - 54, tile.maximumAmmo, selected, true);
        logicOff();
    } else {
        drawImage(x + 30, y - 38, dashImage);
        drawImage(x + 46, y - 38, dashImage);
        if (selected) logicOr();
        drawImage(x + 30, y - 54, dashImage);
        drawImage(x + 46, y - 54, dashImage);
        logicOff();
    }
    if (selected) {
        // On a selected tile, blank cells are ORed over the unused leading places of the
        // ammunition numbers.
        logicOr();
        if (tile.currentAmmo < 1000) drawImage(x, y - 38, blankCell);
        if (tile.currentAmmo < 100) drawImage(x + 14, y - 38, blankCell);
        if (tile.maximumAmmo < 100) drawImage(x + 14, y - 54, blankCell);
    }
    // The slash is drawn under OR when the tile is selected and with no logic operation otherwise.
    drawImage(x - 2, y - 54, slashImage);
    logicOff();
}

void experienceBar(float share) {
    logicOff();
    drawImage(0, 389, expBarEmpty);
    if (share >= 1.0f) {
        drawImage(0, 389, expBarMax);
        return;
    }
    // The orange fill is 78 pixels times the share wide, so a share of 0.5 fills 39 pixels. A
    // share of 1 or more shows the MAX picture instead.
    filledBox(0.0f, 385.0f, 78.0f * share, 393.0f, Rgb{255, 181, 0});
}

}  // namespace

void weaponRow(const WeaponTile (&tiles)[5], const WeaponRowLook& look) {
    int count = 0;
    while (count < 5 && tiles[count].type != 0) ++count;
    for (int i = 0; i <= count && i < 5; ++i) {
        weaponTile(tiles[i], 98 + 80 * i, 411, i == look.selected, look);
        logicOff();
        // The experience bar appears only when the selected slot is among those drawn.
        if (i == look.selected) experienceBar(look.expShare);
    }
}

void healthBar(int current, int maximum, bool highlighted) {
    if (highlighted) logicXor();
    drawImage(0, 453, heartIcon);
    drawImage(0, 437, healthBarBack);
    // A current of 0 gives an empty bar. A maximum of 0 with a nonzero current gives a full bar.
    // Otherwise the ratio is capped at 1, so 30 of 40 gives 0.75, which is 58.5 pixels.
    float share = current == 0 ? 0.0f : maximum == 0 ? 1.0f : static_cast<float>(current) / static_cast<float>(maximum);
    if (share > 1.0f) share = 1.0f;
    filledBox(0.0f, 433.0f, 78.0f * share, 441.0f, Rgb{234, 25, 62});
    logicOff();

    // The start column shifts left as the number grows: 5 starts at 30, 42 at 14, and 123 or more
    // at 0. Each place lies 16 pixels right of the one before.
    const int x = current < 10 ? 30 : current < 100 ? 14 : 0;
    char text[12];
    const int length = std::snprintf(text, sizeof text, "%d", current);
    // The empty cell left of the number, then per place its cell and digit.
    drawImage(x - 16, 453, healthBlankCell);
    for (int place = 0; place < length; ++place) {
        drawImage(x + 16 * place, 453, healthBlankCell);
        if (highlighted)
            logicXor();
        else
            logicOff();
        drawImage(x + 16 * place, 453, healthDigit(text[place] - '0'));
    }
    logicOff();
}

}  // namespace reference
