/*
 * Models the save editor's key handling over a byte image of the save, so tests can compare the
 * real editor with it. Editor decodes the image into health values, five weapon records and
 * twenty-four item types; edits change the decoded values and are written back by setWord,
 * storeWeapon or an item byte write, after which loadWeapon or loadItem reads the record again and
 * recounts the filled slots. After every key, noteEdit appends the image to the undo list states
 * when it changed, and showState moves through that list for undo and redo. reached[] counts how
 * often each rare path named by rarePathName is taken. load must come first: it resets the whole
 * Editor and seeds the history.
 */
#include "tests/support/editor_model.h"

#include <cstdio>
#include <cstdlib>

namespace model {
namespace {

// Field offsets of the save: health words, five weapon records of 20 bytes
// from 56, twenty-four item fields of 4 bytes from 216.
constexpr int MaximumHealthAt = 28, CurrentHealthAt = 32;
// Slot 2 starts at 56 + 40 = 96, as in the editable byte list.
int weaponAt(int slot) { return 56 + 20 * slot; }
// Offsets within a weapon record: type, level and exp are single bytes, the two ammunition values
// are 16-bit words.
constexpr int TypeAt = 0, LevelAt = 4, ExpAt = 8, MaximumAmmoAt = 12, CurrentAmmoAt = 16;
// Slot 12 starts at 216 + 48 = 264.
int itemAt(int slot) { return 216 + 4 * slot; }

// Experience thresholds of levels 1, 2 and 3 of the fourteen weapon types.
constexpr int Thresholds[14][3] = {
    {0, 0, 0},   {30, 30, 20}, {10, 20, 10}, {10, 20, 25}, {30, 30, 0}, {10, 25, 10}, {0, 0, 0},
    {10, 20, 5}, {0, 0, 0},    {30, 50, 0},  {25, 50, 10}, {0, 0, 0},   {1, 1, 0},    {0, 0, 0},
};
constexpr int AmmoLimit = 9999;

// The only key codes specialKey acts on.
enum { Left = 100, Up = 101, Right = 102, Down = 103 };
// Modifier bits, compared as whole values: Ctrl+Shift is 3 and matches neither Ctrl nor Shift
// alone.
enum { Shift = 1, Ctrl = 2, Alt = 4 };

// A digit typed into a field through its decimal text: taken while the
// text stays shorter than `length` characters.
void append(int& value, char digit, int length) {
    char text[32];
    // snprintf returns the text's length, so with value 12, digit '3' and length 3 the text "123"
    // is not shorter than 3 and is refused. A field set to 0 takes its first digit as the whole
    // value: "05" reads as 5.
    if (std::snprintf(text, sizeof text, "%d%c", value, digit) < length) value = std::atoi(text);
}

void dropLast(int& value) {
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%d", value);
    // The last character is cut: 123 becomes 12, and a single digit such as 7 leaves "", which
    // atoi reads as 0.
    text[length - 1] = '\0';
    value = std::atoi(text);
}

// Weapon types have rows 0 to 13 in Thresholds; item types run from 0 to 39.
bool knownWeapon(int type) { return type >= 0 && type < 14; }
bool knownItem(int type) { return type >= 0 && type < 40; }

// The weapon chooser's two columns: 0 1 2 3 4 5 7 9 and 10 12 13.
int weaponChooserUp(int type) {
    // Types 6, 8 and 11 are skipped: from 7 the step to 6 goes on to 5, and from 12 the step to 11
    // goes on to 10. Each column wraps: 0 goes to 9, 10 goes to 13.
    type = type == 0 ? 9 : type == 10 ? 13 : type - 1;
    if (type == 11) type = 10;
    if (type == 8) type = 7;
    if (type == 6) type = 5;
    return type;
}

int weaponChooserDown(int type) {
    // The same skips going down: from 5 the step to 6 goes to 7, and from 7 the step to 8 goes to
    // 9. Then 9 wraps to 0 and 13 wraps to 10.
    type = type == 9 ? 0 : type == 13 ? 10 : type + 1;
    if (type == 11) type = 12;
    if (type == 8) type = 9;
    if (type == 6) type = 7;
    return type;
}

int weaponChooserSideways(int type) {
    // Moves across a row: 0, 1 and 2 go to 10, 12 and 13, the left column's other types go to 13,
    // and 10, 12 and 13 go back to 0, 1 and 2. Callers check knownWeapon first, so type is within
    // 0 to 13.
    static const int to[14] = {10, 12, 13, 13, 13, 13, 13, 13, 13, 13, 0, 0, 1, 2};
    return to[type];
}

}  // namespace

// path must be below RarePathCount; the array is indexed without a check.
const char* rarePathName(int path) {
    static const char* const names[RarePathCount] = {
        "a chooser move from an unknown weapon type",
        "a chooser move from an unknown item type",
        "a wrap-around in the weapon chooser",
        "a wrap-around in the item chooser",
        "a typed health value lowered to the limit",
        "the current health lowered to the maximum",
        "an exp digit at level 0",
        "an exp digit above level 3",
        "an exp digit lowered to the threshold",
        "an ammunition value lowered to 9999",
        "Escape in the health form",
        "Escape in a weapon menu",
        "Escape in the weapon chooser",
        "Escape in the stats form",
        "Escape in the item chooser",
        "Escape in the exit prompt",
        "the weapon selection wrapping",
        "the item selection wrapping",
        "Right past the first empty item slot, to slot 0",
        "Right past the first empty item slot, to slot 6",
        "Right past the first empty item slot, to slot 12",
        "Right past the first empty item slot, to slot 18",
        "Right past the first empty item slot, 12 filled",
        "Right past the first empty item slot, 18 filled",
        "Down leaving the item grid",
        "a save while a chooser is open",
        "an undo back past the state last saved",
        "an edit after an undo dropping the redo",
        "Ctrl+Z cancelling what was open",
    };
    return names[path];
}

// Assigning a new Editor clears every field, counters included. Bytes past the image's size are
// ignored. The loaded image counts as saved and becomes the only state in the history.
void Editor::load(const std::vector<uint8_t>& file) {
    *this = Editor{};
    for (std::size_t i = 0; i < file.size() && i < image.size(); ++i) image[i] = file[i];
    saved = image;
    for (int s = 0; s < 5; ++s) loadWeapon(s);
    for (int i = 0; i < 24; ++i) loadItem(i);
    current = word(CurrentHealthAt);
    maximum = word(MaximumHealthAt);
    states.assign(1, image);
    shown = 0;
}

// Little-endian: 300 writes 44 into image[low] and 1 into image[low + 1].
void Editor::setWord(int low, int value) {
    image[low] = static_cast<uint8_t>(value & 0xFF);
    image[low + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// After reading the record, weaponCount is recounted as the number of leading slots with a nonzero
// type, so types 2, 0, 5 give a count of 1. The count is final only once slot 4 has been read.
void Editor::loadWeapon(int slot) {
    Weapon& w = weapons[slot];
    const int at = weaponAt(slot);
    w.type = image[at + TypeAt];
    w.level = image[at + LevelAt];
    w.exp = image[at + ExpAt];
    w.maximumAmmo = word(at + MaximumAmmoAt);
    w.currentAmmo = word(at + CurrentAmmoAt);
    // The keys move over the leading filled slots as the save holds them.
    weaponCount = 0;
    while (weaponCount < 5 && weapons[weaponCount].type != 0) ++weaponCount;
}

// Only the low byte of type, level and exp is kept, so an exp of 300 is stored as 44; each
// ammunition value is written as a word.
void Editor::storeWeapon(int slot) {
    const Weapon& w = weapons[slot];
    const int at = weaponAt(slot);
    image[at + TypeAt] = static_cast<uint8_t>(w.type & 0xFF);
    image[at + LevelAt] = static_cast<uint8_t>(w.level & 0xFF);
    image[at + ExpAt] = static_cast<uint8_t>(w.exp & 0xFF);
    setWord(at + MaximumAmmoAt, w.maximumAmmo);
    setWord(at + CurrentAmmoAt, w.currentAmmo);
}

// itemCount counts the leading nonzero item types, like weaponCount.
void Editor::loadItem(int slot) {
    items[slot].type = image[itemAt(slot)];
    itemCount = 0;
    while (itemCount < 24 && items[itemCount].type != 0) ++itemCount;
}

// The item chooser is left out here; somethingToCancel adds it.
bool Editor::editorOpen() const { return healthStep != 0 || weapons[selectedWeapon].menuChoice != 0 || prompt != 0; }

void Editor::key(unsigned char code, int modifiers) {
    // Capital letters are folded to lower case by adding 32, so 'X' counts as 'x'.
    const int key = code >= 'A' && code <= 'Z' ? code + 32 : code;
    // Enter is taken with no modifier, with Shift, or with a combination, and is skipped only for
    // Alt alone or Ctrl alone.
    if (key == 13 && modifiers != Alt && modifiers != Ctrl) enter();
    const bool typing = DigitsTypeWithAnyModifier || modifiers == 0 || modifiers == Shift;
    if (key >= '0' && key <= '9' && typing) {
        // Digits reach the health form, or the stats form's fields, which start at edit step 2.
        if (healthStep != 0) healthDigit(static_cast<char>(key));
        if (weapons[selectedWeapon].editStep > 1) weaponDigit(static_cast<char>(key));
    }
    if (key == 8) {
        if (healthStep != 0) healthErase();
        if (weapons[selectedWeapon].editStep > 1) weaponErase();
    }
    // altText is cleared again by any arrow key and by closing the item chooser.
    if (key == 'x') altText = true;
    // Escape is the editor's own addition: it cancels what is open.
    if (key == 27) escape();
    // Codes 19, 26 and 25 are the control codes of Ctrl+S, Ctrl+Z and Ctrl+Y. Ctrl+S only asks for
    // a save; frame carries it out.
    if (modifiers == Ctrl && key == 19) {
        saveRequested = true;
        if (chooserOpen) ++reached[SaveWhileChooserOpen];
    }
    // Alt+Enter switches the display mode and reaches no editor.
    // Ctrl+Z first cancels whatever Escape would; only with nothing open does
    // it (or Ctrl+Y, Ctrl+Shift+Z) step through the confirmed edits.
    if (modifiers == Ctrl && key == 26) {
        if (somethingToCancel()) {
            ++reached[UndoClosedAForm];
            escape();
        } else if (shown > 0) {
            // Stepping back from the state that was last saved means undoing across that save.
            if (states[shown] == saved) ++reached[UndoneAcrossASave];
            showState(shown - 1);
        }
    }
    if (((modifiers == Ctrl && key == 25) || (modifiers == (Ctrl | Shift) && key == 26)) && !somethingToCancel() &&
        shown + 1 < states.size())
        showState(shown + 1);
    // Runs after every key; after an undo or redo the image already equals states[shown], so
    // nothing is added.
    noteEdit();
}

bool Editor::somethingToCancel() const { return editorOpen() || items[selectedItem].choosing; }

// Any key that left the image other than the state shown made an edit.
void Editor::noteEdit() {
    // Example: with four states and shown at 1, an edit drops states 2 and 3, appends the new
    // image as state 2 and shows it.
    if (image == states[shown]) return;
    if (shown + 1 < states.size()) ++reached[RedoDropped];
    states.resize(shown + 1);
    states.push_back(image);
    ++shown;
}

// The state's bytes come back with every record read from them; the focus
// and selection go to the first byte (in file order) that differs.
void Editor::showState(std::size_t state) {
    // The differing byte is looked for between the state shown before the move and the target,
    // before shown changes.
    int first = -1;
    for (int i = 0; i < ImageSize && first < 0; ++i)
        if (states[shown][i] != states[state][i]) first = i;
    shown = state;
    image = states[state];
    for (int s = 0; s < 5; ++s) loadWeapon(s);
    for (int i = 0; i < 24; ++i) loadItem(i);
    current = word(CurrentHealthAt);
    maximum = word(MaximumHealthAt);
    if (first < 0) return;
    // The byte's offset picks the group: below 56 is health; 56 to 215 is a weapon, byte 100
    // giving slot (100 - 56) / 20 = 2; from 216 on is an item, byte 268 giving slot 13.
    if (first < 56) {
        focus = 0;
    } else if (first < 216) {
        focus = 1;
        selectedWeapon = (first - 56) / 20;
    } else {
        focus = 2;
        selectedItem = (first - 216) / 4;
    }
    // The selection may sit on the first empty slot but not past it, and never past slot 4 or 23.
    const int lastWeapon = weaponCount < 5 ? weaponCount : 4, lastItem = itemCount < 24 ? itemCount : 23;
    if (selectedWeapon > lastWeapon) selectedWeapon = lastWeapon;
    if (selectedItem > lastItem) selectedItem = lastItem;
}

void Editor::specialKey(int code) {
    // Other codes are ignored and leave altText as it is.
    if (code < Left || code > Down) return;
    altText = false;
    switch (code) {
        case Left: left(); break;
        case Right: right(); break;
        case Up: up(); break;
        case Down: down(); break;
    }
}

void Editor::frame() {
    // The save takes effect at the next frame, and saved from then on marks the state undo
    // compares with.
    if (saveRequested) {
        saveRequested = false;
        saved = image;
    }
}

void Editor::enter() {
    Weapon& w = weapons[selectedWeapon];
    // Prompt values: 0 is closed and 1 to 3 are its options; Enter opens it at 1, and on 3 closes
    // it.
    if (focus == 4) {
        // A save that fails keeps the prompt open in the editor; the random
        // sessions never press Save or Don't Save.
        if (prompt == 0)
            prompt = 1;
        else if (prompt == 1)
            ending = Ending::SavesAndEnds;
        else if (prompt == 2)
            ending = Ending::EndsWithoutSaving;
        else
            prompt = 0;
    } else if (focus == 0 && healthStep == 0) {
        // The form starts with current at 0, so the first digit typed replaces it instead of being
        // appended.
        healthStep = 1;
        current = 0;
    } else if (healthStep != 0) {
        // Step 1 is the current health, step 2 the maximum and step 3 the confirming step;
        // entering step 3 lowers current to maximum, and Enter there writes both words into the
        // image and closes the form.
        if (healthStep == 1) {
            healthStep = 2;
            maximum = 0;
        } else if (healthStep == 2) {
            healthStep = 3;
            healthLower();
        } else {
            healthLower();
            setWord(CurrentHealthAt, current);
            setWord(MaximumHealthAt, maximum);
            healthStep = 0;
        }
    } else if (focus == 1 && w.menuChoice == 0 && w.editStep == 0) {
        w.menuChoice = 1;
    } else if (w.menuChoice != 0) {
        weaponEnter(selectedWeapon);
    } else if (focus == 2) {
        // Confirming writes the type's low byte into the item's byte and recounts the filled
        // items.
        Item& item = items[selectedItem];
        if (!item.choosing) {
            item.choosing = true;
            chooserOpen = true;
        } else {
            item.choosing = false;
            chooserOpen = false;
            altText = false;
            image[itemAt(selectedItem)] = static_cast<uint8_t>(item.type & 0xFF);
            loadItem(selectedItem);
        }
    }
}

// Escape closes what is open without writing anything into the image; the
// record is read back as the image holds it.
void Editor::escape() {
    // One thing is closed per press, in this order: prompt, health form, weapon menu, item
    // chooser.
    Weapon& w = weapons[selectedWeapon];
    Item& item = items[selectedItem];
    if (prompt != 0) {
        ++reached[EscapeInQuitPrompt];
        prompt = 0;
    } else if (healthStep != 0) {
        ++reached[EscapeInHealthForm];
        healthStep = 0;
        current = word(CurrentHealthAt);
        maximum = word(MaximumHealthAt);
    } else if (w.menuChoice != 0) {
        // In the chooser or the stats form Escape goes back to the menu; only at the menu itself
        // does it close it. loadWeapon then drops whatever was not stored.
        ++reached[w.editStep == 0 ? EscapeInWeaponMenu : w.editStep == 1 ? EscapeInWeaponChooser : EscapeInStatsForm];
        if (w.editStep == 0) w.menuChoice = 0;
        w.editStep = 0;
        chooserOpen = false;
        loadWeapon(selectedWeapon);
    } else if (item.choosing) {
        ++reached[EscapeInItemChooser];
        item.choosing = false;
        chooserOpen = false;
        altText = false;
        loadItem(selectedItem);
    }
}

void Editor::healthLower() {
    // Example: current 50 with maximum 30 becomes 30.
    if (current > maximum) {
        current = maximum;
        ++reached[HealthCurrentLowered];
    }
}

void Editor::healthDigit(char digit) {
    int* field = healthStep == 1 ? &current : healthStep == 2 ? &maximum : nullptr;
    if (!field) return;
    // A length of 6 allows five digits; the HealthLimit clamp then applies.
    append(*field, digit, 6);
    if (*field > HealthLimit) {
        *field = HealthLimit;
        ++reached[HealthLimited];
    }
}

void Editor::healthErase() {
    int* field = healthStep == 1 ? &current : healthStep == 2 ? &maximum : nullptr;
    if (field) dropLast(*field);
}

// Every Enter stores the record and reads it back, which writes typed stats into the image and
// recounts weaponCount. menuChoice 3 closes the menu; 1 opens the chooser and 2 the stats form at
// its level field; in the form Enter moves on through steps 2 to 6, and step 6 returns to the
// menu.
void Editor::weaponEnter(int slot) {
    Weapon& w = weapons[slot];
    if (w.menuChoice == 3) {
        w.menuChoice = 0;
    } else if (w.editStep == 1) {
        w.editStep = 0;
        chooserOpen = false;
    } else if (w.menuChoice == 1) {
        w.editStep = 1;
        chooserOpen = true;
    } else if (w.menuChoice == 2 && w.editStep == 0) {
        w.editStep = 2;
    } else if (w.editStep >= 2) {
        w.editStep = w.editStep == 6 ? 0 : w.editStep + 1;
    }
    storeWeapon(slot);
    loadWeapon(slot);
}

void Editor::weaponDigit(char digit) {
    Weapon& w = weapons[selectedWeapon];
    switch (w.editStep) {
        case 2:
            // A level is replaced, not appended, and only 1, 2 or 3 is taken.
            if (digit >= '1' && digit <= '3') w.level = digit - '0';
            break;
        case 3: {
            // A level outside 1 to 3 can only come from the save's byte; it is counted before the
            // exp is limited.
            if (w.level == 0) ++reached[ExpAtLevelZero];
            if (w.level > 3) ++reached[ExpAboveLevelThree];
            append(w.exp, digit, 3);
            // A weapon type byte the table does not know has no threshold.
            // Levels outside 1 to 3 have none either; the editor takes the
            // nearest level's.
            if (!knownWeapon(w.type)) break;
            // Example: type 2 at level 1 has threshold 10, so typing 1 and 5 gives 15, which
            // becomes 9. Where the threshold is 0 below level 3 the value becomes -1, which the
            // next check raises to 0.
            const int levelIndex = w.level < 1 ? 0 : w.level > 3 ? 2 : w.level - 1;
            const int threshold = Thresholds[w.type][levelIndex];
            if (w.exp >= threshold) {
                w.exp = w.level < 3 ? threshold - 1 : threshold;
                ++reached[ExpLimited];
            }
            if (w.exp < 0) w.exp = 0;
            break;
        }
        case 4:
        case 5: {
            int& ammo = w.editStep == 4 ? w.currentAmmo : w.maximumAmmo;
            // A fifth digit is refused, so the clamp catches a value above 9999 read from the
            // save: 12000 becomes 9999 at the next digit typed.
            append(ammo, digit, 5);
            if (ammo > AmmoLimit) {
                ammo = AmmoLimit;
                ++reached[AmmoLimited];
            }
            break;
        }
        default: break;
    }
}

void Editor::weaponErase() {
    Weapon& w = weapons[selectedWeapon];
    // Step 6 has no field, so Backspace there does nothing.
    int* field = w.editStep == 2   ? &w.level
                 : w.editStep == 3 ? &w.exp
                 : w.editStep == 4 ? &w.currentAmmo
                 : w.editStep == 5 ? &w.maximumAmmo
                                   : nullptr;
    if (field) dropLast(*field);
}

// A chooser move from a type the table does not know starts over at No
// Weapon: the editor's choice, as the table has no row to move from.
void Editor::weaponUp() {
    Weapon& w = weapons[selectedWeapon];
    if (w.editStep == 0) {
        // Menu choices 1 to 3 wrap: Up from 1 goes to 3.
        w.menuChoice = w.menuChoice == 1 ? 3 : w.menuChoice - 1;
    } else if (w.editStep == 1) {
        if (!knownWeapon(w.type)) {
            ++reached[UnknownWeaponTypeMoved];
            w.type = 0;
        } else {
            if (w.type == 0 || w.type == 10) ++reached[WeaponChooserWrapped];
            w.type = weaponChooserUp(w.type);
        }
    } else {
        // Indexed by edit step: level and exp go up to the confirming step 6, current to level,
        // maximum to current, and 6 to maximum.
        static const int to[7] = {0, 0, 6, 6, 2, 4, 5};  // level, exp, current, maximum, OK
        w.editStep = to[w.editStep];
    }
}

void Editor::weaponDown() {
    Weapon& w = weapons[selectedWeapon];
    if (w.editStep == 0) {
        w.menuChoice = w.menuChoice == 3 ? 1 : w.menuChoice + 1;
    } else if (w.editStep == 1) {
        if (!knownWeapon(w.type)) {
            ++reached[UnknownWeaponTypeMoved];
            w.type = 0;
        } else {
            if (w.type == 9 || w.type == 13) ++reached[WeaponChooserWrapped];
            w.type = weaponChooserDown(w.type);
        }
    } else {
        // Going down: level to current, exp to 6, current to maximum, maximum to 6, and 6 wraps to
        // level.
        static const int to[7] = {0, 0, 4, 6, 5, 6, 2};
        w.editStep = to[w.editStep];
    }
}

void Editor::weaponSideways() {
    Weapon& w = weapons[selectedWeapon];
    if (w.editStep == 0) return;
    if (w.editStep == 1) {
        if (!knownWeapon(w.type)) {
            ++reached[UnknownWeaponTypeMoved];
            w.type = 0;
        } else {
            w.type = weaponChooserSideways(w.type);
        }
    } else {
        // Exp goes to level; every other step goes to exp, so maximum at step 5 goes to 3.
        w.editStep = w.editStep == 3 ? 2 : 3;
    }
}

void Editor::left() {
    if (focus == 1) {
        Weapon& w = weapons[selectedWeapon];
        if (w.menuChoice == 0) {
            // Wrapping left from slot 0 goes to the first empty slot, or to slot 4 when all five
            // are filled.
            if (--selectedWeapon < 0) {
                selectedWeapon = weaponCount < 5 ? weaponCount : 4;
                ++reached[WeaponSelectionWrapped];
            }
        } else if (w.editStep >= 1) {
            weaponSideways();
        }
    }
    if (focus == 2) {
        Item& item = items[selectedItem];
        if (!item.choosing) {
            int& slot = selectedItem;
            --slot;
            if (slot < 0) {
                slot = itemCount < 6 ? itemCount : 5;
                ++reached[ItemSelectionWrapped];
            } else {
                // Leaving a row's first column lands on the previous slot, the end of the row
                // above, which is moved to the last column of the same row, then held at the first
                // empty slot. Example with 8 items: slot 6 goes to 5, to 11, to 8.
                if (slot == 5)
                    slot = 11;
                else if (slot == 11)
                    slot = 17;
                else if (slot == 17)
                    slot = 23;
                if (slot > itemCount) slot = itemCount;
            }
        } else if (!knownItem(item.type)) {
            ++reached[UnknownItemTypeMoved];
            item.type = 0;
        } else {
            int& t = item.type;
            if (t % 6 == 0) ++reached[ItemChooserWrapped];
            // The chooser's rows of six wrap: 0 goes to 5, 12 to 17, and 36, in the last row of
            // four, goes to 39.
            t -= 1;
            if (t < 0)
                t = 5;
            else if (t == 5 || t == 11 || t == 17 || t == 23 || t == 29)
                t += 6;
            else if (t == 35)
                t = 39;
        }
    }
    // The prompt's three options wrap left from 1 to 3.
    if (focus == 4 && prompt != 0) prompt = prompt == 1 ? 3 : prompt - 1;
}

void Editor::right() {
    if (focus == 1) {
        Weapon& w = weapons[selectedWeapon];
        if (w.menuChoice == 0) {
            if (++selectedWeapon > (weaponCount < 5 ? weaponCount : 4)) {
                selectedWeapon = 0;
                ++reached[WeaponSelectionWrapped];
            }
        } else if (w.editStep >= 1) {
            weaponSideways();
        }
    }
    if (focus == 2) {
        Item& item = items[selectedItem];
        if (!item.choosing) {
            int& slot = selectedItem;
            ++slot;
            // Passing column 5 wraps to the row's first column: slot 5 goes to 6, then back to 0.
            if (slot % 6 == 0) {
                slot -= 6;
                ++reached[ItemSelectionWrapped];
            } else if (slot > itemCount) {
                // Going past the first empty slot moves to the start of a row picked by itemCount.
                // Example with 8 items: slot 8 goes to 9, which is past 8, so to 6.
                slot = itemCount < 6 ? 0 : itemCount <= 12 ? 6 : itemCount <= 18 ? 12 : 18;
                ++reached[ItemRightPastEmptyRow1 + slot / 6];
                if (itemCount == 12) ++reached[ItemRightPastEmptyAt12];
                if (itemCount == 18) ++reached[ItemRightPastEmptyAt18];
            }
        } else if (!knownItem(item.type)) {
            ++reached[UnknownItemTypeMoved];
            item.type = 0;
        } else {
            int& t = item.type;
            if (t % 6 == 5 || t == 39) ++reached[ItemChooserWrapped];
            // Right in the chooser wraps 5 to 0 and 39 to 36.
            if (t == 39)
                t = 36;
            else if (t % 6 == 5)
                t -= 5;
            else
                ++t;
        }
    }
    if (focus == 4 && prompt != 0) prompt = prompt == 3 ? 1 : prompt + 1;
}

void Editor::up() {
    // While a form, menu or prompt is open, Up stays inside it; the health steps wrap from 1 to 3.
    if (editorOpen()) {
        if (healthStep != 0) {
            healthStep = healthStep == 1 ? 3 : healthStep - 1;
        } else if (weapons[selectedWeapon].menuChoice != 0) {
            weaponUp();
        }
        return;
    }
    Item& item = items[selectedItem];
    if (focus == 2 && (selectedItem >= 6 || item.choosing)) {
        if (!item.choosing) {
            selectedItem -= 6;
        } else if (!knownItem(item.type)) {
            ++reached[UnknownItemTypeMoved];
            item.type = 0;
        } else {
            int& t = item.type;
            if (t < 6) ++reached[ItemChooserWrapped];
            // Example: 3 goes to -3 and then 39; 4 goes to -2, to 40, to 34.
            t -= 6;
            if (t < 0) t += 42;
            if (t > 39) t -= 6;
        }
        return;
    }
    // Focus groups 0 to 4 wrap: Up from 0 goes to 4.
    focus = focus == 0 ? 4 : focus - 1;
}

void Editor::down() {
    if (editorOpen()) {
        if (healthStep != 0) {
            // Leaving any health step lowers current to maximum; the step after 3 wraps to 1.
            ++healthStep;
            healthLower();
            if (healthStep == 4) healthStep = 1;
        } else if (weapons[selectedWeapon].menuChoice != 0) {
            weaponDown();
        }
        return;
    }
    if (focus == 2) {
        Item& item = items[selectedItem];
        if (item.choosing) {
            if (!knownItem(item.type)) {
                ++reached[UnknownItemTypeMoved];
                item.type = 0;
            } else {
                int& t = item.type;
                if (t >= 34) ++reached[ItemChooserWrapped];
                // Example: 34 goes to 40, then -2, then 4; 36 goes to 42, then 0.
                t += 6;
                if (t > 39) t -= 42;
                if (t < 0) t += 6;
            }
            return;
        }
        const int lastSelectable = itemCount < 24 ? itemCount : 23;
        // Down leaves the grid when the slot below lies past the first empty slot. With 8 items,
        // slot 3 leaves, since 9 is past 8, while slot 2 moves to 8.
        if (selectedItem + 6 > lastSelectable) {
            focus = 3;
            ++reached[ItemGridLeftDownward];
        } else {
            selectedItem += 6;
        }
        return;
    }
    // Down from 4 wraps to 0.
    focus = focus == 4 ? 0 : focus + 1;
}

}  // namespace model
