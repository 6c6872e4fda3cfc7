// Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z) on the demo save, through the key
// routing: the image bytes, every record drawn from them, the selection and
// whether the title says "*Vellomar", and the files a save leaves.
#include "editors/edit_history.h"
#include "app/keyboard.h"
#include "app/saving.h"
#include "editors/health_editor.h"
#include "editors/item_slot.h"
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

// Held Ctrl delivers a letter as its ASCII control code, 26 for z and 25 for y, so these keys
// carry the code rather than the letter.
constexpr Key CtrlZ{false, 26, GLUT_ACTIVE_CTRL};
constexpr Key CtrlShiftZ{false, 26, GLUT_ACTIVE_CTRL | GLUT_ACTIVE_SHIFT};
constexpr Key CtrlY{false, 25, GLUT_ACTIVE_CTRL};
constexpr Key Z{false, 'z', 0};
constexpr Key AltZ{false, 'z', GLUT_ACTIVE_ALT};
constexpr Key CtrlAltZ{false, 26, GLUT_ACTIVE_CTRL | GLUT_ACTIVE_ALT};
constexpr Key Save{false, 0, -1};  // Ctrl+S and the tick that serves it
// A typed character with no modifiers, for the number fields.
Key digit(char d) { return {false, d, 0}; }

// From the weapon row (demo save: health 38 of 50): 30 of 60, confirmed;
// bytes 28 and 32 change, the focus stays on health.
const std::vector<Key> HealthEdit = {Up, Enter, digit('3'), digit('0'), Enter, digit('6'), digit('0'), Enter, Enter};
// From the weapon row: item type 3 into the first empty item slot, 6 (byte
// 240); the selection stays on it.
const std::vector<Key> ItemEdit = {Down, Down, Enter, Right, Right, Right, Enter};
// Weapon slot 0 (type 2, level 2, exp 7): its level retyped as 3 (byte 60),
// then the form and the menu closed.
const std::vector<Key> LevelEdit = {Enter, Down, Enter, Backspace, digit('3'), Enter, Escape, Escape};
// Weapon slot 3, the first empty one: a type chosen into it (byte 116), the
// menu closed; the filled count goes from 3 to 4.
const std::vector<Key> TypeEdit = {Right, Right, Right, Enter, Enter, Right, Enter, Down, Down, Enter};

// a is taken by value, so joining sequences leaves the named ones unchanged.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The records and the image, byte for byte, as loaded.
struct Loaded {
    WeaponSlot weapons[WeaponSlotCount];
    ItemSlot items[ItemSlotCount];
    HealthEditor health;
    UiState ui;
    unsigned char image[ProfileImageSize];
    // The whole struct is zeroed first, then every record is copied whole, padding included, so
    // the byte-wise memcmp calls later compare like with like.
    static Loaded take() {
        Loaded l;
        // The void* casts keep compilers from warning about raw memory copies into class types.
        std::memset(static_cast<void*>(&l), 0, sizeof l);
        std::memcpy(static_cast<void*>(l.weapons), weaponSlots, sizeof weaponSlots);
        std::memcpy(static_cast<void*>(l.items), itemSlots, sizeof itemSlots);
        std::memcpy(static_cast<void*>(&l.health), &healthEditor, sizeof healthEditor);
        std::memcpy(static_cast<void*>(&l.ui), &uiState, sizeof uiState);
        std::memcpy(l.image, ProfileImage, sizeof l.image);
        return l;
    }
};
// Global so the capture-free check lambdas can reach it; it is retaken after each load.
Loaded loaded;

void expectRecordsAsLoaded() {
    EXPECT_EQ(std::memcmp(ProfileImage, loaded.image, ProfileImageSize), 0) << "the image";
    for (int i = 0; i < WeaponSlotCount; ++i)
        EXPECT_EQ(std::memcmp(&weaponSlots[i], &loaded.weapons[i], sizeof(WeaponSlot)), 0) << "weapon slot " << i;
    for (int i = 0; i < ItemSlotCount; ++i)
        EXPECT_EQ(std::memcmp(&itemSlots[i], &loaded.items[i], sizeof(ItemSlot)), 0) << "item slot " << i;
    // Besides the byte comparison, the demo save's known health and slot counts are named
    // outright.
    EXPECT_EQ(healthEditor.current, 38);
    EXPECT_EQ(healthEditor.maximum, 50);
    EXPECT_EQ(uiState.weaponSlotCount, 3);
    EXPECT_EQ(uiState.itemSlotCount, 6);
    // False here means the image matches what was loaded or last saved.
    EXPECT_FALSE(profileHasUnsavedEdits()) << "the title says *Vellomar";
}

