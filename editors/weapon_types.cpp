#include "editors/weapon_types.h"

WeaponType WeaponTypeTable[WeaponTypeCount] = {
    {"No Weapon", 0, 42, {0, 0, 0}, {}},
    {"Snake", 1, 81, {30, 30, 20}, {}},
    {"Polar Star", 2, 179, {10, 20, 10}, {}},
    {"Fireball", 3, 276, {10, 20, 25}, {}},
    {"Machine Gun", 4, 378, {30, 30, 0}, {}},
    {"Missile Launcher", 5, 488, {10, 25, 10}, {}},
    {"No Weapon", 0, 42, {0, 0, 0}, {}},
    {"Bubbler", 7, 607, {10, 20, 5}, {}},
    {"No Weapon", 0, 42, {0, 0, 0}, {}},
    {"Blade", 9, 714, {30, 50, 0}, {}},
    {"Super Missile", 10, 816, {25, 50, 10}, {}},
    {"No Weapon", 0, 42, {0, 0, 0}, {}},
    {"Nemesis", 12, 928, {1, 1, 0}, {}},
    {"Spur", 13, 1018, {0, 0, 0}, {}},
};
