// The panels, the weapon row, the item grid and the health display drawn in
// a real window and read back.
#include "app/frame.h"
#include "editors/health_editor.h"
#include "editors/item_slot.h"
#include "editors/ui_state.h"
#include "editors/weapon_slot.h"
#include "profile/profile_image.h"
#include "render/image_catalogue.h"
#include "render/panels.h"
#include "render/primitives.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/reference_drawing.h"
#include "tools/temp_game_dir.h"

#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using reference::Area;
using reference::picture;

constexpr Rgb BrightBorder{160, 181, 222};
constexpr Rgb DimBorder{29, 62, 99};
constexpr Rgb IconEdge{243, 255, 230};
constexpr Rgb ExpFill{255, 181, 0};
constexpr Rgb HeartRed{234, 25, 62};
constexpr Rgb DarkRed{136, 12, 33};

// Float colours may land one step either side when converted to bytes.
bool near(Rgb a, Rgb b) {
    return std::abs(a.red - b.red) <= 1 && std::abs(a.green - b.green) <= 1 && std::abs(a.blue - b.blue) <= 1;
}

int countPixels(int x0, int y0, int x1, int y1, Rgb colour) {
    const Region region = capture(x0, y0, x1 - x0, y1 - y0);
    int count = 0;
    for (std::size_t i = 0; i < region.rgb.size(); i += 3)
        if (Rgb{region.rgb[i], region.rgb[i + 1], region.rgb[i + 2]} == colour) ++count;
    return count;
}

using WeaponRecord = fixtures::Weapon;

fixtures::Bytes profileWith(std::initializer_list<WeaponRecord> weapons, int itemCount) {
    fixtures::Bytes profile = fixtures::demoProfile();
    for (int slot = 0; slot < WeaponSlotCount; ++slot) {
        const WeaponRecord w = slot < static_cast<int>(weapons.size()) ? weapons.begin()[slot] : WeaponRecord{};
        fixtures::putWeapon(profile.data(), slot, w);
    }
    for (int slot = 0; slot < ItemSlotCount; ++slot)
        profile[ItemSlotFieldMap[slot]] = static_cast<unsigned char>(slot < itemCount ? slot + 1 : 0);
    return profile;
}

class Screen : public testing::Test {
protected:
    void SetUp() override { openTestWindow(); }

    void start(const fixtures::Bytes& profile) {
        startEditorOn(profile);
        clearScreen();
        drawUpperPanel(!uiState.chooserOpen);
        drawLowerPanel();
    }

    TempGameDir dir_;
};

TEST_F(Screen, PanelsCoverTheirRectanglesWithTheLineInTheOuterBand) {
    startEditorOn(fixtures::demoProfile());
    clearScreen();
    drawUpperPanel(!uiState.chooserOpen);
    drawLowerPanel();

    struct Panel {
        int bottom, top;
    };
    for (const Panel& p : {Panel{159, 464}, Panel{3, 132}}) {
        SCOPED_TRACE(p.top);
        EXPECT_EQ(countPixels(76, p.bottom, 564, p.top - 1, Background), 0) << "every piece in place, no seam";
        EXPECT_FALSE(anyPixelDiffers(76, p.top - 1, 564, p.top, Background));
        EXPECT_FALSE(anyPixelDiffers(76, p.bottom - 1, 564, p.bottom, Background));
        EXPECT_FALSE(anyPixelDiffers(75, p.bottom, 76, p.top, Background));
        EXPECT_FALSE(anyPixelDiffers(564, p.bottom, 565, p.top, Background));
        const int middle = (p.bottom + p.top) / 2;
        EXPECT_EQ(pixelAt(83, middle), FrameOrange) << "left line";
        EXPECT_EQ(pixelAt(557, middle), FrameOrange) << "right line";
        EXPECT_EQ(pixelAt(300, p.top - 8), FrameOrange) << "top line";
        EXPECT_EQ(pixelAt(300, p.bottom + 7), FrameOrange) << "bottom line";
        EXPECT_EQ(pixelAt(87, middle), PanelBlue) << "fill just inside the line";
        EXPECT_EQ(pixelAt(300, p.top - 11), PanelBlue);
        EXPECT_EQ(pixelAt(300, p.bottom + 10), PanelBlue);
    }
    EXPECT_FALSE(anyPixelDiffers(76, 132, 564, 159, Background)) << "the panels do not touch";
}

