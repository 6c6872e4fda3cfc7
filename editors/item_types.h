// The forty item types: two description positions in the game text each,
// and icons.
#pragma once

#include "render/image_catalogue.h"

#include <cstddef>
#include <cstdint>

constexpr int ItemTypeCount = 40;

struct ItemType {
    int32_t textOffset;
    int32_t altTextOffset;  // the second description, shown after x
    Picture icon;
};

// Type 0 (no item) has a black icon that is never drawn.
extern const ItemType ItemTypeTable[ItemTypeCount];

inline bool isKnownItemType(int32_t type) { return type >= 0 && type < ItemTypeCount; }

// The description of item `type`, or its second one, in UTF-8: from its
// position in the English release's script, through `buffer`, or from its
// event in any other script.
const char* itemTypeDescription(int32_t type, bool second, bool byEvent, char* buffer, std::size_t capacity);
