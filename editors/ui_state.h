// The editor's process-wide state: which section has the keyboard, which
// slots are highlighted and how many are filled, the blink flags the
// shell's timers flip, and what the shell's start-up found. Keys and the
// editors change it; drawing only reads it.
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
    int32_t weaponSlotCount = 0;      // leading filled weapon slots, recounted whenever a slot loads
    int32_t itemSlotCount = 0;        // leading filled item slots, recounted whenever a slot loads
    uint8_t altText = 0;              // show the second description of items
    uint8_t fastBlink = 0;            // flips every 33 ms: flashing highlights
    uint8_t slowBlink = 0;            // flips every 500 ms: the text caret
    uint8_t chooserOpen = 0;          // a weapon-type or item-type chooser is open
    uint8_t saveRequested = 0;        // Ctrl+S: the next tick writes the file
    uint8_t fullScreenRequested = 0;  // Alt+Enter: the next tick switches
    uint8_t fullScreen = 0;
    int32_t profileLoaded = 0;
    int32_t gameTextFound = 0;
    uint8_t gameTextMismatch = 0;
    // The descriptions come by event, not from the English release's
    // positions.
    uint8_t gameTextByEvents = 0;
};

extern UiState uiState;
