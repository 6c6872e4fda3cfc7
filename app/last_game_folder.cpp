#include "app/last_game_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char StateFolderName[] = "vellomar";
const char StateFileName[] = "last-game-folder";
const char SaveStateFileName[] = "last-save";
constexpr mode_t PrivateFolderMode = 0700;  // what the XDG rules ask of the state home
constexpr mode_t PrivateFileMode = 0600;

// Closes a descriptor when it goes out of scope, keeping errno.
struct Descriptor {
    int fd;
    ~Descriptor() {
        const int saved = errno;
        if (fd >= 0) close(fd);
        errno = saved;
    }
};

bool fits(int written, std::size_t capacity) { return written > 0 && static_cast<std::size_t>(written) < capacity; }

// $XDG_STATE_HOME when it is absolute (the XDG rules ignore a relative one),
// else ~/.local/state.
bool stateHome(char (&path)[PATH_MAX]) {
    const char* stateHome = std::getenv("XDG_STATE_HOME");
    if (stateHome && stateHome[0] == '/') return fits(std::snprintf(path, sizeof path, "%s", stateHome), sizeof path);
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return false;
    return fits(std::snprintf(path, sizeof path, "%s/.local/state", home), sizeof path);
}

// An opened folder the editor may write into: its own user's. Root given
// another user's HOME (sudo keeps it, so does su) must not leave files that
// user cannot remove, nor write where that user can swap a folder for a link.
bool ownFolder(int fd) {
    struct stat info;
    if (fstat(fd, &info) != 0) return false;
    if (info.st_uid == geteuid()) return true;
    errno = EPERM;
    return false;
}

