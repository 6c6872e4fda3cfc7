/*
 * Holds, for each of the forty item types, two positions of its descriptions in the game text and
 * the icon frame it shows, and turns a type into its description text. itemTypeDescription gives
 * an empty string for an unknown type; otherwise it either asks for the text of the type's first
 * or second event, leaving the buffer unused, or copies the text at the row's offset into the
 * caller's buffer.
 */
#include "editors/item_types.h"

#include "profile/game_text.h"
#include "profile/script_events.h"

// Four types a line, from type 0 (no item) on: first and second description,
// and the frame of the icon sheet each type shows.
const ItemType ItemTypeTable[ItemTypeCount] = {
    {1953, 3641, noItemIcon},   {1990, 3678, itemIcon(3)},
    {2031, 3791, itemIcon(25)}, {2070, 3843, itemIcon(33)},  // 0 to 3
    {2110, 3897, itemIcon(23)}, {2152, 4040, itemIcon(15)},
    {2191, 4141, itemIcon(8)},  {2232, 4185, itemIcon(18)},  // 4 to 7
    {2268, 4245, itemIcon(20)}, {2312, 4310, itemIcon(32)},
    {2350, 4351, itemIcon(17)}, {2386, 4397, itemIcon(16)},  // 8 to 11
    {2423, 4441, itemIcon(9)},  {2460, 4493, itemIcon(4)},
    {2573, 4641, itemIcon(14)}, {2607, 4686, itemIcon(30)},  // 12 to 15
    {2644, 4832, itemIcon(13)}, {2681, 4910, itemIcon(11)},
    {2720, 4981, itemIcon(5)},  {2761, 5176, itemIcon(2)},  // 16 to 19
    {2802, 5276, itemIcon(37)}, {2842, 5367, itemIcon(0)},
    {2887, 5456, itemIcon(28)}, {2932, 5556, itemIcon(6)},  // 20 to 23
    {2973, 5767, itemIcon(27)}, {3013, 5845, itemIcon(36)},
    {3061, 5912, itemIcon(21)}, {3102, 7709, itemIcon(12)},  // 24 to 27
    {3141, 7799, itemIcon(7)},  {3186, 7853, itemIcon(35)},
    {3224, 7909, itemIcon(31)}, {3261, 7960, itemIcon(10)},  // 28 to 31
    {3307, 8034, itemIcon(24)}, {3346, 8081, itemIcon(34)},
    {3389, 8227, itemIcon(26)}, {3427, 8307, itemIcon(29)},  // 32 to 35
    {3473, 8437, itemIcon(1)},  {3513, 8523, itemIcon(22)},
    {3558, 8581, itemIcon(38)}, {3601, 8794, itemIcon(19)},  // 36 to 39
};

const char* itemTypeDescription(int32_t type, bool second, bool byEvent, char* buffer, std::size_t capacity) {
    // Returning an empty string rather than null lets callers draw the result without checking the
    // type.
    if (!isKnownItemType(type)) return "";
    if (byEvent) return eventDescription(second ? itemSecondEvent(type) : itemEvent(type));
    const ItemType& row = ItemTypeTable[type];
    return descriptionText(second ? row.altTextOffset : row.textOffset, buffer, capacity);
}
