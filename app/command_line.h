// The command line, as Linux programs have it:
//   vellomar [GAME_DIR]    edit the game in GAME_DIR, or in the current folder
//   vellomar --help | -h   usage, keys and where the sounds are looked for
//   vellomar --version
#pragma once

// Carries out the arguments. Returns -1 when the editor is to run (in
// GAME_DIR when one was given: the working folder is changed to it), or the
// exit status when it is not: 0 after --help or --version, 2 after a wrong
// argument or a GAME_DIR that cannot be entered.
int followCommandLine(int argc, char** argv);
