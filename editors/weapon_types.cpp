#include "editors/weapon_types.h"

WeaponType WeaponTypeTable[WeaponTypeCount] = {
    {"No Weapon", 42, {0, 0, 0}, {}},
    {"Snake", 81, {30, 30, 20}, {}},
    {"Polar Star", 179, {10, 20, 10}, {}},
    {"Fireball", 276, {10, 20, 25}, {}},
    {"Machine Gun", 378, {30, 30, 0}, {}},
    {"Missile Launcher", 488, {10, 25, 10}, {}},
    {"No Weapon", 42, {0, 0, 0}, {}},
    {"Bubbler", 607, {10, 20, 5}, {}},
    {"No Weapon", 42, {0, 0, 0}, {}},
    {"Blade", 714, {30, 50, 0}, {}},
    {"Super Missile", 816, {25, 50, 10}, {}},
    {"No Weapon", 42, {0, 0, 0}, {}},
    {"Nemesis", 928, {1, 1, 0}, {}},
    {"Spur", 1018, {0, 0, 0}, {}},
};
