// Which game folder the editor works in, and remembering it for the next
// start that is given none.
#pragma once

#include "app/command_line.h"

#include <cstddef>

// Moves into the game folder, the first of:
//   GAME_DIR;
//   for a save given in GAME_DIR's place, its folder when that holds
//     data/armsitem.tsc (any letter case);
//   the current folder, when a save was given with --profile, or when it
//     holds Profile.dat or data/armsitem.tsc (any letter case);
//   the folder that last loaded, when its game still loads (when a save was
//   given in GAME_DIR's place: when it holds one of them); when it does not,
//   the player is told why;
//   a folder the player chooses (app/folder_chooser.h).
// Returns StartGoesOn when the editor is to run; otherwise, after telling the
// player why, UsageStatus when GAME_DIR cannot be entered, FailureStatus when
// no game folder was chosen (app/exit_status.h).
int enterGameFolder(const LaunchOptions& options);

// Remembers the folder the editor is in as the last game folder. Called once
// the game loaded: a folder that fails its checks is never remembered. When
// a chosen folder cannot be remembered, a box says where and why.
void rememberGameFolder();

// Why the game in the working folder does not load, in words that follow
// "cannot be loaded: ", written into `reason` and returned; null when it
// loads. Loads the profile and the game text to see.
const char* whyGameDoesNotLoad(char* reason, std::size_t capacity);

// The player chose the game folder in the chooser at this start: a folder
// that fails is not remembered, so the next start asks again.
bool gameFolderWasChosen();
