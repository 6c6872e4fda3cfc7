// Which game folder the editor works in, and remembering it for the next
// start that is given none.
#pragma once

#include "app/command_line.h"

// Moves into the game folder, the first of:
//   GAME_DIR;
//   for a save given in GAME_DIR's place, its folder when that holds
//     data/armsitem.tsc (any letter case);
//   the current folder, when a save was given with --profile, or when it
//     holds Profile.dat or data/armsitem.tsc (any letter case);
//   the folder that last loaded, when it is still there and holds one of them;
//   a folder the player chooses (app/folder_chooser.h).
// Returns StartGoesOn when the editor is to run; otherwise, after telling the
// player why, UsageStatus when GAME_DIR cannot be entered, FailureStatus when
// no game folder was chosen (app/exit_status.h).
int enterGameFolder(const LaunchOptions& options);

// Remembers the folder the editor is in as the last game folder. Called once
// the game loaded: a folder that fails its checks is never remembered.
void rememberGameFolder();
