#include "app/command_line.h"

#include "app/exit_status.h"
#include "app/version.h"
#include "audio/sound_cue.h"
#include "profile/text_encoding.h"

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

// The main keys only: the manual, vellomar(6), has every key, file and exit
// status.
const char Help[] =
    "Edits Profile.dat, Cave Story's save, in GAME_DIR, the game's folder (without one:\n"
    "the current folder, the one last edited, or one you choose), or the save FILE.\n"
    "\n"
    "Keys: the arrows move, Enter opens and confirms, 0-9 and Backspace type numbers,\n"
    "Escape closes, Ctrl+Z undoes, Ctrl+Y redoes, Ctrl+S saves, Alt+Enter switches to\n"
    "full screen; Enter on EXIT asks to save and quit.\n";

const char Options[] =
    "\n"
    "Options:\n"
    "  --profile=FILE    edit FILE, any save anywhere, instead of GAME_DIR's Profile.dat;\n"
    "                    for a port of the game that keeps its saves in your data folder:\n"
    "                      vellomar --profile ~/.local/share/PORT/Profile.dat GAME_DIR\n"
    "  --list-saves      list the saves the Linux ports keep (doukutsu-rs, NXEngine-evo),\n"
    "                    one a line: path, when saved, health, port; without a save given\n"
    "                    and none in the game folder, Vellomar opens the one found there,\n"
    "                    or lets you choose\n"
    "  --scale=N         show the window N times larger, N from 1 to 8 (without it, the\n"
    "                    desktop's scale, as far as the window fits its monitor)\n"
    "  --text-encoding=NAME  read the game's descriptions in NAME, any iconv name\n"
    "                    (WINDOWS-1251, GBK...), where the guess (UTF-8, then Shift-JIS,\n"
    "                    then Windows-1252) is wrong\n"
    "  -h, --help        show this help and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "Every key, file, message and exit status: see vellomar(6).\n";

const char VersionText[] =
    "Copyright (C) 2026 Vellomar developers\n"
    "License Expat: you may use, copy, change and pass it on, with this notice.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

enum OptionCode { HelpOption = 'h', VersionOption = 256, ProfileOption, ScaleOption, TextEncodingOption, ListSavesOption };

const option LongOptions[] = {
    {"help", no_argument, nullptr, HelpOption},
    {"version", no_argument, nullptr, VersionOption},
    {"profile", required_argument, nullptr, ProfileOption},
    {"scale", required_argument, nullptr, ScaleOption},
    {"text-encoding", required_argument, nullptr, TextEncodingOption},
    {"list-saves", no_argument, nullptr, ListSavesOption},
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
    // Where a player puts sounds of their own; the manual lists the rest.
    std::printf("Sounds: weapon.wav and item.wav, looked for first in %s.\n", FirstCueFolder);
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
            case TextEncodingOption:
                // iconv takes "" for the locale's encoding: a name is wanted here.
                if (!optarg[0] || !knownTextEncoding(optarg) || std::strlen(optarg) >= sizeof options.textEncoding)
                    return wrongArgument("--text-encoding takes an encoding iconv knows, not", optarg);
                std::snprintf(options.textEncoding, sizeof options.textEncoding, "%s", optarg);
                break;
            case ListSavesOption: options.listSaves = true; break;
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
