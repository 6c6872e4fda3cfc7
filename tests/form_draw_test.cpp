// The forms and labels drawn in a real window and read back: the quit
// prompt, the About and EXIT labels, the weapon menu, chooser and stats
// form, the health form, the item tile with its description, and the item
// chooser. Every expected picture is put together from the places, colours
// and texts the editor is meant to use, with plain GLUT calls for the words.
#include "app/frame.h"
#include "editors/health_editor.h"
#include "editors/item_slot.h"
#include "editors/item_types.h"
#include "editors/quit_prompt.h"
#include "editors/ui_state.h"
#include "editors/weapon_slot.h"
#include "render/image_catalogue.h"
#include "render/primitives.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/reference_drawing.h"
#include "tools/temp_game_dir.h"

#include <GL/glut.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using reference::Area;
using reference::Grey;
using reference::largeTexts;
using reference::orImage;
using reference::picture;
using reference::Shade;
using reference::smallText;
using reference::White;

// Screen areas compared whole, so that nothing stray goes unnoticed.
constexpr Area WholeScreen{0, 0, 640, 480};
// Areas use the capture's coordinates, with y growing upward: titles stand at y 434 and the OK
// button at 26. BelowUpperPanel covers rows 0 to 131 and AboveLowerPanel rows 132 to 479, since
// 132 + 348 = 480, so together the two split the screen with no gap.
constexpr Area BelowUpperPanel{0, 0, 640, 132};  // the lower panel, "About" and "EXIT"
constexpr Area AboveLowerPanel{0, 132, 640, 348};
// Columns 0 to 75, which is enough for "About" and "EXIT" at x 10 without reaching the lower
// panel, whose inside starts at x 86.
constexpr Area Labels{0, 0, 76, 132};               // left of the lower panel
// Columns 86 to 555 and rows 20 to 121 hold every text the panel shows, such as the lines at x 98
// and y 95 or 23, while leaving the orange border out of the comparison.
constexpr Area LowerPanelInside{86, 20, 470, 102};  // inside the lower panel's orange line

// Turns an Area into a capture, so that each test reads back exactly the rectangle its expected
// picture is built for.
Region grab(const Area& a) { return capture(a.x, a.y, a.width, a.height); }

// Each test gets a fresh test window and an editor started on the demo profile. dir_ is a member,
// so it is built before SetUp runs and is already in place when startEditorOn loads.
class Forms : public testing::Test {
protected:
    void SetUp() override {
        openTestWindow();
        startEditorOn(fixtures::demoProfile());
    }

    TempGameDir dir_;
};

// The prompt's title is always White, and only the button at the chosen index is lit. The whole
// screen is compared, so any stray drawing outside the four texts fails the test.
TEST_F(Forms, QuitPromptAsksAndLightsTheSelectedChoice) {
    struct Case {
        int choice;
        Shade save, dontSave, cancel;
    };
    // Choices 1, 2 and 3 light Save, Don't Save and Cancel in that order.
    const Case cases[] = {{1, White, Grey, Grey}, {2, Grey, White, Grey}, {3, Grey, Grey, White}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        // Each case overwrites the choice before drawing, so the cases don't depend on one
        // another.
        quitPrompt.choice = c.choice;
        // Filling with PanelBlue first matches the background the expected picture starts from, so
        // only the prompt's own texts can make a difference.
        fillScreen(PanelBlue);
        quitPrompt.draw();
        const Region drawn = grab(WholeScreen);
        EXPECT_PIXELS(drawn, picture(WholeScreen, PanelBlue, [&] {
                          largeTexts({{"Save Changes Before Quitting?", 98, 95, White},
                                      {"Save", 98, 40, c.save},
                                      {"Don't Save", 225, 40, c.dontSave},
                                      {"Cancel", 400, 40, c.cancel}});
                      }));
    }
}

