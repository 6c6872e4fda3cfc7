// Loading everything the editors need before the window exists, and the
// checks that end the program when the game's files are not there.
#pragma once

// Loads the profile and the game text, notes what was found, and loads
// every editor record from the profile image.
void loadEverything();

// Shows the first failed check in a message box and returns false when the
// editor cannot run in this directory.
bool passesStartupChecks();

// The exit status after a failed check, and when no game folder was found.
constexpr int FailedCheckStatus = 1;

// A cue file missing or broken: the status the program has always ended
// with then (255 to a shell).
constexpr int BrokenCueStatus = -1;
