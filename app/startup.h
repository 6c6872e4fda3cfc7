// Loading everything the editors need before the window exists, and the
// checks that end the program when the game's files are not there.
#pragma once

#include "profile/game_text.h"

// Loads the profile and the game text, notes what was found, and loads
// every editor record from the profile image.
void loadEverything();

// Shows the first failed check in a message box and returns false when the
// editor cannot run in this directory.
bool passesStartupChecks();

// Why the start-up checks refuse a script file that loadGameText answered
// `result` for, in words that follow "it": null when they take it.
const char* gameTextRefusal(GameTextResult result);
