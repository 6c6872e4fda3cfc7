#include "profile/file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char TemporaryPrefix[] = ".vellomar-";
constexpr std::size_t RandomPartLength = 6;  // mkstemp's XXXXXX

// The temporary file of the write under way, for the signal handlers.
char temporaryInProgress[PATH_MAX];
volatile std::sig_atomic_t temporaryExists = 0;
volatile std::sig_atomic_t writing = 0;

// Sets `errno` back after cleaning up, so that the caller sees the reason of
// the step that failed.
struct KeepErrno {
    int saved = errno;
    ~KeepErrno() { errno = saved; }
};

// Splits `path` into its folder ("." when it has none) and its last name.
bool splitPath(const char* path, char (&folder)[PATH_MAX], const char*& name) {
    const char* slash = std::strrchr(path, '/');
    name = slash ? slash + 1 : path;
    const int length = slash ? static_cast<int>(slash - path) : 0;
    const int written = slash ? std::snprintf(folder, sizeof folder, "%.*s", length == 0 ? 1 : length, path)
                              : std::snprintf(folder, sizeof folder, ".");
    return written > 0 && written < static_cast<int>(sizeof folder);
}

bool writeAll(int fd, const unsigned char* bytes, std::size_t size, std::size_t& written) {
    written = 0;
    while (written < size) {
        const ssize_t got = write(fd, bytes + written, size - written);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) {
            errno = EIO;
            return false;
        }
        written += static_cast<std::size_t>(got);
    }
    return true;
}

