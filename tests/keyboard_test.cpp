/*
 * Feeds key presses through press and checks where focus and selections move, which editor each
 * key reaches and how many weaponCue and itemCue sounds play. Each case starts the editor on
 * fixtures::demoProfile inside a fresh TempGameDir. Its setUp then sets uiState as the last frame
 * left it, so every key is tested from a chosen focus and selection. The Escape test builds its
 * expected state by replaying keys after a second start, then compares whole snapshots of the
 * editors, slots, prompt and profile image. The last test checks that digits and Backspace change
 * nothing when no editor is open.
 */
#include "app/keyboard.h"
#include "audio/sound_cue.h"
#include "editors/health_editor.h"
#include "editors/item_slot.h"
#include "editors/quit_prompt.h"
#include "editors/ui_state.h"
#include "editors/weapon_slot.h"
#include "profile/profile_image.h"
#include "tests/support/keys.h"
#include "tools/temp_game_dir.h"

#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// A special-key press with Shift held, used to check that Shift on its own leaves the second text
// showing.
constexpr Key ShiftPressed{true, 112, 1};
// Enter with Shift must act as Enter, while Enter with Ctrl must do nothing.
constexpr Key ShiftEnter{false, 13, GLUT_ACTIVE_SHIFT};
constexpr Key CtrlEnter{false, 13, GLUT_ACTIVE_CTRL};
constexpr Key X{false, 'x', 0};
constexpr Key ShiftX{false, 'X', GLUT_ACTIVE_SHIFT};
constexpr Key Digit7{false, '7', 0};

// setUp sets the state, keys are pressed in order and check reads the outcome. The two counts are
// the weaponCue and itemCue plays expected across the presses.
struct Case {
    const char* name;
    std::function<void()> setUp;  // the state as the last frame left it
    std::vector<Key> keys;
    std::function<void()> check;
    int weaponCues, itemCues;
};

// Focuses the weapon row with count filled slots and the given slot selected; the count decides
// which empty slot can be reached.
void weapons(int count, int selected) {
    uiState.focus = FocusWeapons;
    uiState.weaponSlotCount = count;
    uiState.selectedWeaponSlot = selected;
}

// Focuses the item grid the same way. With six columns, a count of 8 leaves slots 6 and 7 filled
// in row two and makes 8 the first empty one.
void items(int count, int selected) {
    uiState.focus = FocusItems;
    uiState.itemSlotCount = count;
    uiState.selectedItemSlot = selected;
}

// Builds a check lambda for one uiState field by pasting the field name into the lambda body.
#define EXPECT_STATE(field, value) [] { EXPECT_EQ(uiState.field, value); }

