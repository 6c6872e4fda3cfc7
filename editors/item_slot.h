// One inventory slot of the profile: its record, the item-type chooser that
// Enter opens on it, and the drawing of its tile, cursor and description.
#pragma once

#include "editors/item_types.h"
#include "editors/ui_state.h"
#include "profile/field_map.h"

#include <cstdint>

struct ItemSlot {
    Picture icon;  // the type's icon as of the last load
    int32_t type;  // 0 is no item; while choosing, the highlighted type
    int32_t x;     // left edge of the tile
    int32_t y;     // vertical middle of the tile
    int32_t choosing;

    // Reads the slot from the profile image, and recounts the filled slots.
    void load(int index);
    // Opens the chooser, or closes it and stores the highlighted type.
    void enter(int index);
    int32_t isChoosing() const { return choosing; }
    int32_t itemType() const { return type; }
    void chooserUp();
    void chooserDown();
    void chooserLeft();
    void chooserRight();
    // Escape: closes the chooser; the slot keeps the type it had.
    void cancel(int index);

    void draw(int index, const UiState& ui) const;
    void drawChooser(const UiState& ui) const;
};

extern ItemSlot itemSlots[ItemSlotCount];

// Draws the filled item slots and the first empty one.
void drawItemPass(const UiState& ui);