// Passes when every row of the side pieces' columns, from y `bottom` up to
// y `top`, repeats 16 screen rows (8 stored rows) higher.
testing::AssertionResult sideTeethRepeat(int bottom, int top) {
    const Region sides = capture(76, bottom, 488, top - bottom);
    const auto pixel = [&](int x, int y) {
        const std::size_t i = static_cast<std::size_t>(((y - bottom) * 488 + (x - 76)) * 3);
        return Rgb{sides.rgb[i], sides.rgb[i + 1], sides.rgb[i + 2]};
    };
    for (int y = bottom; y + 16 < top; ++y)
        for (int x : {76, 78, 80, 82, 84, 86, 88, 90, 556, 558, 560, 562})
            if (pixel(x, y) != pixel(x, y + 16))
                return testing::AssertionFailure() << "(" << x << ", " << y << ") is " << pixel(x, y) << " but (" << x
                                                   << ", " << y + 16 << ") is " << pixel(x, y + 16);
    return testing::AssertionSuccess();
}

TEST_F(Screen, PanelsAreTheirPiecesAtTheListedPlacesWithUnbrokenSides) {
    startEditorOn(fixtures::demoProfile());
    clearScreen();
    drawUpperPanel(!uiState.chooserOpen);
    drawLowerPanel();
    const Region drawn = capture(0, 0, 640, 480);

    struct Piece {
        Picture image;
        int x, y, width, height;
    };
    const Piece pieces[] = {
        // Upper panel at (76, 464).
        {frameTopLeft, 76, 451, 8, 12},
        {frameTop, 92, 451, 232, 12},
        {frameTopRight, 556, 451, 4, 12},
        {frameLeft, 76, 415, 8, 24},
        {frameRight, 556, 415, 4, 24},
        {frameLeft, 76, 367, 8, 24},
        {frameRight, 556, 367, 4, 24},
        {frameLeft, 76, 319, 8, 24},
        {frameRight, 556, 319, 4, 24},
        {frameLeft, 76, 271, 8, 24},
        {frameRight, 556, 271, 4, 24},
        {frameLeft, 76, 223, 8, 24},
        {frameRight, 556, 223, 4, 24},
        {frameLeft, 76, 191, 8, 8},
        {frameRight, 556, 191, 4, 8},
        {frameBottomLeft, 76, 171, 8, 12},
        {frameBottom, 92, 171, 232, 12},
        {frameBottomRight, 556, 171, 4, 12},
        // Lower panel at (76, 132).
        {frameTopLeft, 76, 119, 8, 12},
        {frameTop, 92, 119, 232, 12},
        {frameTopRight, 556, 119, 4, 12},
        {frameLeft, 76, 83, 8, 24},
        {frameRight, 556, 83, 4, 24},
        {frameLeft, 76, 43, 8, 16},
        {frameRight, 556, 43, 4, 16},
        {frameBottomLeft, 76, 15, 8, 12},
        {frameBottom, 92, 15, 232, 12},
        {frameBottomRight, 556, 15, 4, 12},
    };
    clearScreen();
    for (const Piece& p : pieces) {
        EXPECT_EQ(p.image.width(), p.width);
        drawImage(p.x, p.y, p.image, p.height);
    }
    usePlainGl();
    glColor3ub(25, 33, 66);
    glRecti(86, 168, 556, 454);
    glRecti(86, 20, 556, 122);
    drawImage(98, 437, armsBanner);
    drawImage(98, 335, itemBanner);
    EXPECT_PIXELS(drawn, capture(0, 0, 640, 480));

    // Between the corners every side column keeps the 8-row teeth pattern.
    clearScreen();
    drawUpperPanel(!uiState.chooserOpen);
    drawLowerPanel();
    EXPECT_TRUE(sideTeethRepeat(183, 439)) << "upper panel";
    EXPECT_TRUE(sideTeethRepeat(27, 107)) << "lower panel";
}

TEST_F(Screen, BannersHideWhileAChooserIsOpen) {
    startEditorOn(fixtures::demoProfile());
    const auto bannerArea = [](int y) { return capture(98, y - 8, 128, 16); };
    clearScreen();
    drawUpperPanel(!uiState.chooserOpen);
    const Region arms = bannerArea(437), item = bannerArea(335);
    EXPECT_TRUE(anyPixelDiffers(98, 429, 226, 445, PanelBlue)) << "(100, 440) lies in the ARMS banner";
    EXPECT_TRUE(anyPixelDiffers(98, 327, 226, 343, PanelBlue)) << "(100, 330) lies in the ITEM banner";
    EXPECT_PIXELS(arms, picture({98, 429, 128, 16}, PanelBlue, [] { drawImage(98, 437, armsBanner); }));
    EXPECT_PIXELS(item, picture({98, 327, 128, 16}, PanelBlue, [] { drawImage(98, 335, itemBanner); }));

    uiState.chooserOpen = 1;
    clearScreen();
    drawUpperPanel(!uiState.chooserOpen);
    EXPECT_FALSE(anyPixelDiffers(98, 429, 226, 445, PanelBlue));
    EXPECT_FALSE(anyPixelDiffers(98, 327, 226, 343, PanelBlue));
}

