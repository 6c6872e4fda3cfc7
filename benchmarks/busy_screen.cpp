/*
 * Builds the busiest screen for timing: profile() writes five weapons and a value in every item
 * slot into the demo save's bytes, writeGameDirectory stores that save in a fixture game
 * directory, and show() puts the shared editor state (uiState, healthEditor, quitPrompt and every
 * slot) at one fixed starting point, changing only interface fields.
 */
#include "benchmarks/busy_screen.h"

#include "editors/health_editor.h"
#include "editors/item_slot.h"
#include "editors/quit_prompt.h"
#include "editors/ui_state.h"
#include "editors/weapon_slot.h"
#include "profile/field_map.h"

namespace busy_screen {

fixtures::Bytes profile() {
    fixtures::Bytes bytes = fixtures::demoProfile();
    // Levels 1 to 3 over five types; every numeral four digits long.
    const fixtures::Weapon weapons[WeaponSlotCount] = {
        {2, 1, 5, 1234, 9999}, {3, 2, 12, 1234, 9999}, {4, 3, 20, 1234, 9999},
        {5, 2, 9, 1234, 9999}, {9, 3, 40, 1234, 9999},
    };
    for (int slot = 0; slot < WeaponSlotCount; ++slot) fixtures::putWeapon(bytes.data(), slot, weapons[slot]);
    // Slot n gets n + 1, so each item slot holds a distinct nonzero value.
    for (int slot = 0; slot < ItemSlotCount; ++slot)
        bytes[ItemSlotFieldMap[slot]] = static_cast<unsigned char>(slot + 1);
    return bytes;
}

void writeGameDirectory(const std::string& directory) {
    fixtures::makeGameDirectory(directory);
    // Written after the directory is made, so this save is the one left at Profile.dat.
    fixtures::writeFile(directory + "/Profile.dat", profile());
}

void show(bool withDescription) {
    uiState.focus = FocusWeapons;
    uiState.selectedWeaponSlot = 0;
    uiState.selectedItemSlot = 0;
    uiState.fastBlink = 1;
    uiState.slowBlink = 1;
    uiState.altText = 0;
    uiState.chooserOpen = 0;
    healthEditor.step = 0;
    quitPrompt.choice = ChoiceClosed;
    for (WeaponSlot& slot : weaponSlots) {
        slot.menuChoice = MenuClosed;
        slot.editStep = StepMenu;
    }
    for (ItemSlot& slot : itemSlots) slot.choosing = 0;
    // Only slot 0 opens its stats form at current ammo; with a description every slot stays closed
    // at StepMenu.
    if (!withDescription) {
        weaponSlots[0].menuChoice = MenuChangeStats;
        weaponSlots[0].editStep = StepCurrentAmmo;
    }
}

}  // namespace busy_screen
