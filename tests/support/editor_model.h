// A second account of what the keys do to a save: the focus ring, the four
// editors and the save, typed in from the editor's documented rules and
// tables (the manual's keys, the weapon and item tables, the field offsets),
// sharing no code and no constant with the editor. The random sessions play
// the same keys on both and compare every byte of the image after each key,
// every saved file, and whether the window title says "*Vellomar".
//
// Where the editor documents a departure from the original Windows editor,
// the model follows the editor and says so where it does.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace model {

constexpr int ImageSize = 1540;

// The most a typed health value can be: the game reads health as a signed
// 16-bit number, so the editor stops at 32767.
constexpr int HealthLimit = 32767;

// Digits type into a form whatever modifier is held with them.
constexpr bool DigitsTypeWithAnyModifier = true;

// Rare paths the random sessions must reach in every run; each counts how
// often the model took it.
enum RarePath {
    UnknownWeaponTypeMoved,  // a chooser move from a weapon type byte of 14 or more
    UnknownItemTypeMoved,    // a chooser move from an item type byte of 40 or more
    WeaponChooserWrapped,    // Up from No Weapon or Super Missile, Down from Blade or Spur
    ItemChooserWrapped,      // a chooser move from one edge of the grid to the other
    HealthLimited,           // a typed health value lowered to the limit
    HealthCurrentLowered,    // the current health lowered to the maximum
    ExpAtLevelZero,          // an exp digit typed while the level is 0
    ExpAboveLevelThree,      // an exp digit typed while the level is above 3
    ExpLimited,              // an exp digit lowered to the level's threshold
    AmmoLimited,             // an ammunition value lowered to 9999
    EscapeInHealthForm,
    EscapeInWeaponMenu,
    EscapeInWeaponChooser,
    EscapeInStatsForm,
    EscapeInItemChooser,
    EscapeInQuitPrompt,
    WeaponSelectionWrapped,  // Left from slot 0 or Right past the last selectable slot
    ItemSelectionWrapped,    // Left or Right across a row's end
    ItemRightPastEmptyRow1,  // Right past the first empty slot, fewer than 6 filled: to slot 0
    ItemRightPastEmptyRow2,  // ... 6 to 12 filled: to slot 6
    ItemRightPastEmptyRow3,  // ... 13 to 18 filled: to slot 12
    ItemRightPastEmptyRow4,  // ... 19 or more filled: to slot 18
    ItemRightPastEmptyAt12,  // ... exactly 12 filled, the last count that goes to slot 6
    ItemRightPastEmptyAt18,  // ... exactly 18 filled, the last count that goes to slot 12
    ItemGridLeftDownward,    // Down with nothing below: the focus goes to About
    SaveWhileChooserOpen,
    UndoneAcrossASave,  // Ctrl+Z back past the state last saved
    RedoDropped,        // an edit after an undo, with something to redo
    UndoClosedAForm,    // Ctrl+Z that only cancelled what was open
    RarePathCount
};
const char* rarePathName(int path);

struct Weapon {
    int menuChoice = 0, editStep = 0, type = 0, level = 0, exp = 0, currentAmmo = 0, maximumAmmo = 0;
};

struct Item {
    int type = 0;
    bool choosing = false;
};

enum class Ending { Running, SavesAndEnds, EndsWithoutSaving };

struct Editor {
    std::array<uint8_t, ImageSize> image{};  // what a save writes
    std::array<uint8_t, ImageSize> saved{};  // the file's first bytes as loaded or last saved
    int focus = 1;                           // 0 health, 1 weapons, 2 items, 3 About, 4 EXIT
    int selectedWeapon = 0, selectedItem = 0;
    int weaponCount = 0, itemCount = 0;  // recounted whenever a slot is read from the image
    bool chooserOpen = false, altText = false, saveRequested = false;
    int healthStep = 0, current = 0, maximum = 0;
    int prompt = 0;  // 0 closed, 1 Save, 2 Don't Save, 3 Cancel
    Weapon weapons[5];
    Item items[24];
    Ending ending = Ending::Running;
    // The image as loaded and after each change a key made to it; the image
    // is states[shown]. Ctrl+Z and Ctrl+Y walk along it.
    std::vector<std::array<uint8_t, ImageSize>> states;
    std::size_t shown = 0;
    std::array<long, RarePathCount> reached{};

    // The file's bytes; a short file leaves the rest zero.
    void load(const std::vector<uint8_t>& file);
    void key(unsigned char code, int modifiers);  // Shift 1, Ctrl 2, Alt 4
    void specialKey(int code);                    // GLUT's: Left 100, Up 101, Right 102, Down 103
    // A tick: a requested save, which here always succeeds.
    void frame();
    bool unsaved() const { return image != saved; }
    std::string title() const { return unsaved() ? "*Vellomar" : "Vellomar"; }

private:
    int word(int low) const { return image[low] + 256 * image[low + 1]; }
    void setWord(int low, int value);
    void loadWeapon(int slot);
    void storeWeapon(int slot);
    void loadItem(int slot);
    void enter();
    void escape();
    void left();
    void right();
    void up();
    void down();
    void healthDigit(char digit);
    void healthErase();
    void healthLower();
    void weaponEnter(int slot);
    void weaponDigit(char digit);
    void weaponErase();
    void weaponUp();
    void weaponDown();
    void weaponSideways();
    bool editorOpen() const;
    bool somethingToCancel() const;
    void noteEdit();
    void showState(std::size_t state);
};

}  // namespace model
