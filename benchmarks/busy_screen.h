// The busiest ordinary screen the editor draws, used as the frame to time:
// five weapons with four-digit ammunition, all twenty-four item slots
// filled, and the first weapon's stats form open on the current ammunition,
// caret and highlights lit.
#pragma once

#include "tools/game_fixtures.h"

#include <string>

namespace busy_screen {

// The demo save with the busy weapons and items written into it.
fixtures::Bytes profile();

// A game directory holding that save and the script file.
void writeGameDirectory(const std::string& directory);

// Puts the loaded records into the busy state: focus on the weapon row,
// slot 1's stats form open at "Current Ammo", both blink flags set.
// withDescription closes the form instead, so the weapon's description
// and the flashing slot frame are drawn in its place.
void show(bool withDescription = false);

}  // namespace busy_screen
