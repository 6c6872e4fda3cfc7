// The fourteen weapon types: names, description positions in the game text,
// experience needed per level, and icons.
#pragma once

#include "render/image_catalogue.h"

#include <cstddef>
#include <cstdint>

constexpr int WeaponTypeCount = 14;

struct WeaponType {
    char name[20];
    int32_t textOffset;
    int32_t expThreshold[3];  // for levels 1, 2 and 3
    Picture icon;             // black for the rows without a weapon
};

// Rows 6, 8 and 11 are unused by the game; they repeat "No Weapon" and the
// chooser skips them.
extern const WeaponType WeaponTypeTable[WeaponTypeCount];

inline bool isKnownWeaponType(int32_t type) { return type >= 0 && type < WeaponTypeCount; }

// The description of weapon `type`, in UTF-8: from its position in the
// English release's script, through `buffer`, or from its event in any
// other script.
const char* weaponTypeDescription(int32_t type, bool byEvent, char* buffer, std::size_t capacity);
