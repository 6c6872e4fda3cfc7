/*
 * Mirrors the five weapon slots from the profile image and runs each slot's edit form: a menu of
 * Change Weapon, Change Stats and OK, a type chooser, and stats rows for level, exp, current and
 * maximum ammunition followed by OK. Every enter stores the slot and then reloads it, so the image
 * holds each value confirmed so far, while cancel reloads without storing and drops what was typed
 * since. Each load recounts the leading filled slots into uiState.weaponSlotCount. Chooser moves
 * cover two columns of types and step past rows 6, 8 and 11.
 */
#include "editors/weapon_slot.h"

#include "audio/sound_cue.h"
#include "editors/number_entry.h"
#include "profile/profile_image.h"

WeaponSlot weaponSlots[WeaponSlotCount];

namespace {

// Where each slot's tile stands.
constexpr int32_t WeaponSlotPositions[WeaponSlotCount][2] = {
    {98, 411}, {178, 411}, {258, 411}, {338, 411}, {418, 411},
};

constexpr int32_t AmmoLimit = 9999;

int32_t* fieldOfStep(WeaponSlot& slot) {
    switch (slot.editStep) {
        case StepLevel: return &slot.level;
        case StepExp: return &slot.exp;
        case StepCurrentAmmo: return &slot.currentAmmo;
        case StepMaximumAmmo: return &slot.maximumAmmo;
        default: return nullptr;
    }
}

// The chooser lists types in two columns and never stops on the unused
// rows 6, 8 and 11.
int32_t chooserUp(int32_t type) {
    // Up from 0 wraps to 9, the bottom of the first column, and up from 10 wraps to 13; a move
    // onto a skipped row goes one further, so 7 becomes 5.
    if (type == 0)
        type = 9;
    else if (type == 10)
        type = 13;
    else
        --type;
    if (type == 11) type = 10;
    if (type == 8) type = 7;
    if (type == 6) type = 5;
    return type;
}

int32_t chooserDown(int32_t type) {
    // Down from 9 wraps to 0 and from 13 to 10; 5 goes on past 6 to 7.
    if (type == 9)
        type = 0;
    else if (type == 13)
        type = 10;
    else
        ++type;
    if (type == 11) type = 12;
    if (type == 8) type = 9;
    if (type == 6) type = 7;
    return type;
}

int32_t chooserSideways(int32_t type) {
    // Pairs the columns: 0 with 10, 1 with 12, 2 with 13; 3 to 9 all go to 13, and 12 and 13 come
    // back to 1 and 2.
    if (type < 2)
        type += 10;
    else if (type == 2)
        type += 11;
    else if (type <= 9)
        type = 13;
    else if (type == 10)
        type -= 10;
    else
        type -= 11;
    // 1 plus 10 lands on the unused 11, so it is moved to 12.
    if (type == 11) type = 12;
    return type;
}

// A type byte the table does not know (14 and up, from other software or a
// damaged save) is kept as read: the slot shows a black icon and no
// description, and no chooser entry is lit for it. Any chooser move starts
// over at "No Weapon", so every move lands on a listed type.
int32_t moveInChooser(int32_t type, int32_t (*move)(int32_t)) { return isKnownWeaponType(type) ? move(type) : 0; }

// The keys move over the filled slots and the first empty one.
void countFilledSlots() {
    int32_t count = 0;
    while (count < WeaponSlotCount && weaponSlots[count].type != 0) ++count;
    uiState.weaponSlotCount = count;
}

}  // namespace

void WeaponSlot::load(int slotIndex) {
    const int* field = WeaponSlotFieldMap[slotIndex];
    type = readProfileByte(field[WeaponFieldType]);
    // An unknown type keeps its byte but shows the no-weapon picture.
    icon = isKnownWeaponType(type) ? WeaponTypeTable[type].icon : noWeaponIcon;
    level = readProfileByte(field[WeaponFieldLevel]);
    exp = readProfileByte(field[WeaponFieldExp]);
    currentAmmo = readProfileWord(field[WeaponFieldCurrentAmmoLow], field[WeaponFieldCurrentAmmoHigh]);
    maximumAmmo = readProfileWord(field[WeaponFieldMaximumAmmoLow], field[WeaponFieldMaximumAmmoHigh]);
    x = WeaponSlotPositions[slotIndex][0];
    y = WeaponSlotPositions[slotIndex][1];
    countFilledSlots();
}

void WeaponSlot::store(int slotIndex) const {
    const int* field = WeaponSlotFieldMap[slotIndex];
    writeProfileByte(field[WeaponFieldType], type);
    writeProfileByte(field[WeaponFieldLevel], level);
    writeProfileByte(field[WeaponFieldExp], exp);
    writeProfileWord(field[WeaponFieldMaximumAmmoLow], field[WeaponFieldMaximumAmmoHigh], maximumAmmo);
    writeProfileWord(field[WeaponFieldCurrentAmmoLow], field[WeaponFieldCurrentAmmoHigh], currentAmmo);
}

