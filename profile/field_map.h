// Where each edited field lives in Profile.dat.
//
// The five weapon slots are 20-byte records from offset 56, the twenty-four
// item slots 4-byte fields from offset 216. Only the low byte (or the low two
// bytes of the ammunition counts) of each field is ever touched; the upper
// bytes go back to the file as they were read.
#pragma once

constexpr int WeaponSlotCount = 5;
constexpr int ItemSlotCount = 24;

// Columns of WeaponSlotFieldMap.
enum WeaponField {
    WeaponFieldType = 0,
    WeaponFieldLevel = 1,
    WeaponFieldExp = 2,
    WeaponFieldMaximumAmmoLow = 3,
    WeaponFieldMaximumAmmoHigh = 4,
    WeaponFieldCurrentAmmoLow = 5,
    WeaponFieldCurrentAmmoHigh = 6,
};

constexpr int WeaponSlotFieldMap[WeaponSlotCount][7] = {
    {56, 60, 64, 68, 69, 72, 73},        {76, 80, 84, 88, 89, 92, 93},        {96, 100, 104, 108, 109, 112, 113},
    {116, 120, 124, 128, 129, 132, 133}, {136, 140, 144, 148, 149, 152, 153},
};

constexpr int ItemSlotFieldMap[ItemSlotCount] = {
    216, 220, 224, 228, 232, 236, 240, 244, 248, 252, 256, 260,
    264, 268, 272, 276, 280, 284, 288, 292, 296, 300, 304, 308,
};

// Health words, low byte first.
constexpr int MaximumHealthLow = 28;
constexpr int MaximumHealthHigh = 29;
constexpr int CurrentHealthLow = 32;
constexpr int CurrentHealthHigh = 33;
