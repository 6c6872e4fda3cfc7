#include "app/game_folder.h"

#include "app/exit_status.h"
#include "app/folder_chooser.h"
#include "app/last_game_folder.h"
#include "app/message_box.h"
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

// The folder that last loaded, or one the player chooses.
int enterRememberedOrChosenFolder(const char* lookedIn, const StartingFolder& start) {
    char folder[PATH_MAX];
    if (readLastGameFolder(folder, sizeof folder) && enterIfHolding(folder, holdsGame, start)) return StartGoesOn;
    const char* reason = "";
    const ChooserAnswer answer = askForGameFolder(folder, sizeof folder, reason);
    if (answer != FolderChosen) return reportNoGameFolder(lookedIn, answer, reason);
    // A chosen folder that holds no game is still the player's choice: the
    // start-up checks say what is missing in it.
    if (chdir(folder) != 0) return reportFolderNotEntered(folder, errno, FailureStatus);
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
        return enterRememberedOrChosenFolder(saveFolder, start);
    }
    if (options.profilePath[0] || holdsGame()) return StartGoesOn;
    return enterRememberedOrChosenFolder(here, start);
}

void rememberGameFolder() {
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof folder)) return;
    // Refused on purpose (another user's home) says nothing; a home that
    // cannot keep it is worth a line, or the player is asked at every start
    // without knowing why.
    if (!writeLastGameFolder(folder) && errno != EPERM)
        std::fprintf(stderr, "vellomar: the game folder is not remembered for the next start: %s\n",
                     std::strerror(errno));
}
