#include "editors/item_slot.h"

#include "audio/sound_cue.h"
#include "profile/profile_image.h"
#include "render/layout.h"

ItemSlot itemSlots[ItemSlotCount];

namespace {

// A type byte of 40 or more (other software, a damaged save) has no row. It
// stays in the profile as read until the player chooses a type; the slot
// counts as filled, so the slots after it stay reachable, but shows no icon
// and no description, and no chooser cell is lit for it. Any chooser move
// starts over at "no item", a real type.
bool startOver(int32_t& type) {
    if (isKnownItemType(type)) return false;
    type = 0;
    return true;
}

// The keys move over the filled slots and the first empty one.
void countFilledSlots() {
    int32_t count = 0;
    while (count < ItemSlotCount && itemSlots[count].itemType() != 0) ++count;
    uiState.itemSlotCount = count;
}

}  // namespace

void ItemSlot::load(int index) {
    type = readProfileByte(ItemSlotFieldMap[index]);
    icon = isKnownItemType(type) ? ItemTypeTable[type].icon : noItemIcon;
    const Point tile = itemCell(ItemGridOrigin, index);
    x = tile.x;
    y = tile.y;
    countFilledSlots();
}

void ItemSlot::enter(int index) {
    if (!choosing) {
        choosing = 1;
        uiState.chooserOpen = 1;
        return;
    }
    choosing = 0;
    uiState.chooserOpen = 0;
    uiState.altText = 0;
    writeProfileByte(ItemSlotFieldMap[index], type);
    load(index);
}

void ItemSlot::cancel(int index) {
    choosing = 0;
    uiState.chooserOpen = 0;
    uiState.altText = 0;
    load(index);
}

void ItemSlot::chooserUp() {
    if (!startOver(type)) {
        type -= 6;
        if (type < 0) type += 42;
        if (type > 39) type -= 6;
    }
    playCue(itemCue);
}

void ItemSlot::chooserDown() {
    if (!startOver(type)) {
        type += 6;
        if (type > 39) type -= 42;
        if (type < 0) type += 6;
    }
    playCue(itemCue);
}

void ItemSlot::chooserLeft() {
    if (!startOver(type)) {
        type -= 1;
        if (type < 0)
            type = 5;
        else if (type == 5 || type == 11 || type == 17 || type == 23 || type == 29)
            type += 6;
        else if (type == 35)
            type = 39;
    }
    playCue(itemCue);
}

void ItemSlot::chooserRight() {
    if (!startOver(type)) {
        if (type == 39)
            type = 36;
        else if (type % 6 == 5)
            type -= 5;
        else
            ++type;
    }
    playCue(itemCue);
}
