#include "app/command_line.h"

#include "app/exit_status.h"
#include "app/version.h"
#include "audio/sound_cue.h"

#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const char Usage[] = "Usage: vellomar [OPTION]... [GAME_DIR | FILE]\n";

const char Help[] =
    "Edits Profile.dat, the save file of Cave Story, in GAME_DIR: the game's folder, the\n"
    "one that holds Profile.dat and data/armsitem.tsc. Without GAME_DIR, the game in the\n"
    "current folder, else the game folder last edited, else one you choose in a window.\n"
    "A FILE given instead of GAME_DIR is edited as with --profile, with the game in its\n"
    "folder when that holds data/.\n"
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
    "  --profile=FILE    edit FILE, any save anywhere, instead of GAME_DIR's Profile.dat;\n"
    "                    the backup is FILE.bak beside it and nothing is written into\n"
    "                    GAME_DIR, which still gives the descriptions and the sounds.\n"
    "                    For a port of the game that keeps its saves in your data folder:\n"
    "                      vellomar --profile ~/.local/share/PORT/Profile.dat GAME_DIR\n"
    "  --scale=N         show the window N times larger, N from 1 to 8 (without it, the\n"
    "                    desktop's own scale: GDK_SCALE, or the Xft.dpi resource / 96,\n"
    "                    as far as the window fits its monitor)\n"
    "  -h, --help        show this help and exit\n"
    "  --version         show the version and exit\n";

const char VersionText[] =
    "Copyright (C) 2026 Vellomar developers\n"
    "License Expat: you may use, copy, change and pass it on, with this notice.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

enum OptionCode { HelpOption = 'h', VersionOption = 256, ProfileOption, ScaleOption };

const option LongOptions[] = {
    {"help", no_argument, nullptr, HelpOption},
    {"version", no_argument, nullptr, VersionOption},
    {"profile", required_argument, nullptr, ProfileOption},
    {"scale", required_argument, nullptr, ScaleOption},
    {nullptr, 0, nullptr, 0},
};

// What was printed must have reached its reader: `vellomar --help >/dev/full`
// fails, as GNU programs do.
int finishOutput() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return SuccessStatus;
    std::fprintf(stderr, "vellomar: write error: %s\n", std::strerror(errno));
    return FailureStatus;
}

int printHelp() {
    std::fputs(Usage, stdout);
    std::fputs(Help, stdout);
    for (const char* folder : CueFolders) std::printf("  %s\n", folder);
    std::fputs(Options, stdout);
    return finishOutput();
}

int printVersion() {
    std::printf("vellomar %s\n", VellomarVersion);
    std::fputs(VersionText, stdout);
    return finishOutput();
}

// --scale=N: a whole number from 1 to 8.
bool readScale(const char* text, int& scale) {
    if (text[0] < '1' || text[0] > '8' || text[1] != '\0') return false;
    scale = text[0] - '0';
    return true;
}

// FILE as a path from the folder the editor was started in, before it moves
// into the game folder.
bool fromStartingFolder(const char* file, char (&path)[PATH_MAX]) {
    if (file[0] == '/') return std::snprintf(path, sizeof path, "%s", file) < static_cast<int>(sizeof path);
    char here[PATH_MAX];
    if (!getcwd(here, sizeof here)) return false;
    return std::snprintf(path, sizeof path, "%s/%s", here, file) < static_cast<int>(sizeof path);
}

int usageError() {
    std::fputs(Usage, stderr);
    std::fputs("Try 'vellomar --help' for more.\n", stderr);
    return UsageStatus;
}

int wrongArgument(const char* complaint, const char* argument) {
    std::fprintf(stderr, "vellomar: %s '%s'\n", complaint, argument);
    return usageError();
}

// A launcher passes a dropped save as the one argument: anything there that
// is not a folder is a save. A name that is not there stays a game folder, so
// that a misspelt one is reported as such.
bool namesSave(const char* argument) {
    struct stat info;
    return stat(argument, &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace

LaunchOptions launchOptions;

int readCommandLine(int argc, char** argv, LaunchOptions& options) {
    // getopt_long names the program in its complaints by argv[0], and moves
    // the arguments around: it gets a copy that says "vellomar".
    std::vector<char*> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
    char programName[] = "vellomar";
    arguments[0] = programName;
    const char* profileFile = nullptr;
    optind = 0;  // a fresh scan, also when called again
    opterr = 1;
    for (int code; (code = getopt_long(argc, arguments.data(), "h", LongOptions, nullptr)) != -1;) {
        switch (code) {
            case HelpOption: return printHelp();
            case VersionOption: return printVersion();
            case ProfileOption:
                if (optarg[0] == '\0') return wrongArgument("no file given to", "--profile");
                if (profileFile) return wrongArgument("only one save can be given; also got", optarg);
                profileFile = optarg;
                break;
            case ScaleOption:
                if (!readScale(optarg, options.scale))
                    return wrongArgument("--scale takes a whole number from 1 to 8, not", optarg);
                break;
            default: return usageError();  // getopt_long has said what is wrong
        }
    }
    if (argc - optind > 1) return wrongArgument("only one game folder can be given; also got", arguments[optind + 1]);
    if (optind < argc) {
        const char* argument = arguments[optind];
        if (!namesSave(argument)) {
            if (std::snprintf(options.gameFolder, sizeof options.gameFolder, "%s", argument) >=
                static_cast<int>(sizeof options.gameFolder))
                return wrongArgument("the path is too long:", argument);
        } else if (profileFile) {
            return wrongArgument("only one save can be given; also got", argument);
        } else {
            profileFile = argument;
            options.saveInFolderPlace = true;
        }
    }
    if (profileFile && !fromStartingFolder(profileFile, options.profilePath))
        return wrongArgument("the path is too long:", profileFile);
    return StartGoesOn;
}
