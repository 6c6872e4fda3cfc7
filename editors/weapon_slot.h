// One weapon slot of the profile: its record, its small edit form (menu,
// weapon-type chooser, stats rows) and the drawing of its tile and form.
#pragma once

#include "editors/ui_state.h"
#include "editors/weapon_types.h"
#include "profile/field_map.h"

#include <cstdint>

// menuChoice: the highlighted menu entry, or closed.
constexpr int32_t MenuClosed = 0;
constexpr int32_t MenuChangeWeapon = 1;
constexpr int32_t MenuChangeStats = 2;
constexpr int32_t MenuOk = 3;

// editStep: which part of the open form has the keys.
constexpr int32_t StepMenu = 0;
constexpr int32_t StepChooser = 1;
constexpr int32_t StepLevel = 2;
constexpr int32_t StepExp = 3;
constexpr int32_t StepCurrentAmmo = 4;
constexpr int32_t StepMaximumAmmo = 5;
constexpr int32_t StepOk = 6;

struct WeaponSlot {
    Picture icon;  // the type's icon as of the last load
    int32_t menuChoice;
    int32_t editStep;
    int32_t type;  // 0 is an empty slot; bytes of 14 and up are kept as read
    int32_t x, y;  // tile position
    int32_t level;
    int32_t exp;
    int32_t currentAmmo;
    int32_t maximumAmmo;  // 0 means infinite ammunition

    // Reads the slot from the profile image, and recounts the filled slots.
    void load(int slotIndex);
    void store(int slotIndex) const;
    void openMenu();
    void closeMenu();
    // Confirms the highlighted entry or row, then stores and reloads the slot.
    void enter(int slotIndex);
    void typeDigit(char character);
    void eraseDigit();
    void moveUp();
    void moveDown();
    void moveSideways();
    // Escape: the chooser or the stats form goes back to the menu, the menu
    // closes; either way the slot is reloaded, so what was highlighted or
    // typed since the last Enter is dropped.
    void cancel(int slotIndex);

    // The experience this slot's level can hold, or -1 when its type is
    // unknown and nothing limits it.
    int32_t expThreshold() const;

    // Drawing, from the record and the selection, focus and blink flags.
    void drawTile(int slotIndex, const UiState& ui) const;
    void drawIcon(int32_t atX, int32_t atY) const;
    void drawExpBar() const;
    void drawEditForm(const UiState& ui) const;
    void drawWeaponChooser(const UiState& ui) const;
};

extern WeaponSlot weaponSlots[WeaponSlotCount];

// One numeral of a weapon tile: up to four digits, 16 pixels apart, ORed
// in by a pattern of its own while the tile is selected. Leaves the blend as
// the tile drawing expects it.
void drawSlotNumber(int32_t x, int32_t y, int32_t value, bool selected, bool lowerLine);

// Draws the filled weapon slots, the first empty one, and the selected
// slot's experience bar.
void drawWeaponPass(const UiState& ui);