// A label is White only when it has the focus and the fast blink is on. EXIT is the exception: it
// also stays White while the quit prompt is open, but only while EXIT has the focus, as the last
// two cases show.
TEST_F(Forms, AboutAndExitFollowTheFocusTheBlinkAndThePrompt) {
    struct Case {
        const char* name;
        int focus;
        uint8_t fastBlink;
        int promptChoice;
        Shade about, exit;
    };
    const Case cases[] = {
        {"focus elsewhere", FocusHealth, 1, 0, Grey, Grey},
        {"about, blink on", FocusAbout, 1, 0, White, Grey},
        {"about, blink off", FocusAbout, 0, 0, Grey, Grey},
        {"exit, blink on", FocusExit, 1, 0, Grey, White},
        {"exit, blink off", FocusExit, 0, 0, Grey, Grey},
        {"exit with the prompt open, blink off", FocusExit, 0, ChoiceSave, Grey, White},
        {"prompt open, focus elsewhere", FocusHealth, 0, ChoiceSave, Grey, Grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restarting the editor for each case clears whatever the previous case's frame left in
        // the editor's state.
        startEditorOn(fixtures::demoProfile());
        uiState.focus = c.focus;
        uiState.fastBlink = c.fastBlink;
        quitPrompt.choice = c.promptChoice;
        // The labels' expected picture starts from Background, so the screen is cleared to it
        // rather than filled with PanelBlue.
        clearScreen();
        // Mesa's software renderer keeps the back buffer through the swap
        // that ends the frame, so the frame can be read back afterwards.
        drawFrame();
        // Only the labels and the panel's inside are compared. The upper panel and the orange
        // border are outside both areas.
        const Region labels = grab(Labels);
        const Region panel = grab(LowerPanelInside);

        EXPECT_PIXELS(labels, picture(Labels, Background, [&] {
                          largeTexts({{"About", 10, 62, c.about}, {"EXIT", 10, 30, c.exit}});
                      }));
        EXPECT_PIXELS(panel, picture(LowerPanelInside, PanelBlue, [&] {
                          // No case has both the About focus and an open prompt, so these two text
                          // blocks are never expected together.
                          if (c.focus == FocusAbout)
                              largeTexts({{"Vellomar 1.22", 98, 95, White},
                                          {"by Brannock", 98, 71, White},
                                          {"Coded in C++ using the OpenGL, GLUT", 98, 47, White},
                                          {"and SDL libraries.", 98, 23, White}});
                          // Every case with the prompt open uses ChoiceSave, so Save is the lit
                          // button.
                          if (c.promptChoice != 0)
                              largeTexts({{"Save Changes Before Quitting?", 98, 95, White},
                                          {"Save", 98, 40, White},
                                          {"Don't Save", 225, 40, Grey},
                                          {"Cancel", 400, 40, Grey}});
                      }));
    }
}

// While the edit step is StepMenu, the entry at menuChoice is White and the rest are Grey. Once
// the step is StepChooser, all three entries go Grey even though menuChoice still names Change
// Weapon.
TEST_F(Forms, WeaponMenuLightsTheHighlightedEntryUntilTheChooserOpens) {
    struct Case {
        int menuChoice, editStep;
        Shade changeWeapon, changeStats, ok;
    };
    const Case cases[] = {
        {MenuChangeWeapon, StepMenu, White, Grey, Grey},
        {MenuChangeStats, StepMenu, Grey, White, Grey},
        {MenuOk, StepMenu, Grey, Grey, White},
        {MenuChangeWeapon, StepChooser, Grey, Grey, Grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.menuChoice << ", step " << c.editStep);
        // Only slot 0 is used; the menu's look here does not depend on which slot is selected.
        WeaponSlot& slot = weaponSlots[0];
        slot.menuChoice = c.menuChoice;
        slot.editStep = c.editStep;
        fillScreen(PanelBlue);
        slot.drawEditForm(uiState);
        // The chooser itself draws above the lower panel, so the lower area alone shows what the
        // menu does.
        const Region drawn = grab(BelowUpperPanel);
        EXPECT_PIXELS(drawn, picture(BelowUpperPanel, PanelBlue, [&] {
                          largeTexts({{"Change Weapon", 90, 98, c.changeWeapon},
                                      {"Change Stats", 90, 74, c.changeStats},
                                      {"OK", 320, 26, c.ok}});
                      }));
    }
}

// Icons stand 32 pixels apart in two columns, with icons at x 94 and 350 and names 32 pixels to
// their right. Each name sits 6 pixels below its icon, for example an icon at y 384 with its name
// at 378. The type numbers in the list skip values while the icon frames run 0 to 9 without gaps.
TEST_F(Forms, WeaponChooserListsTheTypesWithTheCurrentOneWhite) {
    // In list order: the type, its name, its frame of weaponIconSheet (-1 for
    // none) and where the icon and the name stand.
    struct Entry {
        int type;
        const char* name;
        int iconFrame;
        int iconX, iconY, nameX, nameY;
    };
    const Entry entries[] = {
        {0, "No Weapon", -1, 0, 0, 126, 410},         {1, "Snake", 0, 94, 384, 126, 378},
        {2, "Polar Star", 1, 94, 352, 126, 346},      {3, "Fireball", 2, 94, 320, 126, 314},
        {4, "Machine Gun", 3, 94, 288, 126, 282},     {5, "Missile Launcher", 4, 94, 256, 126, 250},
        {7, "Bubbler", 5, 94, 224, 126, 218},         {9, "Blade", 6, 94, 192, 126, 186},
        {10, "Super Missile", 7, 350, 416, 382, 410}, {12, "Nemesis", 8, 350, 384, 382, 378},
        {13, "Spur", 9, 350, 352, 382, 346},
    };
    struct Case {
        int slot, type;
        const char* title;
    };
    const Case cases[] = {
        {0, 0, "-- Weapon Slot 1 --"},
        {2, 5, "-- Weapon Slot 3 --"},
        {4, 12, "-- Weapon Slot 5 --"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The title's number is the selected slot plus one, so slot 2 shows "Weapon Slot 3".
        uiState.selectedWeaponSlot = c.slot;
        WeaponSlot& slot = weaponSlots[c.slot];
        slot.menuChoice = MenuChangeWeapon;
        slot.editStep = StepChooser;
        // The slot's current type picks which name is drawn White; every other name is Grey.
        slot.type = c.type;
        fillScreen(PanelBlue);
        slot.drawEditForm(uiState);
        // Only the area above the lower panel is compared, which is where the title and the list
        // are drawn.
        const Region drawn = grab(AboveLowerPanel);
        EXPECT_PIXELS(drawn, picture(AboveLowerPanel, PanelBlue, [&] {
                          largeTexts({{c.title, 94, 434, White}});
                          for (const Entry& e : entries) {
                              // A frame of -1 draws no icon, so "No Weapon" shows as a name alone.
                              if (e.iconFrame >= 0) drawImage(e.iconX, e.iconY, weaponIcon(e.iconFrame));
                              largeTexts({{e.name, e.nameX, e.nameY, e.type == c.type ? White : Grey}});
                          }
                      }));
    }
}

// Lv and Exp share the row at y 98, Current Ammo is at 74 and Maximum Ammo at 50, with OK at x 320
// and y 26. Exactly one of these five is White at a time.
TEST_F(Forms, StatsFormShowsEachRowWithTheEditedOneWhite) {
    struct Row {
        const char* label;
        int labelX, y, valueX;
    };
    const Row rows[] = {
        {"Lv:", 200, 98, 250}, {"Exp:", 400, 98, 465}, {"Current Ammo:", 119, 74, 290}, {"Maximum Ammo:", 90, 50, 290}};
    // Index 4 lies past the four rows, so while OK is lit no row's index can match whiteRow.
    constexpr int OkRow = 4;
    struct Values {
        int level, exp, currentAmmo, maximumAmmo;
    };
    struct Caret {
        bool shown;
        int x, y;
    };
    struct Case {
        const char* name;
        int editStep;
        Values values;
        const char* shown[4];  // the value text of each row, "" for none
        int whiteRow;
        Caret caret;
    };
    // The caret stands 12 pixels per digit after the value's place. "123" at 290 puts it at 290 +
    // 36 = 326, and "42" at 465 puts it at 489. An edited 0 shows empty with the caret at the
    // value's place, while an edited maximum of 0 shows "Infinite" with no caret. A 0 in a row not
    // being edited still shows "0".
    const Case cases[] = {
        {"current ammo edited", StepCurrentAmmo, {2, 15, 123, 200}, {"2", "15", "123", "200"}, 2, {true, 326, 74}},
        {"empty current ammo field edited", StepCurrentAmmo, {1, 0, 0, 200}, {"1", "0", "", "200"}, 2, {true, 290, 74}},
        {"experience edited", StepExp, {3, 42, 5, 9999}, {"3", "42", "5", "9999"}, 1, {true, 489, 98}},
        {"infinite edited: no caret", StepMaximumAmmo, {1, 0, 0, 0}, {"1", "0", "0", "Infinite"}, 3, {false, 0, 0}},
        {"empty level field edited", StepLevel, {0, 7, 0, 0}, {"", "7", "0", "Infinite"}, 0, {true, 250, 98}},
        {"OK highlighted", StepOk, {2, 15, 123, 200}, {"2", "15", "123", "200"}, OkRow, {false, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponSlot& slot = weaponSlots[0];
        slot.menuChoice = MenuChangeStats;
        slot.editStep = c.editStep;
        slot.level = c.values.level;
        slot.exp = c.values.exp;
        slot.currentAmmo = c.values.currentAmmo;
        slot.maximumAmmo = c.values.maximumAmmo;
        // The slow blink is set on so that the caret's blink phase is the visible one in every
        // case.
        uiState.slowBlink = 1;
        fillScreen(PanelBlue);
        slot.drawEditForm(uiState);
        const Region drawn = grab(BelowUpperPanel);
        EXPECT_PIXELS(drawn, picture(BelowUpperPanel, PanelBlue, [&] {
                          if (c.caret.shown) reference::caret(c.caret.x, c.caret.y);
                          for (int r = 0; r < 4; ++r) {
                              const Shade shade = r == c.whiteRow ? White : Grey;
                              largeTexts({{rows[r].label, rows[r].labelX, rows[r].y, shade},
                                          {c.shown[r], rows[r].valueX, rows[r].y, shade}});
                          }
                          largeTexts({{"OK", 320, 26, c.whiteRow == OkRow ? White : Grey}});
                      }));
    }
}

// A value of every width in each stats row, while it is typed and while
// another row is: the digits from the row's value place, the caret 12 pixels
// a digit after them, an edited 0 shown empty (the maximum's as "Infinite",
// without a caret).
TEST_F(Forms, StatsFormShowsEveryWidthInEveryRow) {
    // Each row carries its own edit step here, so the loop below can put any row into editing.
    struct Row {
        const char* label;
        int step, labelX, y, valueX;
    };
    const Row rows[] = {{"Lv:", StepLevel, 200, 98, 250},
                        {"Exp:", StepExp, 400, 98, 465},
                        {"Current Ammo:", StepCurrentAmmo, 119, 74, 290},
                        {"Maximum Ammo:", StepMaximumAmmo, 90, 50, 290}};
    // Levels and experience are bytes as loaded, ammunition 16-bit words.
    const int widths[] = {0, 1, 9, 10, 99, 100, 101, 255, 999, 1000, 9999, 65535};
    // These values fill the rows not being edited, one value per row.
    const int others[] = {2, 15, 123, 200};
    WeaponSlot& slot = weaponSlots[4];
    uiState.selectedWeaponSlot = 4;
    uiState.slowBlink = 1;
    slot.menuChoice = MenuChangeStats;
    // Edited values 0 to 3 each type into one row. Value 4 lights OK and gives every row the swept
    // value, so even the maximum's 0 shows as "Infinite" in grey.
    for (int edited = 0; edited <= 4; ++edited)  // 4: OK, every row grey
        for (int value : widths) {
            SCOPED_TRACE(testing::Message() << "value " << value << ", row " << edited << " edited");
            int values[4];
            // For example, edited = 1 with value 99 gives {2, 99, 123, 200}.
            for (int r = 0; r < 4; ++r) values[r] = edited == 4 || r == edited ? value : others[r];
            slot.editStep = edited == 4 ? StepOk : rows[edited].step;
            slot.level = values[0];
            slot.exp = values[1];
            slot.currentAmmo = values[2];
            slot.maximumAmmo = values[3];
            fillScreen(PanelBlue);
            slot.drawEditForm(uiState);
            const Region drawn = grab(BelowUpperPanel);
            EXPECT_PIXELS(drawn, picture(BelowUpperPanel, PanelBlue, [&] {
                              for (int r = 0; r < 4; ++r) {
                                  const bool typing = r == edited;
                                  const std::string digits = std::to_string(values[r]);
                                  std::string shown = digits;
                                  // A maximum of 0 reads "Infinite" whether it is being typed or
                                  // not. Any other 0 shows empty only while it is being typed.
                                  if (values[r] == 0 && r == 3)
                                      shown = "Infinite";
                                  else if (values[r] == 0 && typing)
                                      shown = "";
                                  // The caret follows the typed digits, for example Exp at 465
                                  // with 65535 puts it at 465 + 60 = 525. A 0 puts the caret at
                                  // the value's place, and a maximum of 0 shows no caret at all.
                                  if (typing && !(values[r] == 0 && r == 3))
                                      reference::caret(
                                          rows[r].valueX + (values[r] == 0 ? 0 : 12 * static_cast<int>(digits.size())),
                                          rows[r].y);
                                  const Shade shade = typing ? White : Grey;
                                  largeTexts({{rows[r].label, rows[r].labelX, rows[r].y, shade},
                                              {shown, rows[r].valueX, rows[r].y, shade}});
                              }
                              largeTexts({{"OK", 320, 26, edited == 4 ? White : Grey}});
                          }));
        }
    // Puts slot 4's menu and the selection back to a closed menu on slot 0 once the sweep ends.
    slot.menuChoice = MenuClosed;
    slot.editStep = StepMenu;
    uiState.selectedWeaponSlot = 0;
}

// Both health fields at every width, while typed and while not.
TEST_F(Forms, HealthFormShowsEveryWidthInBothFields) {
    // Loaded values may be any 16-bit word; typing stops at five digits.
    const int widths[] = {0, 1, 9, 10, 99, 100, 101, 999, 1000, 9999, 10000, 32767, 65535};
    struct Field {
        const char* label;
        int labelX, y;
    };
    const Field fields[] = {{"Current HP:", 119, 98}, {"Maximum HP:", 90, 74}};
    uiState.slowBlink = 1;
    // Step 1 types into the current field, step 2 into the maximum and step 3 lights OK.
    for (int step = 1; step <= 3; ++step)
        for (int value : widths) {
            SCOPED_TRACE(testing::Message() << "value " << value << ", step " << step);
            // The field not being typed holds a fixed value: current 7 at step 2, maximum 40 at
            // step 1. At step 3 both fields take the swept value.
            const int values[2] = {step != 2 ? value : 7, step != 1 ? value : 40};
            healthEditor.step = step;
            healthEditor.current = values[0];
            healthEditor.maximum = values[1];
            fillScreen(PanelBlue);
            healthEditor.drawForm(uiState.slowBlink);
            const Region drawn = grab(BelowUpperPanel);
            EXPECT_PIXELS(drawn, picture(BelowUpperPanel, PanelBlue, [&] {
                              for (int f = 0; f < 2; ++f) {
                                  const bool typing = step == f + 1;
                                  const std::string digits = std::to_string(values[f]);
                                  // Both fields start at x 250. The caret stands 12 pixels per
                                  // digit after that, for example 32767 puts it at 250 + 60 = 310,
                                  // and a typed 0 leaves it at 250.
                                  if (typing)
                                      reference::caret(
                                          250 + (values[f] == 0 ? 0 : 12 * static_cast<int>(digits.size())),
                                          fields[f].y);
                                  const Shade shade = typing ? White : Grey;
                                  largeTexts({{fields[f].label, fields[f].labelX, fields[f].y, shade},
                                              {typing && values[f] == 0 ? "" : digits, 250, fields[f].y, shade}});
                              }
                              largeTexts({{"OK", 320, 26, step == 3 ? White : Grey}});
                          }));
        }
    // Resets the health editor to a default-constructed one, so the step and values set here don't
    // carry into later tests.
    healthEditor = HealthEditor{};
}

TEST_F(Forms, HealthFormShowsBothFieldsWithTheEditedOneWhite) {
    struct Case {
        const char* name;
        int step, current, maximum;
        const char* shown[2];  // the current and the maximum field, "" for none
        int whiteRow;          // 0 current, 1 maximum, 2 OK
        bool caretShown;
        int caretX, caretY;
    };
    // The caret's x is 250 plus 12 per digit: "123" gives 286, "40" gives 274, and an empty field
    // gives 250. At step 3 the current field's 0 shows as "0" because it is no longer being typed.
    const Case cases[] = {
        {"current field, empty", 1, 0, 50, {"", "50"}, 0, true, 250, 98},
        {"current field, 123", 1, 123, 50, {"123", "50"}, 0, true, 286, 98},
        {"maximum field, 40", 2, 7, 40, {"7", "40"}, 1, true, 274, 74},
        {"maximum field, empty", 2, 7, 0, {"7", ""}, 1, true, 250, 74},
        {"OK, a zero current shown", 3, 0, 60, {"0", "60"}, 2, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        healthEditor.step = c.step;
        healthEditor.current = c.current;
        healthEditor.maximum = c.maximum;
        uiState.slowBlink = 1;
        fillScreen(PanelBlue);
        healthEditor.drawForm(uiState.slowBlink);
        const Region drawn = grab(BelowUpperPanel);
        EXPECT_PIXELS(drawn, picture(BelowUpperPanel, PanelBlue, [&] {
                          if (c.caretShown) reference::caret(c.caretX, c.caretY);
                          const Shade current = c.whiteRow == 0 ? White : Grey;
                          const Shade maximum = c.whiteRow == 1 ? White : Grey;
                          largeTexts({{"Current HP:", 119, 98, current},
                                      {c.shown[0], 250, 98, current},
                                      {"Maximum HP:", 90, 74, maximum},
                                      {c.shown[1], 250, 74, maximum},
                                      {"OK", 320, 26, c.whiteRow == 2 ? White : Grey}});
                      }));
    }
    // As in the sweep above, the editor is reset to its default state afterwards.
    healthEditor = HealthEditor{};
}

TEST_F(Forms, SelectedItemTileShowsItsDescriptionOnlyWithTheFocusOnTheItems) {
    // Type 10 takes frame 17 of itemIconSheet. Each case is tried on the
    // slots at both ends of the first and last rows and on one inside; a
    // slot's anchor is (96 + 64 column, 311 - 32 row).
    struct Place {
        int slot, x, y;
    };
    // The anchors follow six columns per row. Slot 9 is column 3, row 1, giving (96 + 192, 311 -
    // 32) = (288, 279). Slot 23 is column 5, row 3, giving (416, 215).
    const Place places[] = {{0, 96, 311}, {5, 416, 311}, {9, 288, 279}, {18, 96, 215}, {23, 416, 215}};
    enum Description { NoDescription, FirstText, SecondText };
    struct Case {
        const char* name;
        int type;
        bool selected;
        int focus;
        uint8_t fastBlink, altText;
        // The cursor picture expected over the tile; nullptr when the tile is not the selected
        // one.
        const Picture* cursor;
        Description description;
    };
    const Case cases[] = {
        {"lit with the focus", 10, true, FocusItems, 1, 0, &itemCursorBright, FirstText},
        {"dim between blinks, second text", 10, true, FocusItems, 0, 1, &itemCursorDim, SecondText},
        {"focus on the weapons", 10, true, FocusWeapons, 1, 0, &itemCursorDim, NoDescription},
        {"not selected", 10, false, FocusItems, 1, 0, nullptr, NoDescription},
        {"empty, lit", 0, true, FocusItems, 1, 0, &emptyItemCursorBright, NoDescription},
        {"empty, focus elsewhere", 0, true, FocusHealth, 1, 0, &emptyItemCursorDim, NoDescription},
        {"empty, not selected", 0, false, FocusItems, 1, 0, nullptr, NoDescription},
    };
    for (const Place& place : places)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "slot " << place.slot << ", " << c.name);
            const int X = place.x, Y = place.y;
            fixtures::Bytes profile = fixtures::demoProfile();
            // The slot's type is written into the profile before startEditorOn, so it reaches the
            // slot through a load rather than by setting the slot directly.
            profile[ItemSlotFieldMap[place.slot]] = static_cast<unsigned char>(c.type);
            startEditorOn(profile);
            // For "not selected", the selection moves to the next slot and wraps around by
            // ItemSlotCount, so the index stays in range even for the last slot.
            uiState.selectedItemSlot = c.selected ? place.slot : (place.slot + 1) % ItemSlotCount;
            uiState.focus = c.focus;
            uiState.fastBlink = c.fastBlink;
            uiState.altText = c.altText;
            fillScreen(PanelBlue);
            itemSlots[place.slot].draw(place.slot, uiState);
            const Region drawn = grab(WholeScreen);
            EXPECT_PIXELS(
                drawn, picture(WholeScreen, PanelBlue, [&] {
                    // An empty tile never shows a description. Its "NO ITEM" text is drawn again
                    // after the cursor so that it stays on top of the cursor. The early return
                    // skips the icon.
                    if (c.type == 0) {
                        smallText("NO ITEM", X + 10, Y - 5);
                        if (c.cursor) {
                            drawImage(X, Y, *c.cursor);
                            smallText("NO ITEM", X + 10, Y - 5);
                        }
                        return;
                    }
                    // A description appears only when the tile is selected and the focus is on the
                    // items. altText picks the second text over the first.
                    if (c.description != NoDescription)
                        largeTexts({{fixtures::itemDescription(c.type, c.description == SecondText), 98, 95, White}});
                    if (c.cursor) {
                        // With a cursor, the cursor is drawn first and the icon is OR-ed over it.
                        // Without one, the icon is drawn plainly.
                        drawImage(X, Y, *c.cursor);
                        orImage(X, Y, itemIcon(17));
                    } else {
                        drawImage(X, Y, itemIcon(17));
                    }
                }));
        }
}

// The chooser draws 40 cells, six per row, with the current type framed. The cursor is bright or
// dim with the fast blink whatever the focus, and the highlighted type's description is drawn even
// when the focus is elsewhere.
TEST_F(Forms, ItemChooserShowsEveryTypeAndFramesTheHighlightedOne) {
    struct Case {
        const char* name;
        int slot, type, focus;
        uint8_t fastBlink, altText;
        const char* title;
    };
    const Case cases[] = {
        {"NO ITEM highlighted", 0, 0, FocusWeapons, 1, 0, "-- Item Slot 1 --"},
        {"NO ITEM, blink off, second text", 23, 0, FocusItems, 0, 1, "-- Item Slot 24 --"},
        {"the last type", 5, 39, FocusHealth, 1, 0, "-- Item Slot 6 --"},
        {"inside the grid, blink off", 12, 20, FocusItems, 0, 0, "-- Item Slot 13 --"},
        {"type 9, focus elsewhere", 23, 9, FocusWeapons, 1, 0, "-- Item Slot 24 --"},
        {"type 9, second text", 23, 9, FocusWeapons, 1, 1, "-- Item Slot 24 --"},
        {"the end of the first row", 6, 5, FocusItems, 1, 0, "-- Item Slot 7 --"},
        {"the start of the last row", 17, 36, FocusItems, 1, 0, "-- Item Slot 18 --"},
        {"the end of a middle row", 10, 29, FocusItems, 0, 0, "-- Item Slot 11 --"},
    };
    // Cell m stands at column m mod 6 and row m div 6: (96 + 64 column, 408 - 32 row).
    const auto cellX = [](int m) { return 96 + 64 * (m % 6); };
    // For example, type 39 is column 3, row 6, which puts it at (288, 216). Type 29 is column 5,
    // row 4, which puts it at (416, 280).
    const auto cellY = [](int m) { return 408 - 32 * (m / 6); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uiState.selectedItemSlot = c.slot;
        uiState.focus = c.focus;
        uiState.fastBlink = c.fastBlink;
        uiState.altText = c.altText;
        ItemSlot& slot = itemSlots[c.slot];
        // Opening the chooser for this slot only; the flag is cleared after the case so the next
        // case starts with no chooser open.
        slot.choosing = 1;
        slot.type = c.type;
        fillScreen(PanelBlue);
        slot.drawChooser(uiState);
        const Region drawn = grab(WholeScreen);
        // Cells 40 and 41 stay empty: nothing is drawn for them here.
        EXPECT_PIXELS(
            drawn, picture(WholeScreen, PanelBlue, [&] {
                // The description follows the highlighted type and altText, and it is drawn for
                // type 0 too.
                largeTexts({{fixtures::itemDescription(c.type, c.altText), 98, 95, White}, {c.title, 94, 434, White}});
                for (int m = 0; m < 40; ++m) {
                    // The cell for type 0 shows no icon, only "NO ITEM" at (cellX(0) + 6, cellY(0)
                    // - 6).
                    if (m == 0) smallText("NO ITEM", 102, 402);
                    if (m >= 1) drawImage(cellX(m), cellY(m), ItemTypeTable[m].icon);
                    if (m == c.type) orImage(cellX(m), cellY(m), c.fastBlink ? itemCursorBright : itemCursorDim);
                }
            }));
        slot.choosing = 0;
    }
}

}  // namespace