struct Case {
    const char* name;
    std::vector<Key> keys;
    std::function<void()> check;
};

TEST(EditHistory, UndoAndRedoRestoreBytesRecordsSelectionAndTitle) {
    // Each case presses its keys on a freshly loaded demo save, then runs its check, which may
    // press more keys to carry on.
    const Case cases[] = {
        {"undo of a health edit", HealthEdit + std::vector<Key>{Down, CtrlZ},
         [] {
             expectRecordsAsLoaded();
             EXPECT_EQ(uiState.focus, FocusHealth) << "the health is selected";
         }},
        {"undo of a weapon's stats", LevelEdit + std::vector<Key>{Right, Down, CtrlZ},
         [] {
             expectRecordsAsLoaded();
             // Byte 60 holds slot 0's level, back from 3 to 2.
             EXPECT_EQ(ProfileImage[60], 2);
             EXPECT_EQ(weaponSlots[0].level, 2);
             EXPECT_EQ(uiState.focus, FocusWeapons);
             EXPECT_EQ(uiState.selectedWeaponSlot, 0);
         }},
        {"undo of a weapon type chosen into the first empty slot", TypeEdit + std::vector<Key>{Left, Up, CtrlZ},
         [] {
             expectRecordsAsLoaded();
             // The slot is empty again, and the filled count returns to 3 through
             // expectRecordsAsLoaded.
             EXPECT_EQ(ProfileImage[116], 0);
             EXPECT_EQ(uiState.focus, FocusWeapons);
             EXPECT_EQ(uiState.selectedWeaponSlot, 3);
         }},
        {"undo of an item type", ItemEdit + std::vector<Key>{Left, Up, Up, CtrlZ},
         [] {
             expectRecordsAsLoaded();
             EXPECT_EQ(ProfileImage[240], 0);
             EXPECT_EQ(uiState.focus, FocusItems);
             // Undo moves the selection back to the undone slot, though the keys had moved it up
             // by two.
             EXPECT_EQ(uiState.selectedItemSlot, 6);
         }},
        {"undo of two edits, one Ctrl+Z each, latest first",
         HealthEdit + std::vector<Key>{Down} + ItemEdit + std::vector<Key>{CtrlZ},
         [] {
             // Undo is last-in first-out: the item edit goes, and health stays at 30 of 60.
             EXPECT_EQ(ProfileImage[240], 0) << "the item edit is undone";
             EXPECT_EQ(ProfileImage[28], 60) << "the health edit is not yet";
             EXPECT_EQ(healthEditor.maximum, 60);
             EXPECT_TRUE(profileHasUnsavedEdits());
             press(CtrlZ);
             expectRecordsAsLoaded();
         }},
        {"Ctrl+Y redoes", ItemEdit + std::vector<Key>{CtrlZ, Up, Up, CtrlY},
         [] {
             // Redo restores the byte, the record, the count (6 to 7) and the selection together.
             EXPECT_EQ(ProfileImage[240], 3);
             EXPECT_EQ(itemSlots[6].type, 3);
             EXPECT_EQ(uiState.itemSlotCount, 7);
             EXPECT_EQ(uiState.focus, FocusItems);
             EXPECT_EQ(uiState.selectedItemSlot, 6);
             EXPECT_TRUE(profileHasUnsavedEdits());
         }},
        {"Ctrl+Shift+Z redoes", TypeEdit + std::vector<Key>{CtrlZ, Left},
         [] {
             EXPECT_EQ(uiState.weaponSlotCount, 3) << "undone";
             press(CtrlShiftZ);
             EXPECT_NE(ProfileImage[116], 0);
             EXPECT_NE(weaponSlots[3].type, 0);
             EXPECT_EQ(uiState.weaponSlotCount, 4);
             EXPECT_EQ(uiState.selectedWeaponSlot, 3);
         }},
        {"a new edit drops what was undone",
         ItemEdit + std::vector<Key>{CtrlZ, Up, Up} + HealthEdit + std::vector<Key>{CtrlY, CtrlShiftZ},
         [] {
             // Once a new edit is made, neither redo key brings the undone item edit back.
             EXPECT_EQ(ProfileImage[240], 0) << "the undone item edit came back";
             EXPECT_EQ(ProfileImage[28], 60);
             EXPECT_EQ(uiState.focus, FocusHealth);
             press(CtrlZ);
             // A single undo reaches the loaded state, so the dropped item edit left nothing in
             // between.
             expectRecordsAsLoaded();
         }},
        {"Ctrl+Z in an open item chooser only closes it", ItemEdit + std::vector<Key>{Enter, Right, CtrlZ},
         [] {
             EXPECT_FALSE(itemSlots[6].isChoosing());
             EXPECT_EQ(uiState.chooserOpen, 0);
             // Closing the chooser discards only the highlighted type; the confirmed edit stays
             // recorded.
             EXPECT_EQ(itemSlots[6].type, 3) << "the highlighted type is dropped, the confirmed one stays";
             EXPECT_EQ(ProfileImage[240], 3);
             press(CtrlZ);
             expectRecordsAsLoaded();
         }},
        {"Ctrl+Z in the health form only cancels it", HealthEdit + std::vector<Key>{Enter, digit('5'), CtrlZ},
         [] {
             EXPECT_FALSE(healthEditor.isActive());
             // The typed 5 is dropped, and the values stay as the first confirmed edit left them.
             EXPECT_EQ(healthEditor.current, 30);
             EXPECT_EQ(healthEditor.maximum, 60);
             EXPECT_EQ(ProfileImage[28], 60);
         }},
        {"Ctrl+Z in the stats form goes back to the menu",
         std::vector<Key>{Enter, Down, Enter, Backspace, digit('3'), CtrlZ},
         [] {
             EXPECT_EQ(weaponSlots[0].editStep, StepMenu);
             EXPECT_EQ(weaponSlots[0].menuChoice, MenuChangeStats);
             EXPECT_EQ(weaponSlots[0].level, 2) << "the typed level is dropped";
             // Nothing was written from the form, so closing the menu leaves everything as loaded.
             press(Escape);
             expectRecordsAsLoaded();
         }},
        {"redo with a form open does nothing", ItemEdit + std::vector<Key>{CtrlZ, Enter, CtrlY},
         [] {
             // The chooser stays open and the undone edit stays undone.
             EXPECT_TRUE(itemSlots[6].isChoosing());
             EXPECT_EQ(ProfileImage[240], 0);
         }},
        {"nothing to undo or redo: nothing happens", std::vector<Key>{Right, CtrlZ, CtrlY, CtrlShiftZ},
         [] {
             expectRecordsAsLoaded();
             EXPECT_EQ(uiState.focus, FocusWeapons);
             // Undo and redo with an empty history do not even move the selection.
             EXPECT_EQ(uiState.selectedWeaponSlot, 1);
         }},
        {"z without Ctrl, and with Alt, undoes nothing", ItemEdit + std::vector<Key>{Z, AltZ, CtrlAltZ},
         [] { EXPECT_EQ(ProfileImage[240], 3); }},
        {"a type changed and changed back: no star, and each change is an edit",
         std::vector<Key>{Down, Enter, Right, Enter, Enter, Left, Enter},
         [] {
             // The star follows whether the bytes match the loaded ones, not whether the history
             // is empty: the type went from 1 to 2 and back to 1.
             EXPECT_EQ(ProfileImage[216], 1);
             EXPECT_FALSE(profileHasUnsavedEdits()) << "the title says *Vellomar";
             press(CtrlZ);
             EXPECT_EQ(ProfileImage[216], 2);
             EXPECT_EQ(itemSlots[0].type, 2);
             EXPECT_TRUE(profileHasUnsavedEdits());
             press(CtrlZ);
             expectRecordsAsLoaded();
         }},
        {"undo back to the saved state clears the star", ItemEdit + std::vector<Key>{Save, Up, Up} + HealthEdit,
         [] {
             // The save took in the item edit, so only the health edit counts as unsaved.
             EXPECT_TRUE(profileHasUnsavedEdits());
             press(CtrlZ);
             EXPECT_FALSE(profileHasUnsavedEdits());
             press(CtrlZ);
             // Undoing past the save makes the image differ from the file, which still holds 3 at
             // byte 240.
             EXPECT_TRUE(profileHasUnsavedEdits()) << "before the save's state";
             EXPECT_EQ(ProfileImage[240], 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameDir dir;
        // Each case gets its own directory and a restarted editor, so no history or file carries
        // over.
        startEditorOn(fixtures::demoProfile());
        loaded = Loaded::take();
        for (const Key& key : c.keys) {
            // Save's modifier value is no GLUT mask, so the loop uses it as a marker: it presses
            // Ctrl+S, then serves the request the press left behind.
            if (key.modifiers == Save.modifiers) {
                press(CtrlS);
                serveSaveRequest();
            } else {
                press(key);
            }
        }
        c.check();
    }
}

// A save, Ctrl+Z, another save: the file holds the undone bytes, and the
// backup still holds the file as it was before the first save.
TEST(EditHistory, UndoAcrossASaveThenSaveAgain) {
    TempGameDir dir;
    const fixtures::Bytes original = fixtures::demoProfile();
    startEditorOn(original);
    for (const Key& key : ItemEdit) press(key);
    press(CtrlS);
    serveSaveRequest();
    fixtures::Bytes expected = original;
    // ItemEdit writes item type 3 into byte 240.
    expected[240] = 3;
    ASSERT_EQ(dir.read("Profile.dat"), expected) << "the first save";
    // The first save moves the old file to the backup before writing.
    ASSERT_EQ(dir.read("Profile.dat.bak"), original) << "the first save's backup";
    EXPECT_FALSE(profileHasUnsavedEdits());

    press(CtrlZ);
    EXPECT_TRUE(profileHasUnsavedEdits()) << "the file holds the edit the image no longer does";
    press(CtrlS);
    serveSaveRequest();
    EXPECT_EQ(dir.read("Profile.dat"), original) << "the second save writes the undone bytes";
    // Only the first save made a backup, so the second save leaves the backup as the file was
    // before any edits.
    EXPECT_EQ(dir.read("Profile.dat.bak"), original) << "the backup is untouched by the second save";
    EXPECT_FALSE(profileHasUnsavedEdits());

    // Redo history survives both saves.
    press(CtrlY);
    EXPECT_TRUE(profileHasUnsavedEdits()) << "redone across the save";
    EXPECT_EQ(ProfileImage[240], 3);
}

// Undo, redo and a couple of hundred edits take no memory beyond what the
// history holds from the start: its states stay where they were.
TEST(EditHistory, KeysTakeNoMemoryUntilTheHistoryIsFull) {
    TempGameDir dir;
    startEditorOn(fixtures::demoProfile());
    // The address of the history's storage is kept so any later reallocation can be seen.
    const EditSnapshot* const states = editHistory.states.data();
    for (const Key& key : std::vector<Key>{Down, Down}) press(key);
    for (int edit = 0; edit < 200; ++edit) {
        // Item slot 6's type stepped on: one edit each time.
        for (const Key& key : std::vector<Key>{Enter, Right, Enter}) press(key);
        if (edit % 7 == 0)
            for (const Key& key : std::vector<Key>{CtrlZ, CtrlZ, CtrlY}) press(key);
    }
    EXPECT_GT(editHistory.shown, 100u) << "the edits were recorded";
    // An unchanged address means the history's storage was never reallocated during the 200 edits.
    EXPECT_EQ(editHistory.states.data(), states) << "the history moved: it took memory";
    EXPECT_TRUE(profileHasUnsavedEdits());
}

}  // namespace
