#include "app/game_folder.h"

#include "app/exit_status.h"
#include "app/folder_chooser.h"
#include "app/last_game_folder.h"
#include "app/message_box.h"
#include "app/port_save_start.h"
#include "app/startup.h"
#include "profile/file_lookup.h"
#include "profile/game_text.h"
#include "profile/profile_image.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

const char GameFolderNotFound[] = "Game Folder Not Found";
const char CannotFindCaveStory[] = "Cannot Find CaveStory";
const char GameFolderNotLoaded[] = "Game Folder Not Loaded";
const char GameFolderNotRemembered[] = "Game Folder Not Remembered";

// The player chose the game folder in a chooser at this start.
bool folderWasChosen = false;

bool holdsGameText() {
    char found[PATH_MAX];
    return findGameText(found, sizeof found);
}

bool holdsGame() {
    char found[PATH_MAX];
    return findCaseInsensitive(ProfileName, found, sizeof found) || holdsGameText();
}

// The folder the editor started in, to come back to after looking into one
// that turned out to hold no game.
struct StartingFolder {
    int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ~StartingFolder() {
        if (fd >= 0) close(fd);
    }
    void returnTo() const {
        if (fd >= 0 && fchdir(fd) != 0) std::perror("vellomar: back to the starting folder");
    }
};

// Moves into `folder` when it holds the game as `holds` tells; otherwise
// stays where it was.
bool enterIfHolding(const char* folder, bool (*holds)(), const StartingFolder& start) {
    if (chdir(folder) != 0) return false;
    if (holds()) return true;
    start.returnTo();
    return false;
}

int reportFolderNotEntered(const char* folder, int reason, int status) {
    char absolute[PATH_MAX];
    absolutePath(folder, absolute, sizeof absolute);
    char text[PATH_MAX + 256];
    std::snprintf(text, sizeof text,
                  "The game folder\n%s\ncannot be opened: %s.\n"
                  "Give the Cave Story folder, the one that holds Profile.dat and data/:\n"
                  "vellomar GAME_DIR",
                  absolute, std::strerror(reason));
    showMessageBox(GameFolderNotFound, text);
    return status;
}

// No game folder: where the editor looked, and what the player can do.
int reportNoGameFolder(const char* lookedIn, ChooserAnswer answer, const char* reason) {
    char text[PATH_MAX + 512];
    if (answer == ChoiceCancelled)
        std::snprintf(text, sizeof text,
                      "No game folder was chosen, and neither Profile.dat nor data/armsitem.tsc\n"
                      "is in the folder Vellomar looked in:\n%s\n"
                      "Start Vellomar again and choose the Cave Story folder, the one that holds\n"
                      "Profile.dat and data/, or name it: vellomar GAME_DIR",
                      lookedIn);
    else
        std::snprintf(text, sizeof text,
                      "Neither Profile.dat nor data/armsitem.tsc is in the folder Vellomar looked in:\n%s\n"
                      "and no folder chooser could be shown:\n%s.\n"
                      "Name the Cave Story folder, the one that holds Profile.dat and data/:\n"
                      "vellomar GAME_DIR",
                      lookedIn, reason);
    showMessageBox(CannotFindCaveStory, text);
    return FailureStatus;
}

// Enters the remembered folder when its game loads. When it does not, the
// player is told where and why before the chooser opens in its place: the
// same failure at every start would otherwise be a dead end.
bool enterRememberedFolderThatLoads(const char* folder, const StartingFolder& start) {
    char reason[PATH_MAX + 256];
    if (chdir(folder) != 0) {
        std::snprintf(reason, sizeof reason, "%s", std::strerror(errno));
    } else if (!whyGameDoesNotLoad(reason, sizeof reason)) {
        return true;
    } else {
        start.returnTo();
    }
    char text[2 * PATH_MAX + 512];
    std::snprintf(text, sizeof text,
                  "The game folder Vellomar opened last time\n%s\ncannot be loaded: %s.\n"
                  "Choose the Cave Story folder, the one that holds Profile.dat and data/.",
                  folder, reason);
    showMessageBox(GameFolderNotLoaded, text);
    return false;
}

