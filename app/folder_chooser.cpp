#include "app/folder_chooser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

// A chooser program: it prints the chosen folder's path on its standard
// output and exits with 0, or exits with 1 when the player cancels.
struct ChooserProgram {
    const char* arguments[6];
};
const ChooserProgram ChooserPrograms[] = {
    {{"zenity", "--file-selection", "--directory", "--title", FolderChooserTitle, nullptr}},
    {{"kdialog", "--title", FolderChooserTitle, "--getexistingdirectory", nullptr, nullptr}},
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
ChooserAnswer askProgram(const ChooserProgram& program, char* folder, std::size_t capacity) {
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) return NoChooserShown;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    pid_t child = 0;
    const int failure = posix_spawnp(&child, program.arguments[0], &actions, nullptr,
                                     const_cast<char* const*>(program.arguments), environ);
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

}  // namespace

ChooserAnswer askForGameFolder(char* folder, std::size_t capacity, const char*& reason) {
    if (!displayNamed()) {
        reason = "there is no display to show one on (DISPLAY is not set)";
        return NoChooserShown;
    }
    const ChooserAnswer answer = askPortalForFolder(FolderChooserTitle, folder, capacity);
    if (answer != NoChooserShown) return answer;
    for (const ChooserProgram& program : ChooserPrograms) {
        const ChooserAnswer programAnswer = askProgram(program, folder, capacity);
        if (programAnswer != NoChooserShown) return programAnswer;
    }
    reason = "no desktop portal answered, and neither zenity nor kdialog could show one";
    return NoChooserShown;
}
