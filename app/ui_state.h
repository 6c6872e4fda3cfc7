// The shell's process-wide state: which section has the keyboard, which
// slots are highlighted, the blink flags the timers flip, and the start-up
// flags the loaders set.
#pragma once

#include <cstdint>

enum Focus : int32_t {
    FocusHealth = 0,
    FocusWeapons = 1,
    FocusItems = 2,
    FocusAbout = 3,
    FocusExit = 4,
};

struct UiState {
    int32_t focus = FocusWeapons;
    int32_t selectedWeaponSlot = 0;
    int32_t selectedItemSlot = 0;
    int32_t weaponSlotCount = 0;  // leading filled weapon slots, recounted by each weapon pass
    int32_t itemSlotCount = 0;    // leading filled item slots, recounted by each item pass
    uint8_t altText = 0;          // show the second description of items
    uint8_t fastBlink = 0;        // flips every 33 ms: flashing highlights
    uint8_t slowBlink = 0;        // flips every 500 ms: the text caret
    uint8_t chooserOpen = 0;      // a weapon-type or item-type chooser is open
    uint8_t saveRequested = 0;    // Ctrl+S: the next frame writes the file
    uint8_t fullScreen = 0;
    int32_t profileLoaded = 0;
    int32_t gameTextFound = 0;
    uint8_t gameTextMismatch = 0;
};

extern UiState uiState;