// The folder that last loaded, or one the player chooses. `wholeGame`: the
// remembered folder must load as it is, save and script file; otherwise
// holding either will do (a save was given apart from its folder).
int enterRememberedOrChosenFolder(const char* lookedIn, const StartingFolder& start, bool wholeGame) {
    char folder[PATH_MAX];
    if (readLastGameFolder(folder, sizeof folder) &&
        (wholeGame ? enterRememberedFolderThatLoads(folder, start) : enterIfHolding(folder, holdsGame, start)))
        return StartGoesOn;
    const char* reason = "";
    const ChooserAnswer answer = askForGameFolder(folder, sizeof folder, reason);
    if (answer != FolderChosen) return reportNoGameFolder(lookedIn, answer, reason);
    // A chosen folder that holds no game is still the player's choice: the
    // start-up checks say what is missing in it.
    if (chdir(folder) != 0) return reportFolderNotEntered(folder, errno, FailureStatus);
    folderWasChosen = true;
    return StartGoesOn;
}

}  // namespace

int enterGameFolder(const LaunchOptions& options) {
    if (options.gameFolder[0]) {
        if (chdir(options.gameFolder) != 0) return reportFolderNotEntered(options.gameFolder, errno, UsageStatus);
        return StartGoesOn;
    }
    const StartingFolder start;
    char here[PATH_MAX];
    absolutePath("", here, sizeof here);
    if (options.saveInFolderPlace) {
        char saveFolder[PATH_MAX];
        std::snprintf(saveFolder, sizeof saveFolder, "%s", options.profilePath);
        if (char* slash = std::strrchr(saveFolder, '/')) slash[slash == saveFolder ? 1 : 0] = '\0';
        if (enterIfHolding(saveFolder, holdsGameText, start)) return StartGoesOn;
        return enterRememberedOrChosenFolder(saveFolder, start, false);
    }
    if (options.profilePath[0] || holdsGame()) return StartGoesOn;
    return enterRememberedOrChosenFolder(here, start, true);
}

const char* whyGameDoesNotLoad(char* reason, std::size_t capacity) {
    if (!loadProfile()) {
        const char* unreadable = unreadableProfileReason();
        if (unreadable) {
            std::snprintf(reason, capacity, "its %s cannot be read: %s", ProfileName, unreadable);
            return reason;
        }
        // A port of the game keeps its saves in its own data folder: the
        // game folder loads with one of those.
        if (!portSaveFoundForGameFolder()) {
            std::snprintf(reason, capacity, "it holds no %s", ProfileName);
            return reason;
        }
    }
    const GameTextResult gameText = loadGameText();
    if (gameText == GameTextResult::Missing) {
        std::snprintf(reason, capacity, "it holds no %s, the game's script file", GameTextName);
        return reason;
    }
    if (const char* refusal = gameTextRefusal(gameText)) {
        std::snprintf(reason, capacity, "its script file %s %s", gameTextPath(), refusal);
        return reason;
    }
    return nullptr;
}

bool gameFolderWasChosen() { return folderWasChosen; }

void rememberGameFolder() {
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof folder)) return;
    // Refused on purpose (another user's home) says nothing; a home that
    // cannot keep it is worth a line, or the player is asked at every start
    // without knowing why.
    if (writeLastGameFolder(folder) || errno == EPERM) return;
    const int reason = errno;
    std::fprintf(stderr, "vellomar: the game folder is not remembered for the next start: %s\n",
                 std::strerror(reason));
    // Who chose it in a chooser will be asked again: told once, now.
    if (!folderWasChosen) return;
    char stateFile[PATH_MAX];
    if (!lastGameFolderFile(stateFile, sizeof stateFile))
        std::snprintf(stateFile, sizeof stateFile, "$XDG_STATE_HOME/vellomar/last-game-folder");
    char text[3 * PATH_MAX];
    std::snprintf(text, sizeof text,
                  "The game folder\n%s\nloaded, but it cannot be remembered for the next start in\n%s\n"
                  "%s.\nVellomar will ask for it at every start until that can be written.",
                  folder, stateFile, std::strerror(reason));
    showMessageBox(GameFolderNotRemembered, text);
}