TEST(KeyRouting, MovesFocusSelectionsAndCues) {
    // Weapon selection runs over the filled slots plus the first empty one. With 3 filled, Left
    // from 0 wraps to 3 and Right from 3 wraps to 0; with 5 filled, the wrap runs between 0 and 4.
    const Case cases[] = {
        {"Left from weapon 0 with 3 filled selects the first empty",
         [] { weapons(3, 0); },
         {Left},
         EXPECT_STATE(selectedWeaponSlot, 3),
         1,
         0},
        {"Right from the first empty weapon wraps to 0",
         [] { weapons(3, 3); },
         {Right},
         EXPECT_STATE(selectedWeaponSlot, 0),
         1,
         0},
        {"Right from the last filled weapon selects the first empty",
         [] { weapons(3, 2); },
         {Right},
         EXPECT_STATE(selectedWeaponSlot, 3),
         1,
         0},
        {"Left from weapon 0 with 5 filled selects 4",
         [] { weapons(5, 0); },
         {Left},
         EXPECT_STATE(selectedWeaponSlot, 4),
         1,
         0},
        {"Right from weapon 4 with 5 filled wraps",
         [] { weapons(5, 4); },
         {Right},
         EXPECT_STATE(selectedWeaponSlot, 0),
         1,
         0},
        {"Right from the empty item 8 goes to 6",
         [] { items(8, 8); },
         {Right},
         EXPECT_STATE(selectedItemSlot, 6),
         0,
         1},
        {"Right from item 12 of 12 goes to 6", [] { items(12, 12); }, {Right}, EXPECT_STATE(selectedItemSlot, 6), 0, 1},
        {"Right from item 18 of 18 goes to 12",
         [] { items(18, 18); },
         {Right},
         EXPECT_STATE(selectedItemSlot, 12),
         0,
         1},
        {"Right from the last column wraps in its row",
         [] { items(24, 11); },
         {Right},
         EXPECT_STATE(selectedItemSlot, 6),
         0,
         1},
        {"Left from item 0 with 3 filled", [] { items(3, 0); }, {Left}, EXPECT_STATE(selectedItemSlot, 3), 0, 1},
        {"Left from item 0 with 24 filled", [] { items(24, 0); }, {Left}, EXPECT_STATE(selectedItemSlot, 5), 0, 1},
        {"Left from the first column of row two",
         [] { items(24, 6); },
         {Left},
         EXPECT_STATE(selectedItemSlot, 11),
         0,
         1},
        {"Left from the first column of row three",
         [] { items(24, 12); },
         {Left},
         EXPECT_STATE(selectedItemSlot, 17),
         0,
         1},
        {"Left from the first column of row four",
         [] { items(24, 18); },
         {Left},
         EXPECT_STATE(selectedItemSlot, 23),
         0,
         1},
        {"Left from row two's first column, short run",
         [] { items(8, 6); },
         {Left},
         EXPECT_STATE(selectedItemSlot, 8),
         0,
         1},
        {"Down with nothing below leaves the grid for About, silently",
         [] { items(8, 3); },
         {Down},
         [] {
             // Slot 9, below slot 3, lies past the first empty slot 8, so Down leaves the grid for
             // About and plays no cue. Down from 2 instead reaches 8.
             EXPECT_EQ(uiState.selectedItemSlot, 3);
             EXPECT_EQ(uiState.focus, FocusAbout);
         },
         0,
         0},
        {"Down to the first empty slot below", [] { items(8, 2); }, {Down}, EXPECT_STATE(selectedItemSlot, 8), 0, 1},
        {"Down from the last row of a full grid", [] { items(24, 20); }, {Down}, EXPECT_STATE(focus, FocusAbout), 0, 0},
        {"Up from the first item row goes to the weapons",
         [] { items(8, 4); },
         {Up},
         EXPECT_STATE(focus, FocusWeapons),
         1,
         0},
        {"Up from a lower item row", [] { items(24, 20); }, {Up}, EXPECT_STATE(selectedItemSlot, 14), 0, 1},
        {"Up from the first slot of row two stays in the grid",
         [] { items(8, 6); },
         {Up},
         [] {
             // Slot 0 sits above slot 6, so Up stays in the grid. Only Up from the first row goes
             // to the weapons, and that plays a weapon cue.
             EXPECT_EQ(uiState.selectedItemSlot, 0);
             EXPECT_EQ(uiState.focus, FocusItems);
         },
         0,
         1},
        {"Down from the weapons into the items", [] { weapons(3, 1); }, {Down}, EXPECT_STATE(focus, FocusItems), 0, 1},
        {"Up from health wraps to Exit, silently",
         [] { uiState.focus = FocusHealth; },
         {Up},
         EXPECT_STATE(focus, FocusExit),
         0,
         0},
        {"Down from Exit wraps to health, silently",
         [] { uiState.focus = FocusExit; },
         {Down},
         EXPECT_STATE(focus, FocusHealth),
         0,
         0},
        {"Up from About to the items", [] { uiState.focus = FocusAbout; }, {Up}, EXPECT_STATE(focus, FocusItems), 0, 1},
        {"Up and Down step inside the open health form",
         [] { uiState.focus = FocusHealth; },
         {Enter, Down, Down},
         [] {
             // Enter opens the form at step 1 and each Down advances one step, so two Downs reach
             // 3 while focus stays on health.
             EXPECT_EQ(healthEditor.step, 3);
             EXPECT_EQ(uiState.focus, FocusHealth);
         },
         0,
         0},
        {"Up and Down move inside the open weapon menu",
         [] { weapons(3, 1); },
         {Enter, Down, Down, Up},
         [] {
             // Down, Down, Up in the open menu ends on MenuChangeStats, and moves inside the menu
             // play no cue.
             EXPECT_EQ(weaponSlots[1].menuChoice, MenuChangeStats);
             EXPECT_EQ(uiState.focus, FocusWeapons);
         },
         0,
         0},
        {"Left and Right move in the weapon chooser with cues",
         [] { weapons(3, 0); },
         {Enter, Enter, Right, Left},
         [] { EXPECT_EQ(weaponSlots[0].type, 2); },
         2,
         0},
        {"Arrows move in the item chooser",
         [] { items(6, 6); },
         {Enter, Right, Down, Up},
         [] {
             // Enter opens the chooser on empty slot 6 at type 0. Right gives 1, Down gives 7 and
             // Up gives 1 again, with one item cue for each of the three moves.
             EXPECT_EQ(itemSlots[6].type, 1);
             EXPECT_EQ(uiState.selectedItemSlot, 6);
         },
         0,
         3},
        {"Shift+Enter works like Enter",
         [] { weapons(3, 0); },
         {ShiftEnter},
         [] { EXPECT_EQ(weaponSlots[0].menuChoice, MenuChangeWeapon); },
         0,
         0},
        {"Ctrl+Enter does nothing",
         [] { weapons(3, 0); },
         {CtrlEnter},
         [] { EXPECT_EQ(weaponSlots[0].menuChoice, MenuClosed); },
         0,
         0},
        {"digits and Backspace reach the stats rows",
         [] { weapons(3, 1); },
         {Enter, Down, Enter, Down, Backspace, Digit7},
         [] { EXPECT_EQ(weaponSlots[1].currentAmmo, 7); },
         0,
         0},
        {"digits reach the health form",
         [] { uiState.focus = FocusHealth; },
         {Enter, Digit7},
         [] { EXPECT_EQ(healthEditor.current, 7); },
         0,
         0},
        {"x shows the second text, Shift alone keeps it",
         [] { items(6, 0); },
         {X, ShiftPressed, CtrlS},
         [] {
             // x sets altText, the Shift press does not clear it, and Ctrl+S only requests a save.
             EXPECT_EQ(uiState.altText, 1);
             EXPECT_EQ(uiState.saveRequested, 1);
         },
         0,
         0},
        {"X works like x", [] { items(6, 0); }, {ShiftX}, EXPECT_STATE(altText, 1), 0, 0},
        {"every arrow clears the second text",
         [] {
             uiState.focus = FocusExit;
             uiState.altText = 1;
         },
         {Left},
         EXPECT_STATE(altText, 0),
         0,
         0},
        {"Ctrl+S with the item chooser open",
         [] { items(6, 0); },
         {Enter, CtrlS},
         [] {
             // Ctrl+S is handled even with the item chooser open, and the chooser stays open.
             EXPECT_EQ(uiState.saveRequested, 1);
             EXPECT_EQ(itemSlots[0].isChoosing(), 1);
         },
         0,
         0},
        {"Enter on Exit opens the prompt, arrows choose",
         [] { uiState.focus = FocusExit; },
         {Enter, Left, Left, Right, Up, Down},
         [] {
             // After Left, Left, Right, Up, Down the prompt must rest on ChoiceCancel with focus
             // still on Exit, and none of these moves plays a cue.
             EXPECT_EQ(quitPrompt.choice, ChoiceCancel);
             EXPECT_EQ(uiState.focus, FocusExit);
         },
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameDir dir;
        startEditorOn(fixtures::demoProfile());
        c.setUp();
        // Cue counts are read after setUp so that only the presses are counted.
        const int weaponCues = weaponCue.playCount, itemCues = itemCue.playCount;
        for (const Key& key : c.keys) press(key);
        c.check();
        EXPECT_EQ(weaponCue.playCount - weaponCues, c.weaponCues);
        EXPECT_EQ(itemCue.playCount - itemCues, c.itemCues);
    }
}

// Everything Escape may touch, to compare before and after.
struct Snapshot {
    UiState ui;
    HealthEditor health;
    WeaponSlot weapons[WeaponSlotCount];
    ItemSlot items[ItemSlotCount];
    QuitPrompt prompt;
    unsigned char image[ProfileImageSize];

    static Snapshot take() {
        Snapshot s;
        s.ui = uiState;
        s.health = healthEditor;
        std::memcpy(s.weapons, weaponSlots, sizeof s.weapons);
        std::memcpy(s.items, itemSlots, sizeof s.items);
        s.prompt = quitPrompt;
        std::memcpy(s.image, ProfileImage, sizeof s.image);
        return s;
    }
    // UiState is compared field by field: its padding bytes hold whatever the
    // stack held when it was last assigned, and differ with the tests run before.
    static bool sameUi(const UiState& a, const UiState& b) {
        return a.focus == b.focus && a.selectedWeaponSlot == b.selectedWeaponSlot &&
               a.selectedItemSlot == b.selectedItemSlot && a.weaponSlotCount == b.weaponSlotCount &&
               a.itemSlotCount == b.itemSlotCount && a.altText == b.altText && a.fastBlink == b.fastBlink &&
               a.slowBlink == b.slowBlink && a.chooserOpen == b.chooserOpen && a.saveRequested == b.saveRequested &&
               a.fullScreen == b.fullScreen && a.profileLoaded == b.profileLoaded &&
               a.gameTextFound == b.gameTextFound && a.gameTextMismatch == b.gameTextMismatch;
    }
    bool operator==(const Snapshot& o) const {
        // The health editor and slot arrays are compared bytewise, while only the prompt's choice
        // is compared.
        return sameUi(ui, o.ui) && std::memcmp(&health, &o.health, sizeof health) == 0 &&
               std::memcmp(weapons, o.weapons, sizeof weapons) == 0 && std::memcmp(items, o.items, sizeof items) == 0 &&
               prompt.choice == o.prompt.choice && std::memcmp(image, o.image, sizeof image) == 0;
    }
};

TEST(KeyRouting, EscapeCancelsWhatIsOpenAndWritesNothing) {
    struct EscapeCase {
        const char* name;
        std::function<void()> setUp;
        std::vector<Key> keysBeforeEscape;  // open something and change it
        std::vector<Key> keysBackToStart;   // what the state was before those keys, reached by Enter where needed
    };
    const EscapeCase cases[] = {
        {"the health form, with digits typed", [] { uiState.focus = FocusHealth; }, {Enter, Digit7, Enter, Digit7}, {}},
        {"the weapon menu", [] { weapons(3, 1); }, {Enter, Down}, {}},
        {"the weapon chooser, back to the menu", [] { weapons(3, 1); }, {Enter, Enter, Down, Right}, {Enter}},
        {"the stats form, back to the menu",
         [] { weapons(3, 1); },
         {Enter, Down, Enter, Down, Backspace, Digit7},
         {Enter, Down}},
        {"the item chooser", [] { items(6, 2); }, {Enter, Right, Down}, {}},
        {"the quit prompt", [] { uiState.focus = FocusExit; }, {Enter, Right}, {}},
        {"nothing open", [] { items(6, 2); }, {}, {}},
    };
    // Each case starts the editor twice in the same directory. The first run records the state to
    // return to; the second opens something, changes it and presses Escape.
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameDir dir;
        startEditorOn(fixtures::demoProfile());
        c.setUp();
        // The state Escape must come back to: as it was, or, for a chooser or
        // stats form, the slot's menu as Enter opened it.
        for (const Key& key : c.keysBackToStart) press(key);
        const Snapshot expected = Snapshot::take();

        // Starting again on the same demo profile discards the state the first run built, so both
        // runs begin alike.
        startEditorOn(fixtures::demoProfile());
        c.setUp();
        for (const Key& key : c.keysBeforeEscape) press(key);
        press(Escape);
        // Comparing the whole snapshot, profile image included, checks both that Escape restores
        // the open editor and that nothing reached the profile.
        EXPECT_TRUE(Snapshot::take() == expected);
        EXPECT_EQ(uiState.chooserOpen, 0);
    }
}

TEST(KeyRouting, DigitsWithNoEditorOpenChangeNothing) {
    TempGameDir dir;
    startEditorOn(fixtures::demoProfile());
    // Each focus value from FocusHealth to FocusExit is tried in turn. Every byte of uiState, the
    // health editor and the weapon slots must be unchanged by 7 and Backspace.
    for (int focus = FocusHealth; focus <= FocusExit; ++focus) {
        uiState.focus = focus;
        const UiState before = uiState;
        const HealthEditor health = healthEditor;
        // image holds a bytewise copy of weaponSlots to compare after the keys.
        unsigned char image[sizeof weaponSlots];
        std::memcpy(image, weaponSlots, sizeof image);
        for (const Key& key : {Digit7, Backspace}) press(key);
        EXPECT_EQ(std::memcmp(&before, &uiState, sizeof before), 0);
        EXPECT_EQ(std::memcmp(&health, &healthEditor, sizeof health), 0);
        EXPECT_EQ(std::memcmp(image, weaponSlots, sizeof image), 0);
    }
}

}  // namespace
