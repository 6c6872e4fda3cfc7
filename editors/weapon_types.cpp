/*
 * Holds the weapon table in type order, which drawing code indexes directly by type, and chooses
 * the source of a description. weaponTypeDescription answers an out-of-range type with an empty
 * string. Otherwise it takes the event's text, or reads the row's textOffset through the caller's
 * buffer.
 */
#include "editors/weapon_types.h"

#include "profile/game_text.h"
#include "profile/script_events.h"

const WeaponType WeaponTypeTable[WeaponTypeCount] = {
    {"No Weapon", 42, {0, 0, 0}, noWeaponIcon},          {"Snake", 81, {30, 30, 20}, weaponIcon(0)},
    {"Polar Star", 179, {10, 20, 10}, weaponIcon(1)},    {"Fireball", 276, {10, 20, 25}, weaponIcon(2)},
    {"Machine Gun", 378, {30, 30, 0}, weaponIcon(3)},    {"Missile Launcher", 488, {10, 25, 10}, weaponIcon(4)},
    {"No Weapon", 42, {0, 0, 0}, noWeaponIcon},          {"Bubbler", 607, {10, 20, 5}, weaponIcon(5)},
    {"No Weapon", 42, {0, 0, 0}, noWeaponIcon},          {"Blade", 714, {30, 50, 0}, weaponIcon(6)},
    {"Super Missile", 816, {25, 50, 10}, weaponIcon(7)}, {"No Weapon", 42, {0, 0, 0}, noWeaponIcon},
    {"Nemesis", 928, {1, 1, 0}, weaponIcon(8)},          {"Spur", 1018, {0, 0, 0}, weaponIcon(9)},
};

const char* weaponTypeDescription(int32_t type, bool byEvent, char* buffer, std::size_t capacity) {
    if (!isKnownWeaponType(type)) return "";
    // The event path uses neither the buffer nor its capacity.
    if (byEvent) return eventDescription(weaponEvent(type));
    return descriptionText(WeaponTypeTable[type].textOffset, buffer, capacity);
}