void WeaponSlot::openMenu() { menuChoice = MenuChangeWeapon; }

void WeaponSlot::closeMenu() { menuChoice = MenuClosed; }

void WeaponSlot::enter(int slotIndex) {
    // The order of checks matters: OK closes first, then a chooser open under Change Weapon
    // returns to the menu before the Change Weapon case could reopen it.
    if (menuChoice == MenuOk) {
        closeMenu();
    } else if (editStep == StepChooser) {
        editStep = StepMenu;
        uiState.chooserOpen = 0;
    } else if (menuChoice == MenuChangeWeapon) {
        editStep = StepChooser;
        uiState.chooserOpen = 1;
    } else if (menuChoice == MenuChangeStats && editStep == StepMenu) {
        editStep = StepLevel;
    } else if (editStep >= StepLevel) {
        // The stats rows advance one at a time, from level on, and OK goes back to the menu.
        editStep = editStep == StepOk ? StepMenu : editStep + 1;
    }
    // Storing then reloading sends every confirmed value to the image and refreshes the icon and
    // the filled-slot count; an Enter that only closes the menu stores too.
    store(slotIndex);
    load(slotIndex);
}

void WeaponSlot::cancel(int slotIndex) {
    // Only Escape at the menu closes it; from the chooser or the stats rows it returns to the
    // menu.
    if (editStep == StepMenu) closeMenu();
    editStep = StepMenu;
    uiState.chooserOpen = 0;
    load(slotIndex);
}

int32_t WeaponSlot::expThreshold() const {
    if (!isKnownWeaponType(type)) return -1;
    // Levels outside 1 to 3 (0 after erasing the digit, or from other
    // software) use the nearest level that has a threshold.
    const int32_t levelIndex = level < 1 ? 0 : level > 3 ? 2 : level - 1;
    return WeaponTypeTable[type].expThreshold[levelIndex];
}

void WeaponSlot::typeDigit(char character) {
    switch (editStep) {
        case StepLevel:
            // A level digit replaces the level rather than appending, and only 1 to 3 are taken.
            if (character >= '1' && character <= '3') level = character - '0';
            break;
        case StepExp: {
            appendDigit(exp, character, 2);
            const int32_t threshold = expThreshold();
            // Below level 3 exp stops one short of the threshold, at level 3 on it: with a
            // threshold of 10 at level 1, typing 15 leaves 9. A threshold of -1 sets no limit.
            if (threshold >= 0 && exp >= threshold) exp = level < 3 ? threshold - 1 : threshold;
            // A threshold of 0 below level 3 gives -1, which this lifts to 0.
            if (exp < 0) exp = 0;
            break;
        }
        case StepCurrentAmmo:
        case StepMaximumAmmo: {
            int32_t& ammo = editStep == StepCurrentAmmo ? currentAmmo : maximumAmmo;
            appendDigit(ammo, character, 4);
            if (ammo > AmmoLimit) ammo = AmmoLimit;
            break;
        }
        default: break;
    }
}

void WeaponSlot::eraseDigit() {
    if (int32_t* field = fieldOfStep(*this)) dropLastDigit(*field);
}

void WeaponSlot::moveUp() {
    if (editStep == StepMenu) {
        // Up from Change Weapon wraps to OK.
        menuChoice = menuChoice - 1 == MenuClosed ? MenuOk : menuChoice - 1;
    } else if (editStep == StepChooser) {
        type = moveInChooser(type, chooserUp);
        playCue(weaponCue);
    } else if (editStep == StepExp) {
        // Level and exp share a row, so up or down from exp goes straight to OK.
        editStep = StepOk;
    } else {
        --editStep;
        // Up from the current ammunition row skips exp to level, and up from level would reach the
        // chooser step, so it wraps to OK.
        if (editStep == StepExp) editStep = StepLevel;
        if (editStep == StepChooser) editStep = StepOk;
    }
}

void WeaponSlot::moveDown() {
    if (editStep == StepMenu) {
        menuChoice = menuChoice + 1 > MenuOk ? MenuChangeWeapon : menuChoice + 1;
    } else if (editStep == StepChooser) {
        type = moveInChooser(type, chooserDown);
        playCue(weaponCue);
    } else if (editStep == StepExp) {
        editStep = StepOk;
    } else {
        ++editStep;
        // Down from level skips exp to current ammunition, and down from OK wraps to level.
        if (editStep == StepExp) editStep = StepCurrentAmmo;
        if (editStep > StepOk) editStep = StepLevel;
    }
}

void WeaponSlot::moveSideways() {
    if (editStep == StepMenu) return;
    if (editStep == StepChooser) {
        type = moveInChooser(type, chooserSideways);
        playCue(weaponCue);
    } else {
        // From any stats row but exp this goes to exp; from exp it goes to level.
        editStep = editStep == StepExp ? StepLevel : StepExp;
    }
}
