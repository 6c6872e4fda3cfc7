// The fourteen weapon types: names, description positions in the game text,
// experience needed per level, and icons.
#pragma once

#include <cstdint>

constexpr int WeaponTypeCount = 14;
constexpr int WeaponIconBytes = 16 * 16 * 3;

struct WeaponType {
    char name[20];
    int32_t textOffset;
    int32_t expThreshold[3];  // for levels 1, 2 and 3
    unsigned char icon[WeaponIconBytes];
};

// Rows 6, 8 and 11 are unused by the game; they repeat "No Weapon" and the
// chooser skips them. Icons are filled at start-up by assembleWeaponIcons.
extern WeaponType WeaponTypeTable[WeaponTypeCount];

inline bool isKnownWeaponType(int32_t type) { return type >= 0 && type < WeaponTypeCount; }
