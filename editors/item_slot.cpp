#include "editors/item_slot.h"

#include "app/ui_state.h"
#include "audio/sound_cue.h"
#include "profile/profile_image.h"

#include <cstring>

ItemSlot itemSlots[ItemSlotCount];

namespace {

// Each slot's tile anchor: its left edge and vertical middle.
constexpr int32_t ItemSlotPositions[ItemSlotCount][2] = {
    {96, 311}, {160, 311}, {224, 311}, {288, 311}, {352, 311}, {416, 311},
    {96, 279}, {160, 279}, {224, 279}, {288, 279}, {352, 279}, {416, 279},
    {96, 247}, {160, 247}, {224, 247}, {288, 247}, {352, 247}, {416, 247},
    {96, 215}, {160, 215}, {224, 215}, {288, 215}, {352, 215}, {416, 215},
};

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

}  // namespace

void ItemSlot::load(int index) {
    type = readProfileByte(ItemSlotFieldMap[index]);
    if (isKnownItemType(type))
        std::memcpy(icon, ItemTypeTable[type].icon, sizeof icon);
    else
        std::memset(icon, 0, sizeof icon);
    x = ItemSlotPositions[index][0];
    y = ItemSlotPositions[index][1];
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
        if (type < 0) type = 5;
        else if (type == 5 || type == 11 || type == 17 || type == 23 || type == 29) type += 6;
        else if (type == 35) type = 39;
    }
    playCue(itemCue);
}

void ItemSlot::chooserRight() {
    if (!startOver(type)) {
        if (type == 39) type = 36;
        else if (type % 6 == 5) type -= 5;
        else ++type;
    }
    playCue(itemCue);
}
