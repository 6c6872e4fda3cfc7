// The command line, as GNU programs have it:
//   vellomar [--profile=FILE] [--scale=N] [GAME_DIR | FILE]
//                          edit the game in GAME_DIR; without one, the game in
//                          the current folder, the one last loaded, or one the
//                          player chooses. FILE is the save to edit instead of
//                          the game folder's Profile.dat (a file given in
//                          GAME_DIR's place is one, as a launcher passes a
//                          dropped file); N is the window's scale. Both options
//                          also take their value as the next argument.
//   vellomar --text-encoding=NAME ...
//                          read the game's descriptions in the encoding NAME
//                          (any iconv name) instead of guessing it
//   vellomar --list-saves [GAME_DIR]
//                          the saves the Linux ports keep, one a line
//   vellomar --help | -h   usage, the main keys and the options
//   vellomar --version     version, copyright and licence
#pragma once

#include <climits>

struct LaunchOptions {
    char gameFolder[PATH_MAX] = "";   // GAME_DIR as given, or empty
    char profilePath[PATH_MAX] = "";  // absolute, or empty for the game folder's Profile.dat
    bool saveInFolderPlace = false;   // the save came as the argument, not with --profile
    int scale = 0;                    // 1 to 8, or 0 to follow the desktop's setting
    char textEncoding[64] = "";       // an iconv name, or empty to guess per script
    bool listSaves = false;           // --list-saves: print the ports' saves found and end
};
extern LaunchOptions launchOptions;

// Reads the arguments into `options`. Returns StartGoesOn when the editor is
// to run, or the exit status when it is not: SuccessStatus after --help or
// --version, FailureStatus when they could not be written out, UsageStatus
// after a wrong argument (app/exit_status.h).
int readCommandLine(int argc, char** argv, LaunchOptions& options);
