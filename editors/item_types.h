// The forty item types: two description positions in the game text each,
// and icons.
#pragma once

#include <cstdint>

constexpr int ItemTypeCount = 40;
constexpr int ItemIconBytes = 32 * 16 * 3;

struct ItemType {
    int32_t textOffset;
    int32_t altTextOffset;  // the second description, shown after x
    unsigned char icon[ItemIconBytes];
};

// Icons of types 1 to 39 are filled at start-up by assembleItemIcons; type 0
// (no item) stays black and is never drawn.
extern ItemType ItemTypeTable[ItemTypeCount];

inline bool isKnownItemType(int32_t type) { return type >= 0 && type < ItemTypeCount; }
