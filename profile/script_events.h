// The game's script as events: "#NNNN" on a line of its own, then a message
// (commands such as <MSG and <TUR, text, more commands, <END). The weapon
// and item descriptions are the texts their events show first.
#pragma once

#include <cstddef>

// Makes the script's bytes plain text in place. The game raises every byte
// but the middle one (index size / 2) by the middle one's value, its key; a
// script whose first line reads "#0000" as it is was never encoded.
void decodeScript(unsigned char* bytes, std::size_t size);

// Whether the plain script holds at least one event.
bool holdsEvents(const unsigned char* text, std::size_t size);

// Where the text of `event` lies in the plain script: after the commands
// that open its message, up to the next command (a "<" and three capitals),
// the next event or the end, its line ends kept. `found` is false for an
// event the script does not hold; its text is then empty.
struct EventText {
    std::size_t start = 0, length = 0;
    bool found = false;
};
EventText eventText(const unsigned char* text, std::size_t size, int event);

// The events the game shows the descriptions of. Weapon types 6, 8 and 11
// are placeholders that show event 1000, as the game does.
constexpr int weaponEvent(int type) { return type == 6 || type == 8 || type == 11 ? 1000 : 1000 + type; }
constexpr int itemEvent(int type) { return 5000 + type; }
constexpr int itemSecondEvent(int type) { return 6000 + type; }