// Opens the folder `path`, making it and the missing folders above it with
// mode 0700. Links in the part of the path that exists are the user's own
// choice and followed; a folder this call makes or enters below it is opened
// without following a link, so a link swapped in meanwhile is refused.
// Returns -1, errno set, on failure.
int openMakingFolders(const char* path) {
    const int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT) return fd;
    char parent[PATH_MAX];
    std::snprintf(parent, sizeof parent, "%s", path);
    char* slash = std::strrchr(parent, '/');
    if (!slash || slash[1] == '\0') return -1;
    const char* name = path + (slash - parent) + 1;
    if (slash == parent)
        slash[1] = '\0';  // the parent is the root
    else
        *slash = '\0';
    const Descriptor above{openMakingFolders(parent)};
    if (above.fd < 0 || !ownFolder(above.fd)) return -1;
    if (mkdirat(above.fd, name, PrivateFolderMode) != 0 && errno != EEXIST) return -1;
    return openat(above.fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Reads the state file `fileName` from the open state folder: text of whole
// lines, with no zero byte in it. `length` counts it, the last line break
// made the end of the string.
bool readStateText(int folderFd, const char* fileName, char (&text)[2 * PATH_MAX + 2], std::size_t& length,
                   bool ownOnly) {
    // Never through a link, and never blocking on a FIFO put in its place.
    const Descriptor file{openat(folderFd, fileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    struct stat info;
    if (file.fd < 0 || fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    if (ownOnly && info.st_uid != geteuid()) return false;
    length = 0;
    while (length < sizeof text) {
        const ssize_t got = read(file.fd, text + length, sizeof text - length);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        length += static_cast<std::size_t>(got);
    }
    if (length == 0 || length == sizeof text || text[length - 1] != '\n') return false;  // empty, cut short or too long
    text[length - 1] = '\0';
    return std::strlen(text) == length - 1;
}

// Reads the state file from the open state folder.
bool readStateFile(int folderFd, char* folder, std::size_t capacity) {
    char text[2 * PATH_MAX + 2];
    std::size_t length = 0;
    if (!readStateText(folderFd, StateFileName, text, length, false) || length > PATH_MAX + 1) return false;
    // One absolute path.
    if (text[0] != '/' || std::strchr(text, '\n') || length > capacity) return false;
    std::memcpy(folder, text, length);
    return true;
}

bool writeAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t got = write(fd, bytes, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// Opens the state folder for writing, making it: only a folder of the
// editor's own user. Returns -1, errno set, when there is none.
int openStateFolder() {
    char home[PATH_MAX];
    if (!stateHome(home)) {
        errno = ENOENT;
        return -1;
    }
    const Descriptor base{openMakingFolders(home)};
    if (base.fd < 0 || !ownFolder(base.fd)) return -1;
    if (mkdirat(base.fd, StateFolderName, PrivateFolderMode) != 0 && errno != EEXIST) return -1;
    const int fd = openat(base.fd, StateFolderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && !ownFolder(fd)) {
        const Descriptor notOurs{fd};
        return -1;
    }
    return fd;
}

// A new file beside the state file, renamed over it: a reader sees the old
// text or the new one, and a link in its place is replaced, never followed.
bool replaceStateFile(int stateFd, const char* fileName, const char* text) {
    char temporary[64];
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        std::snprintf(temporary, sizeof temporary, ".%s.%d.%d", fileName, static_cast<int>(getpid()), attempt);
        fd = openat(stateFd, temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, PrivateFileMode);
        if (fd < 0 && errno != EEXIST) return false;
    }
    const Descriptor file{fd};
    if (file.fd < 0) return false;
    if (!writeAll(file.fd, text, std::strlen(text)) || renameat(stateFd, temporary, stateFd, fileName) != 0) {
        const int reason = errno;
        unlinkat(stateFd, temporary, 0);
        errno = reason;
        return false;
    }
    return true;
}

// Opens the state folder to read in, making nothing; -1 when there is none.
int openStateFolderToRead() {
    char home[PATH_MAX];
    if (!stateHome(home)) return -1;
    const Descriptor base{open(home, O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (base.fd < 0) return -1;
    return openat(base.fd, StateFolderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

bool readLastGameFolder(char* folder, std::size_t capacity) {
    const Descriptor state{openStateFolderToRead()};
    return state.fd >= 0 && readStateFile(state.fd, folder, capacity);
}

bool writeLastGameFolder(const char* folder) {
    char text[PATH_MAX + 1];
    if (folder[0] != '/' || !fits(std::snprintf(text, sizeof text, "%s\n", folder), sizeof text)) {
        errno = EINVAL;
        return false;
    }
    const Descriptor state{openStateFolder()};
    if (state.fd < 0) return false;
    char remembered[PATH_MAX];
    if (readStateFile(state.fd, remembered, sizeof remembered) && std::strcmp(remembered, folder) == 0) return true;
    return replaceStateFile(state.fd, StateFileName, text);
}

bool readLastSave(const char* gameFolder, char* save, std::size_t capacity) {
    const Descriptor state{openStateFolderToRead()};
    // A save is opened for writing: only what this user remembered leads
    // to one, never what another account left in a home root was given.
    if (state.fd < 0 || !ownFolder(state.fd)) return false;
    char text[2 * PATH_MAX + 2];
    std::size_t length = 0;
    if (!readStateText(state.fd, SaveStateFileName, text, length, true)) return false;
    char* lineBreak = std::strchr(text, '\n');
    if (!lineBreak || std::strchr(lineBreak + 1, '\n')) return false;  // two lines
    *lineBreak = '\0';
    const char* remembered = lineBreak + 1;
    if (std::strcmp(text, gameFolder) != 0 || remembered[0] != '/') return false;
    if (!fits(std::snprintf(save, capacity, "%s", remembered), capacity)) return false;
    return true;
}

bool lastGameFolderFile(char* path, std::size_t capacity) {
    char home[PATH_MAX];
    return stateHome(home) &&
           fits(std::snprintf(path, capacity, "%s/%s/%s", home, StateFolderName, StateFileName), capacity);
}

bool writeLastSave(const char* gameFolder, const char* save) {
    char text[2 * PATH_MAX + 2];
    if (gameFolder[0] != '/' || save[0] != '/' || std::strchr(gameFolder, '\n') || std::strchr(save, '\n') ||
        !fits(std::snprintf(text, sizeof text, "%s\n%s\n", gameFolder, save), sizeof text)) {
        errno = EINVAL;
        return false;
    }
    const Descriptor state{openStateFolder()};
    if (state.fd < 0) return false;
    return replaceStateFile(state.fd, SaveStateFileName, text);
}
