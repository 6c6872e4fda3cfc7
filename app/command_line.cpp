#include "app/command_line.h"

#include "app/message_box.h"
#include "app/version.h"
#include "audio/sound_cue.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

const char Usage[] = "Usage: vellomar [GAME_DIR]\n";

const char Help[] =
    "Edits Profile.dat, the save file of Cave Story, in GAME_DIR: the game's folder, the\n"
    "one that holds Profile.dat and data/armsitem.tsc. Without GAME_DIR, in the current folder.\n"
    "\n"
    "Keys:\n"
    "  Up, Down          move between health, weapons, items, About and EXIT;\n"
    "                    inside an open form or chooser, move in it\n"
    "  Left, Right       select another weapon or item slot; move in a chooser\n"
    "  Enter             open the selected editor; confirm; on EXIT, ask to save and quit\n"
    "  0-9, Backspace    type and erase numbers in the health and stats forms\n"
    "  x                 show an item's second description\n"
    "  Escape            close what is open, keeping what was last confirmed\n"
    "  Ctrl+S            save\n"
    "  Alt+Enter         switch between the window and full screen\n"
    "\n"
    "Sounds: weapon.wav and item.wav, looked for in\n";

const char Options[] =
    "\n"
    "Options:\n"
    "  -h, --help        show this help and exit\n"
    "  --version         show the version and exit\n";

void printHelp() {
    std::fputs(Usage, stdout);
    std::fputs(Help, stdout);
    for (const char* folder : CueFolders) std::printf("  %s\n", folder);
    std::fputs(Options, stdout);
}

int wrongArgument(const char* complaint, const char* argument) {
    std::fprintf(stderr, "vellomar: %s '%s'\n", complaint, argument);
    std::fputs(Usage, stderr);
    std::fputs("Try 'vellomar --help' for more.\n", stderr);
    return 2;
}

}  // namespace

int followCommandLine(int argc, char** argv) {
    const char* gameDirectory = nullptr;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (!optionsEnded && argument[0] == '-' && argument[1] != '\0') {
            if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
                printHelp();
                return 0;
            }
            if (std::strcmp(argument, "--version") == 0) {
                std::printf("vellomar %s\n", VellomarVersion);
                return 0;
            }
            if (std::strcmp(argument, "--") == 0) {
                optionsEnded = true;
                continue;
            }
            return wrongArgument("unknown option", argument);
        }
        if (gameDirectory) return wrongArgument("only one game folder can be given; also got", argument);
        gameDirectory = argument;
    }
    if (gameDirectory && chdir(gameDirectory) != 0) {
        char text[PATH_MAX + 256];
        std::snprintf(text, sizeof text, "The game folder\n%s\ncannot be opened: %s.", gameDirectory,
                      std::strerror(errno));
        showMessageBox("Game Folder Not Found", text);
        return 2;
    }
    return -1;
}