bool tileShowsIcon(int slot) { return pixelAt(102 + 80 * slot, 426) == IconEdge; }
bool tileIsBlank(int slot) { return !anyPixelDiffers(96 + 80 * slot, 349, 176 + 80 * slot, 429, PanelBlue); }

TEST_F(Screen, WeaponRowDrawsTheFilledRunAndTheFirstEmptySlot) {
    struct Case {
        const char* name;
        std::initializer_list<WeaponRecord> weapons;
        int count;
        std::string tiles;  // per slot: I icon, N "NO WEAPON", - nothing
    };
    const Case cases[] = {
        {"three filled", {{2, 1, 0, 0, 0}, {5, 1, 0, 5, 10}, {3, 1, 0, 0, 0}}, 3, "IIIN-"},
        {"gap at slot 1", {{2, 1, 0, 0, 0}, {0, 0, 0, 0, 0}, {3, 1, 0, 0, 0}}, 1, "IN---"},
        {"all five",
         {{2, 1, 0, 0, 0}, {5, 1, 0, 5, 10}, {3, 1, 0, 0, 0}, {1, 1, 0, 0, 0}, {13, 1, 0, 0, 0}},
         5,
         "IIIII"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(profileWith(c.weapons, 0));
        uiState.selectedWeaponSlot = 4;  // keep the frame and corner icon out of the way
        drawWeaponPass(uiState);
        EXPECT_EQ(uiState.weaponSlotCount, c.count);
        for (int slot = 0; slot < WeaponSlotCount; ++slot) {
            SCOPED_TRACE(slot);
            EXPECT_EQ(tileShowsIcon(slot), c.tiles[slot] == 'I');
            EXPECT_EQ(tileIsBlank(slot), c.tiles[slot] == '-');
        }
        const std::size_t empty = c.tiles.find('N');
        if (empty != std::string::npos) {
            const int x = 98 + 80 * static_cast<int>(empty);
            const Region words = capture(x - 2, 349, 80, 80);
            EXPECT_PIXELS(words, picture({x - 2, 349, 80, 80}, PanelBlue,
                                         [&] { reference::smallText("NO WEAPON", x + 10, 387); }))
                << "the words alone, at (x + 10, y - 24)";
        }
    }
}

TEST_F(Screen, WeaponNumeralsAndDashesStandAtTheirColumns) {
    // Slot 0 (x 98) has infinite ammunition; slot 1 (x 178) current 5 of 100.
    start(profileWith({{2, 1, 0, 0, 0}, {5, 2, 0, 5, 100}}, 0));
    uiState.selectedWeaponSlot = 4;  // unselected tiles draw plainly
    drawWeaponPass(uiState);
    const Region currentAmmo = capture(224, 365, 16, 16);
    const Region maximumAmmo = capture(192, 349, 48, 16);
    const Region dashes = capture(128, 349, 32, 32);
    const Region level = capture(224, 381, 16, 16);

    const auto digit = [](int x, int y, int value) { drawImage(x, y, slotDigit(value)); };
    EXPECT_PIXELS(level, picture({224, 381, 16, 16}, PanelBlue, [&] { digit(224, 389, 2); })) << "level at x + 46";
    EXPECT_PIXELS(currentAmmo, picture({224, 365, 16, 16}, PanelBlue, [&] { digit(224, 373, 5); })) << "at x + 46";
    EXPECT_PIXELS(maximumAmmo, picture({192, 349, 48, 16}, PanelBlue,
                                       [&] {
                                           digit(192, 357, 1);
                                           digit(208, 357, 0);
                                           digit(224, 357, 0);
                                       }))
        << "from x + 14";
    EXPECT_PIXELS(dashes, picture({128, 349, 32, 32}, PanelBlue,
                                  [] {
                                      for (int y : {373, 357})
                                          for (int x : {128, 144}) drawImage(x, y, dashImage);
                                  }))
        << "four dashes for infinite ammunition";
}

TEST_F(Screen, ExperienceBarShowsTheFillOrMax) {
    struct Case {
        const char* name;
        WeaponRecord weapon;
        int fillEnd;  // first x past the orange fill, 0 for MAX
    };
    const Case cases[] = {
        {"exp 15 of 30", {1, 1, 15, 0, 0}, 39},
        {"exp 0", {1, 1, 0, 0, 0}, -1},
        {"level 3 at its threshold", {1, 3, 20, 0, 0}, 0},
        {"Spur's threshold of 0", {13, 1, 0, 0, 0}, 0},
        {"level 0 of an empty-like slot uses level 1", {1, 0, 15, 0, 0}, 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(profileWith({c.weapon}, 0));
        drawWeaponPass(uiState);
        const Region bar = capture(0, 381, 80, 16);
        if (c.fillEnd == 0) {
            clearScreen();
            drawImage(0, 389, expBarMax);
            EXPECT_PIXELS(capture(0, 381, 80, 16), bar);
        } else if (c.fillEnd < 0) {
            clearScreen();
            drawImage(0, 389, expBarEmpty);
            EXPECT_PIXELS(capture(0, 381, 80, 16), bar);
        } else {
            EXPECT_EQ(pixelAt(c.fillEnd - 1, 389), ExpFill);
            EXPECT_NE(pixelAt(c.fillEnd, 389), ExpFill) << "the fill ends at x 78 f";
            EXPECT_EQ(pixelAt(0, 385), ExpFill) << "the fill runs from y 385";
            EXPECT_EQ(pixelAt(0, 392), ExpFill) << "the fill runs up to y 393";
            EXPECT_NE(pixelAt(0, 384), ExpFill);
            EXPECT_NE(pixelAt(0, 393), ExpFill);
        }
    }
}

TEST_F(Screen, SelectionFrameShowsOnlyWithTheFocusOnTheWeapons) {
    const auto frameEdge = [] { return pixelAt(96, 388); };  // the frame's left border
    start(profileWith({{2, 1, 0, 0, 0}}, 0));
    uiState.fastBlink = 1;
    drawWeaponPass(uiState);
    EXPECT_EQ(frameEdge(), BrightBorder);
    EXPECT_TRUE(anyPixelDiffers(98, 80, 300, 110, PanelBlue)) << "the description is shown";

    start(profileWith({{2, 1, 0, 0, 0}}, 0));
    drawWeaponPass(uiState);
    EXPECT_EQ(frameEdge(), DimBorder) << "it flickers with the fast flag";

    start(profileWith({{2, 1, 0, 0, 0}}, 0));
    uiState.focus = FocusItems;
    uiState.fastBlink = 1;
    drawWeaponPass(uiState);
    EXPECT_EQ(frameEdge(), PanelBlue);
    EXPECT_EQ(pixelAt(4, 426), IconEdge) << "the corner icon is still drawn";
    EXPECT_FALSE(anyPixelDiffers(98, 80, 500, 110, PanelBlue)) << "no description";
    EXPECT_EQ(pixelAt(28, 397), Background) << "the corner icon's bottom edge is cut clean";
    EXPECT_EQ(pixelAt(31, 425), Background) << "the corner icon's right edge is cut clean";
}

// On the selected tile the blank cells cover the frame's black openings
// where a short numeral leaves its places empty, so they show panel blue.
TEST_F(Screen, SelectedTileBlanksTheNumeralPlacesAShortNumberLeaves) {
    struct Case {
        const char* name;
        int currentAmmo, maximumAmmo;
        bool firstCell, secondCell, maximumCell;  // (x, y - 38), (x + 14, y - 38), (x + 14, y - 54)
    };
    const Case cases[] = {
        {"5 of 50", 5, 50, true, true, true},
        {"42 of 100", 42, 100, true, true, false},
        {"250 of 999", 250, 999, true, false, false},
        {"1000 of 9999", 1000, 9999, false, false, false},
    };
    // Slot 0's tile at (98, 411); each cell is 16 pixels square, the lowest
    // two rows of the last one left out, where the frame's border runs.
    const auto blank = [](int x, int y, int height) { return !anyPixelDiffers(x, y, x + 16, y + height, PanelBlue); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(profileWith({{2, 1, 0, c.currentAmmo, c.maximumAmmo}}, 0));
        drawWeaponPass(uiState);  // selected, focus on the weapons, the dim frame
        EXPECT_EQ(blank(98, 365, 16), c.firstCell);
        EXPECT_EQ(blank(112, 365, 16), c.secondCell);
        EXPECT_EQ(blank(112, 351, 14), c.maximumCell);
    }
}

// Every numeral of the weapon row at every width it can take, in every slot
// and with the selection on each slot, against the row as it is meant to be
// drawn: digits, dashes, blank cells, slash, "Lv", frames, the corner icon
// and the experience bar with its fill or MAX, pixel for pixel.
TEST_F(Screen, WeaponRowMatchesTheReferenceAtEveryWidthInEverySlot) {
    struct Slot {
        int type, level, exp, currentAmmo, maximumAmmo;
    };
    // Each line fills the five slots of one row; in the last, slot 4 stands
    // after an empty slot and is not drawn. Polar Star (2) needs 10,
    // 20 and 10 experience at levels 1 to 3, Spur (13) none: always MAX.
    // Levels and ammunition as loaded may exceed what typing allows: a level
    // is a byte, ammunition a 16-bit word.
    const Slot rows[][5] = {
        {{2, 1, 5, 0, 0}, {2, 2, 5, 9, 9}, {2, 3, 5, 10, 10}, {2, 9, 0, 99, 99}, {2, 10, 0, 100, 100}},
        {{2, 99, 0, 101, 101},
         {2, 100, 0, 999, 999},
         {2, 255, 0, 1000, 1000},
         {2, 3, 10, 9999, 9999},
         {2, 1, 0, 65535, 65535}},
        {{2, 1, 0, 1000, 0}, {2, 2, 19, 100, 0}, {2, 3, 0, 99, 1000}, {2, 1, 9, 9, 65535}, {2, 2, 0, 1, 1}},
        {{13, 1, 0, 5, 50}, {13, 2, 0, 0, 0}, {13, 3, 0, 42, 100}, {0, 0, 0, 0, 0}, {2, 1, 0, 7, 7}},
    };
    const auto iconOf = [](int type) { return type == 2 ? weaponIcon(1) : type == 13 ? weaponIcon(9) : noWeaponIcon; };
    const auto share = [](const Slot& slot) {
        const int polarStar[] = {10, 20, 10};
        if (slot.type != 2) return 1.0f;
        // Levels outside 1 to 3 use the nearest level's threshold.
        const int threshold = polarStar[slot.level < 1 ? 0 : slot.level > 3 ? 2 : slot.level - 1];
        return static_cast<float>(slot.exp) / static_cast<float>(threshold);
    };
    // Over panel blue the logic operation shows only where a picture meets
    // a frame; over a ground of other bits it shows on every pixel, so the
    // state each step leaves for the next is seen too.
    constexpr Rgb Speckled{66, 132, 129};
    struct Look {
        const char* name;
        int focus;
        uint8_t fastBlink;
        bool menuOpen;
        Rgb ground;
    };
    const Look looks[] = {
        {"focus on the weapons, bright frame", FocusWeapons, 1, false, PanelBlue},
        {"focus on the weapons, dim frame", FocusWeapons, 0, false, PanelBlue},
        {"focus on the items: no frame, the numerals ORed onto the panel", FocusItems, 1, false, PanelBlue},
        {"menu open: steady bright frame", FocusHealth, 0, true, PanelBlue},
        {"focus on the weapons, over another ground", FocusWeapons, 1, false, Speckled},
        {"focus on the items, over another ground", FocusItems, 0, false, Speckled},
    };
    constexpr Area Row{0, 132, 640, 348};  // everything above the lower panel
    for (const auto& row : rows) {
        fixtures::Bytes profile = profileWith({}, 0);
        for (int i = 0; i < WeaponSlotCount; ++i)
            fixtures::putWeapon(profile.data(), i,
                                {row[i].type, row[i].level, row[i].exp, row[i].currentAmmo, row[i].maximumAmmo});
        startEditorOn(profile);
        reference::WeaponTile tiles[WeaponSlotCount];
        for (int i = 0; i < WeaponSlotCount; ++i)
            tiles[i] = {row[i].type, iconOf(row[i].type), row[i].level, row[i].currentAmmo, row[i].maximumAmmo};
        for (int selected = 0; selected < WeaponSlotCount; ++selected) {
            if (selected > 0 && row[selected - 1].type == 0) break;  // past the first empty slot
            for (const Look& look : looks) {
                SCOPED_TRACE(testing::Message() << "slots from " << row[0].currentAmmo << "/" << row[0].maximumAmmo
                                                << ", slot " << selected << " selected, " << look.name);
                uiState.selectedWeaponSlot = selected;
                uiState.focus = look.focus;
                uiState.fastBlink = look.fastBlink;
                weaponSlots[selected].menuChoice = look.menuOpen ? MenuChangeWeapon : MenuClosed;
                fillScreen(look.ground);
                drawWeaponPass(uiState);
                weaponSlots[selected].menuChoice = MenuClosed;
                const Region drawn = capture(Row.x, Row.y, Row.width, Row.height);
                EXPECT_PIXELS(drawn, picture(Row, look.ground, [&] {
                                  reference::weaponRow(
                                      tiles, {selected, look.focus == FocusWeapons, look.fastBlink == 1, look.menuOpen,
                                              share(row[selected])});
                              }));
            }
        }
    }
}

// Item tile anchors: six columns 64 apart from x 96, four rows 32 apart
// down from y 311.
int itemX(int slot) { return 96 + 64 * (slot % 6); }
int itemY(int slot) { return 311 - 32 * (slot / 6); }

TEST_F(Screen, ItemGridDrawsIconsAtTheirAnchorsAndTheCursor) {
    start(profileWith({}, 24));
    uiState.focus = FocusItems;
    uiState.fastBlink = 1;
    uiState.selectedItemSlot = 7;
    fillScreen(PanelBlue);
    drawItemPass(uiState);
    EXPECT_EQ(uiState.itemSlotCount, 24);
    // The whole block from x 96 to 480 and y 199 to 327, with a margin.
    const Region grid = capture(90, 190, 400, 145);
    EXPECT_PIXELS(grid, picture({90, 190, 400, 145}, PanelBlue, [] {
                      for (int slot = 0; slot < ItemSlotCount; ++slot) {
                          const int x = itemX(slot), y = itemY(slot);
                          if (slot == 7) {
                              drawImage(x, y, itemCursorBright);
                              glLogicOp(GL_OR);
                              glEnable(GL_COLOR_LOGIC_OP);
                          }
                          drawImage(x, y, ItemTypeTable[slot + 1].icon);
                          glDisable(GL_COLOR_LOGIC_OP);
                      }
                  }));
}

// The cursors' colours as their looks are given: a one-pixel border, light
// blue when lit and dark blue otherwise, around a black inside (a slot with an
// item, the chooser) or a panel-blue one (an empty slot).
TEST_F(Screen, ItemCursorsShowTheirBorderColours) {
    // What shows where a cursor pixel is ORed over a picture's panel-blue ground.
    const auto ored = [](Rgb colour) {
        return Rgb{colour.red | PanelBlue.red, colour.green | PanelBlue.green, colour.blue | PanelBlue.blue};
    };
    enum Kind { FilledSlot, EmptySlot, ChooserCell };
    struct Case {
        const char* name;
        Kind kind;
        int focus, fastBlink;
        Rgb border;
    };
    const Case cases[] = {
        {"a filled slot, lit", FilledSlot, FocusItems, 1, ored(BrightBorder)},
        {"a filled slot between blinks", FilledSlot, FocusItems, 0, ored(DimBorder)},
        {"a filled slot, focus elsewhere", FilledSlot, FocusWeapons, 1, ored(DimBorder)},
        {"the empty slot, lit", EmptySlot, FocusItems, 1, BrightBorder},
        {"the empty slot between blinks", EmptySlot, FocusItems, 0, DimBorder},
        {"the empty slot, focus elsewhere", EmptySlot, FocusWeapons, 1, DimBorder},
        {"the chooser, lit whatever the focus", ChooserCell, FocusWeapons, 1, ored(BrightBorder)},
        {"the chooser between blinks", ChooserCell, FocusItems, 0, ored(DimBorder)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(profileWith({}, 6));
        uiState.focus = c.focus;
        uiState.fastBlink = static_cast<uint8_t>(c.fastBlink);
        // The cursor's tile or cell anchor (x, y): its left border runs
        // through (x, y + 1), its inside through (x + 20, y + 10).
        int x = 0, y = 0;
        if (c.kind == ChooserCell) {
            uiState.selectedItemSlot = 2;
            itemSlots[2].choosing = 1;
            itemSlots[2].type = 9;  // row 1, column 3 of the chooser
            itemSlots[2].drawChooser(uiState);
            x = 288, y = 376;
        } else {
            uiState.selectedItemSlot = c.kind == FilledSlot ? 2 : 6;
            drawItemPass(uiState);
            x = c.kind == FilledSlot ? 224 : 96;
            y = c.kind == FilledSlot ? 311 : 279;
            EXPECT_EQ(pixelAt(160, 312), PanelBlue) << "no cursor on other tiles";
        }
        EXPECT_EQ(pixelAt(x, y + 1), c.border);
        if (c.kind == EmptySlot) {
            EXPECT_EQ(pixelAt(x + 20, y + 10), PanelBlue) << "panel blue inside";
        }
    }
}

TEST_F(Screen, ItemPassCountsTheFilledRunAndDrawsOneEmptySlot) {
    const auto tileIsBlank = [](int slot) {
        return !anyPixelDiffers(itemX(slot), itemY(slot) - 16, itemX(slot) + 64, itemY(slot) + 16, PanelBlue);
    };
    uiState.selectedItemSlot = 0;
    start(profileWith({}, 0));
    drawItemPass(uiState);
    EXPECT_EQ(uiState.itemSlotCount, 0) << "no items";
    EXPECT_FALSE(tileIsBlank(0)) << "slot 0 says NO ITEM";
    EXPECT_TRUE(tileIsBlank(1));

    // A gap inside the run hides the slots after it, whose bytes stay.
    fixtures::Bytes profile = profileWith({}, 10);
    profile[ItemSlotFieldMap[4]] = 0;
    start(profile);
    drawItemPass(uiState);
    EXPECT_EQ(uiState.itemSlotCount, 4);
    EXPECT_FALSE(tileIsBlank(4));
    EXPECT_TRUE(tileIsBlank(5)) << "slot 5 holds an item but is not drawn";
    EXPECT_EQ(ProfileImage[ItemSlotFieldMap[5]], 6);

    // Giving the gap a type brings the rest back.
    uiState.selectedItemSlot = 4;
    itemSlots[4].enter(4);
    itemSlots[4].chooserRight();
    itemSlots[4].enter(4);
    fillScreen(PanelBlue);
    drawItemPass(uiState);
    EXPECT_EQ(uiState.itemSlotCount, 10);
    EXPECT_FALSE(tileIsBlank(10)) << "the new first empty slot";
    EXPECT_TRUE(tileIsBlank(11));
}

TEST_F(Screen, EmptyTileSaysNoItem) {
    start(profileWith({}, 3));
    uiState.selectedItemSlot = 0;
    drawItemPass(uiState);
    EXPECT_EQ(uiState.itemSlotCount, 3);
    const Region empty = capture(288, 295, 64, 32);
    EXPECT_PIXELS(empty, picture({288, 295, 64, 32}, PanelBlue, [] { reference::smallText("NO ITEM", 298, 306); }));
    EXPECT_FALSE(anyPixelDiffers(352, 295, 480, 327, PanelBlue)) << "nothing after the first empty slot";
}

// The health numeral in the cells it is meant to fill, from its looks alone:
// white digits, one 16-pixel cell each from x on the row y 445 to 461, nothing
// white after them, and left of x the empty dark red cell when it is on the
// screen.
testing::AssertionResult healthNumberAt(int x, int digits) {
    for (int p = 0; p < digits; ++p)
        if (countPixels(x + 16 * p, 445, x + 16 * p + 16, 461, White) == 0)
            return testing::AssertionFailure() << "no digit in the cell at x " << x + 16 * p;
    if (countPixels(x + 16 * digits, 445, x + 16 * digits + 16, 461, White) != 0)
        return testing::AssertionFailure() << "a digit after the number, at x " << x + 16 * digits;
    if (x >= 16 && anyPixelDiffers(x - 16, 445, x, 461, DarkRed))
        return testing::AssertionFailure() << "the cell left of x " << x << " is not the empty dark red one";
    return testing::AssertionSuccess();
}

TEST_F(Screen, HealthBarFillNumberAndHighlight) {
    struct Case {
        const char* name;
        int current, maximum;
        int fillEnd;  // first x past the red fill
        int numberX;
    };
    const Case cases[] = {
        {"half", 25, 50, 39, 14},
        {"both zero: no fill", 0, 0, 0, 30},
        {"over the maximum: full", 70, 50, 78, 14},
        {"maximum zero: full", 7, 0, 78, 30},
        {"9: one digit", 9, 18, 39, 30},
        {"10: two digits", 10, 20, 39, 14},
        {"99: two digits", 99, 198, 39, 14},
        {"100: three digits", 100, 200, 39, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startEditorOn(fixtures::demoProfile());
        healthEditor.current = c.current;
        healthEditor.maximum = c.maximum;
        clearScreen();
        healthEditor.drawBar(0);
        EXPECT_EQ(glIsEnabled(GL_COLOR_LOGIC_OP), GL_FALSE);
        if (c.fillEnd > 0) {
            EXPECT_TRUE(near(pixelAt(c.fillEnd - 1, 437), HeartRed));
            EXPECT_TRUE(near(pixelAt(0, 433), HeartRed)) << "the fill runs from y 433";
            EXPECT_TRUE(near(pixelAt(0, 440), HeartRed)) << "the fill runs up to y 441";
            EXPECT_FALSE(near(pixelAt(0, 432), HeartRed));
            EXPECT_FALSE(near(pixelAt(0, 441), HeartRed));
        }
        EXPECT_FALSE(near(pixelAt(c.fillEnd, 437), HeartRed)) << "the fill ends at x 78 f";
        if (c.fillEnd < 78) {
            EXPECT_EQ(pixelAt(c.fillEnd + 1, 437), DarkRed);
        }
        EXPECT_TRUE(healthNumberAt(c.numberX, static_cast<int>(std::to_string(c.current).size())));
    }

    startEditorOn(fixtures::demoProfile());
    clearScreen();
    healthEditor.drawBar(0);
    const Region plain = capture(0, 429, 80, 32);
    clearScreen();
    healthEditor.drawBar(1);
    const Region highlighted = capture(0, 429, 80, 32);
    EXPECT_FALSE(highlighted == plain) << "the highlight is drawn with XOR";
    EXPECT_EQ(glIsEnabled(GL_COLOR_LOGIC_OP), GL_FALSE);

    healthEditor.step = 1;  // the form is open: the highlight's look, steady
    clearScreen();
    healthEditor.drawBar(0);
    EXPECT_PIXELS(capture(0, 429, 80, 32), highlighted);
    EXPECT_EQ(glIsEnabled(GL_COLOR_LOGIC_OP), GL_FALSE);
    healthEditor.step = 0;
}

// The health numeral at every width, with its blank cells, and the heart,
// bar and fill, plain, flashing and with the form open, pixel for pixel.
TEST_F(Screen, HealthBarMatchesTheReferenceAtEveryWidth) {
    // A loaded value may be any 16-bit word; typing stops at 32767.
    const int widths[] = {0, 1, 9, 10, 99, 100, 101, 999, 1000, 9999, 10000, 32767, 65535};
    struct Look {
        const char* name;
        uint8_t highlight;
        int step;
    };
    const Look looks[] = {{"plain", 0, 0}, {"flashing", 1, 0}, {"form open", 0, 2}};
    constexpr Area Corner{0, 400, 160, 80};
    startEditorOn(fixtures::demoProfile());
    for (int current : widths)
        for (int maximum : {0, 50, 65535})
            for (const Look& look : looks) {
                SCOPED_TRACE(testing::Message() << current << " of " << maximum << ", " << look.name);
                healthEditor.current = current;
                healthEditor.maximum = maximum;
                healthEditor.step = look.step;
                clearScreen();
                healthEditor.drawBar(look.highlight);
                const Region drawn = capture(Corner.x, Corner.y, Corner.width, Corner.height);
                EXPECT_PIXELS(drawn, picture(Corner, Background, [&] {
                                  reference::healthBar(current, maximum, look.highlight || look.step != 0);
                              }));
            }
    healthEditor = HealthEditor{};
}

// While a chooser is open the frame draws no weapon row and no item grid:
// the selected weapon's corner icon, drawn by the weapon pass, is not there.
TEST_F(Screen, FrameSkipsTheSlotPassesWhileAChooserIsOpen) {
    struct Case {
        const char* name;
        bool weaponChooser, itemChooser;
        bool cornerIcon;
    };
    const Case cases[] = {
        {"nothing open", false, false, true},
        {"the weapon chooser", true, false, false},
        {"the item chooser", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startEditorOn(fixtures::demoProfile());
        if (c.weaponChooser) {
            weaponSlots[0].menuChoice = MenuChangeWeapon;
            weaponSlots[0].editStep = StepChooser;
        }
        itemSlots[0].choosing = c.itemChooser ? 1 : 0;
        uiState.chooserOpen = c.weaponChooser || c.itemChooser ? 1 : 0;
        clearScreen();
        drawFrame();
        EXPECT_EQ(pixelAt(4, 426) == IconEdge, c.cornerIcon);
        EXPECT_EQ(anyPixelDiffers(0, 381, 76, 397, Background), c.cornerIcon)
            << "the experience bar, left of the panel";
    }
}

}  // namespace
