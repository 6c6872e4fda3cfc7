// The command line, as Linux programs have it:
//   vellomar [--profile FILE] [--scale N] [GAME_DIR]
//                          edit the game in GAME_DIR, or in the current folder;
//                          FILE is the save to edit instead of its Profile.dat,
//                          N the window's scale
//   vellomar --help | -h   usage, keys and where the sounds are looked for
//   vellomar --version
#pragma once

#include <climits>

struct LaunchOptions {
    char profilePath[PATH_MAX] = "";  // absolute, or empty for GAME_DIR's Profile.dat
    int scale = 0;                    // 1 to 8, or 0 to follow the desktop's setting
};
extern LaunchOptions launchOptions;

// Carries out the arguments. Returns -1 when the editor is to run (in
// GAME_DIR when one was given: the working folder is changed to it), or the
// exit status when it is not: 0 after --help or --version, 2 after a wrong
// argument or a GAME_DIR that cannot be entered.
int followCommandLine(int argc, char** argv);