// Copies what `sourceFd` holds, from its start, into `fd`; counts the bytes.
bool copyAll(int sourceFd, int fd, std::size_t& copied) {
    copied = 0;
    if (lseek(sourceFd, 0, SEEK_SET) != 0) return false;
    unsigned char buffer[16384];
    for (;;) {
        const ssize_t got = read(sourceFd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        std::size_t written = 0;
        const bool ok = writeAll(fd, buffer, static_cast<std::size_t>(got), written);
        copied += written;
        if (!ok) return false;
    }
}

bool writeContent(int fd, const FileContent& content, std::size_t& written) {
    return content.fd >= 0 ? copyAll(content.fd, fd, written) : writeAll(fd, content.bytes, content.size, written);
}

void syncFolder(const char* folder) {
    const int fd = open(folder, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Extended attributes carry ACLs and labels; a renamed file would lose them.
// Names the system does not let this user set are left out.
void copyExtendedAttributes(const char* from, int toFd) {
    char names[4096];
    const ssize_t length = listxattr(from, names, sizeof names);
    for (ssize_t at = 0; at < length; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
        char value[4096];
        const ssize_t size = getxattr(from, names + at, value, sizeof value);
        if (size >= 0) fsetxattr(toFd, names + at, value, static_cast<std::size_t>(size), 0);
    }
}

bool writeByRename(const char* target, const struct stat* existing, mode_t modeIfNew, const FileContent& content,
                   int& mkstempErrno) {
    char folder[PATH_MAX];
    const char* name;
    if (!splitPath(target, folder, name)) {
        errno = ENAMETOOLONG;
        return false;
    }
    const int length = std::snprintf(temporaryInProgress, sizeof temporaryInProgress, "%s/%s%s.XXXXXX", folder,
                                     TemporaryPrefix, name);
    if (length < 0 || length >= static_cast<int>(sizeof temporaryInProgress)) {
        errno = ENAMETOOLONG;
        return false;
    }
    const int fd = mkstemp(temporaryInProgress);
    if (fd < 0) {
        mkstempErrno = errno;
        return false;
    }
    temporaryExists = 1;
    // Held until the rename: a starting editor leaves a locked file alone.
    flock(fd, LOCK_EX);

    std::size_t written = 0;
    bool ok = writeContent(fd, content, written);
    if (ok && existing) {
        // Only root can hand the file back to its owner; keeping ours is fine.
        if (fchown(fd, existing->st_uid, existing->st_gid) != 0) {
        }
        ok = fchmod(fd, existing->st_mode & 07777) == 0;
        if (ok) copyExtendedAttributes(target, fd);
    } else if (ok) {
        ok = fchmod(fd, modeIfNew) == 0;
    }
    ok = ok && fsync(fd) == 0;
    ok = ok && rename(temporaryInProgress, target) == 0;
    KeepErrno keep;
    if (!ok) unlink(temporaryInProgress);
    temporaryExists = 0;
    close(fd);
    if (ok) syncFolder(folder);
    return ok;
}

// Rewrites the target from its first byte. When the write stops half-way,
// what it had already overwritten is put back, so the file is not left a
// mix of old and new.
bool writeInPlace(const char* target, const FileContent& content) {
    const int fd = open(target, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) != 0) {
        KeepErrno keep;
        close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        errno = EINVAL;
        return false;
    }
    constexpr std::size_t RestoreCapacity = 4096;
    unsigned char previous[RestoreCapacity];
    ssize_t previousLength = -1;
    if (content.fd < 0 && content.size <= RestoreCapacity) previousLength = pread(fd, previous, content.size, 0);

    std::size_t written = 0;
    bool ok = writeContent(fd, content, written);
    if (!ok) {
        KeepErrno keep;
        if (previousLength >= 0) {
            const std::size_t overwritten =
                written < static_cast<std::size_t>(previousLength) ? written : static_cast<std::size_t>(previousLength);
            if (pwrite(fd, previous, overwritten, 0) == static_cast<ssize_t>(overwritten) &&
                ftruncate(fd, info.st_size) == 0)
                fsync(fd);
        }
        close(fd);
        return false;
    }
    ok = ftruncate(fd, static_cast<off_t>(written)) == 0 && fsync(fd) == 0;
    KeepErrno keep;
    if (close(fd) != 0 && ok) {
        keep.saved = errno;
        ok = false;
    }
    return ok;
}

// A temporary file of ours: the prefix, the target's name, a dot and six
// letters or digits.
bool isTemporaryOf(const char* entry, const char* name) {
    const std::size_t prefixLength = sizeof TemporaryPrefix - 1, nameLength = std::strlen(name);
    if (std::strncmp(entry, TemporaryPrefix, prefixLength) != 0) return false;
    if (std::strncmp(entry + prefixLength, name, nameLength) != 0) return false;
    const char* rest = entry + prefixLength + nameLength;
    if (*rest != '.' || std::strlen(rest + 1) != RandomPartLength) return false;
    for (const char* c = rest + 1; *c; ++c)
        if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9'))) return false;
    return true;
}

}  // namespace

bool writeWholeFile(const char* target, const struct stat* existing, mode_t modeIfNew, const FileContent& content) {
    writing = 1;
    bool ok;
    // Other names of the file must keep seeing the save.
    if (existing && existing->st_nlink > 1) {
        ok = writeInPlace(target, content);
    } else {
        int mkstempErrno = 0;
        ok = writeByRename(target, existing, modeIfNew, content, mkstempErrno);
        // A folder that refuses new files: the file itself may still be writable.
        if (!ok && existing && (mkstempErrno == EACCES || mkstempErrno == EPERM)) ok = writeInPlace(target, content);
    }
    writing = 0;
    return ok;
}

void removeStaleTemporaryFiles(const char* target) {
    char folder[PATH_MAX];
    const char* name;
    if (!splitPath(target, folder, name)) return;
    const int folderFd = open(folder, O_RDONLY | O_DIRECTORY);
    if (folderFd < 0) return;
    DIR* directory = fdopendir(folderFd);
    if (!directory) {
        close(folderFd);
        return;
    }
    while (const dirent* entry = readdir(directory)) {
        if (!isTemporaryOf(entry->d_name, name)) continue;
        const int fd = openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) continue;
        struct stat info;
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(folderFd, entry->d_name, 0);
        close(fd);
    }
    closedir(directory);
}

bool writeInProgress() { return writing != 0; }

void removeTemporaryFileOfWriteInProgress() {
    if (temporaryExists) unlink(temporaryInProgress);
}
