#include "app/folder_chooser.h"

#include "app/last_game_folder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

// A chooser program: it prints the chosen folder's path on its standard
// output and exits with 0, or exits with 1 when the player cancels. The
// argument at `startFolderAt` is the folder it opens in, as `startFolder`
// formats it.
struct ChooserProgram {
    const char* arguments[7];
    int startFolderAt;
    const char* startFolder;
};
const ChooserProgram ChooserPrograms[] = {
    // zenity opens the folder a file name ending in "/" names.
    {{"zenity", "--file-selection", "--directory", "--title", FolderChooserTitle, nullptr, nullptr}, 5,
     "--filename=%s/"},
    {{"kdialog", "--title", FolderChooserTitle, "--getexistingdirectory", nullptr, nullptr, nullptr}, 4, "%s"},
};
constexpr int ProgramCancelled = 1;

bool displayNamed() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Reads all the program prints; false when it does not fit in `capacity`.
bool readOutput(int fd, char* text, std::size_t capacity, std::size_t& length) {
    length = 0;
    bool fits = true;
    for (;;) {
        char discard[256];  // what does not fit is read all the same, so the program is not stuck writing
        const bool room = length + 1 < capacity;
        const ssize_t got = read(fd, room ? text + length : discard, room ? capacity - 1 - length : sizeof discard);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        if (room)
            length += static_cast<std::size_t>(got);
        else
            fits = false;
    }
    text[length] = '\0';
    return fits;
}

int waitFor(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs one chooser program. Not installed, killed, or failing in another way
// (no display it can use): NoChooserShown.
ChooserAnswer askProgram(const ChooserProgram& program, const char* startFolder, char* folder, std::size_t capacity) {
    const char* arguments[7];
    std::memcpy(arguments, program.arguments, sizeof arguments);
    char startArgument[PATH_MAX + 16];
    if (startFolder[0] &&
        std::snprintf(startArgument, sizeof startArgument, program.startFolder, startFolder) <
            static_cast<int>(sizeof startArgument))
        arguments[program.startFolderAt] = startArgument;
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) return NoChooserShown;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    pid_t child = 0;
    const int failure = posix_spawnp(&child, program.arguments[0], &actions, nullptr,
                                     const_cast<char* const*>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (failure != 0) {
        close(output[0]);
        return NoChooserShown;
    }
    std::size_t length = 0;
    const bool whole = readOutput(output[0], folder, capacity, length);
    close(output[0]);
    const int status = waitFor(child);
    if (status == ProgramCancelled) return ChoiceCancelled;
    if (status != 0 || !whole) return NoChooserShown;
    if (length > 0 && folder[length - 1] == '\n') folder[--length] = '\0';
    return folder[0] == '/' ? FolderChosen : NoChooserShown;
}

bool isFolder(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

void chooserStartFolder(char* folder, std::size_t capacity) {
    folder[0] = '\0';
    if (readLastGameFolder(folder, capacity) && isFolder(folder)) return;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/' && isFolder(home) && std::strlen(home) < capacity)
        std::snprintf(folder, capacity, "%s", home);
    else
        folder[0] = '\0';
}

ChooserAnswer askForGameFolder(char* folder, std::size_t capacity, const char*& reason) {
    if (!displayNamed()) {
        reason = "there is no display to show one on (DISPLAY is not set)";
        return NoChooserShown;
    }
    char startFolder[PATH_MAX];
    chooserStartFolder(startFolder, sizeof startFolder);
    const ChooserAnswer answer = askPortalForFolder(FolderChooserTitle, startFolder, folder, capacity);
    if (answer != NoChooserShown) return answer;
    for (const ChooserProgram& program : ChooserPrograms) {
        const ChooserAnswer programAnswer = askProgram(program, startFolder, folder, capacity);
        if (programAnswer != NoChooserShown) return programAnswer;
    }
    reason = "no desktop portal answered, and neither zenity nor kdialog could show one\n"
             "(installing the zenity package gives one)";
    return NoChooserShown;
}
