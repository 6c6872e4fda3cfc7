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

const char Usage[] = "Usage: vellomar [OPTION]... [GAME_DIR]\n";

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
    "  --profile FILE    edit FILE, any save anywhere, instead of GAME_DIR's Profile.dat;\n"
    "                    the backup is FILE.bak beside it and nothing is written into\n"
    "                    GAME_DIR, which still gives the descriptions and the sounds.\n"
    "                    For a port of the game that keeps its saves in your data folder:\n"
    "                      vellomar --profile ~/.local/share/PORT/Profile.dat GAME_DIR\n"
    "  --scale N         show the window N times larger, N from 1 to 8 (without it, the\n"
    "                    desktop's own scale: GDK_SCALE, or the Xft.dpi resource / 96,\n"
    "                    as far as the window fits its monitor)\n"
    "  -h, --help        show this help and exit\n"
    "  --version         show the version and exit\n";

void printHelp() {
    std::fputs(Usage, stdout);
    std::fputs(Help, stdout);
    for (const char* folder : CueFolders) std::printf("  %s\n", folder);
    std::fputs(Options, stdout);
}

// --scale N: a whole number from 1 to 8.
bool readScale(const char* text, int& scale) {
    if (text[0] < '1' || text[0] > '8' || text[1] != '\0') return false;
    scale = text[0] - '0';
    return true;
}

// FILE as a path from the folder the editor was started in, before it moves
// into GAME_DIR.
bool fromStartingFolder(const char* file, char (&path)[PATH_MAX]) {
    if (file[0] == '/') return std::snprintf(path, sizeof path, "%s", file) < static_cast<int>(sizeof path);
    char here[PATH_MAX];
    if (!getcwd(here, sizeof here)) return false;
    return std::snprintf(path, sizeof path, "%s/%s", here, file) < static_cast<int>(sizeof path);
}

int wrongArgument(const char* complaint, const char* argument) {
    std::fprintf(stderr, "vellomar: %s '%s'\n", complaint, argument);
    std::fputs(Usage, stderr);
    std::fputs("Try 'vellomar --help' for more.\n", stderr);
    return 2;
}

}  // namespace

LaunchOptions launchOptions;

int followCommandLine(int argc, char** argv) {
    const char* gameDirectory = nullptr;
    const char* profileFile = nullptr;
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
            const bool profileOption = std::strcmp(argument, "--profile") == 0;
            const bool scaleOption = std::strcmp(argument, "--scale") == 0;
            if (profileOption || scaleOption) {
                if (i + 1 == argc) return wrongArgument("a value is missing after", argument);
                const char* value = argv[++i];
                if (profileOption && value[0] == '\0') return wrongArgument("no file given to", argument);
                if (profileOption) profileFile = value;
                if (scaleOption && !readScale(value, launchOptions.scale))
                    return wrongArgument("--scale takes a whole number from 1 to 8, not", value);
                continue;
            }
            return wrongArgument("unknown option", argument);
        }
        if (gameDirectory) return wrongArgument("only one game folder can be given; also got", argument);
        gameDirectory = argument;
    }
    if (profileFile && !fromStartingFolder(profileFile, launchOptions.profilePath))
        return wrongArgument("the path is too long:", profileFile);
    if (gameDirectory && chdir(gameDirectory) != 0) {
        char text[PATH_MAX + 256];
        std::snprintf(text, sizeof text, "The game folder\n%s\ncannot be opened: %s.", gameDirectory,
                      std::strerror(errno));
        showMessageBox("Game Folder Not Found", text);
        return 2;
    }
    return -1;
}
