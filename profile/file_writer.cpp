#include "profile/file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char TemporaryPrefix[] = ".vellomar-";
constexpr std::size_t RandomPartLength = 6;  // mkstemp's XXXXXX

// The temporary files of the writes under way, for the signal handlers. A
// save keeps the file as it was as a backup while its own temporary file
// waits to be renamed, so two can exist at once.
constexpr int MostWritesAtOnce = 2;
struct TemporaryFile {
    char path[PATH_MAX];
    volatile std::sig_atomic_t exists;
};
TemporaryFile temporaries[MostWritesAtOnce];
volatile std::sig_atomic_t writesUnderWay = 0;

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

bool writeAllAt(int fd, const unsigned char* bytes, std::size_t size, off_t offset, std::size_t& written) {
    written = 0;
    while (written < size) {
        const ssize_t got = pwrite(fd, bytes + written, size - written, offset + static_cast<off_t>(written));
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

// For files the kernel cannot copy between (another file system, a FUSE file
// system without the call): through a buffer, a piece at a time.
bool copyThroughBuffer(int fromFd, off_t from, int toFd, off_t to, off_t& end) {
    static unsigned char buffer[64 * 1024];  // one thread writes; kept off the stack
    for (;;) {
        const ssize_t got = pread(fromFd, buffer, sizeof buffer, from);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) {
            end = to;
            return true;
        }
        std::size_t written = 0;
        if (!writeAllAt(toFd, buffer, static_cast<std::size_t>(got), to, written)) return false;
        from += got;
        to += got;
    }
}

bool kernelCannotCopy(int error) {
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

// Copies what `fromFd` holds from `from` to its end to `toFd` at `to`; `end`
// is then where the copy ends in `toFd`.
bool copyRest(int fromFd, off_t from, int toFd, off_t to, off_t& end) {
    struct stat source;
    if (fstat(fromFd, &source) != 0) return false;
    for (;;) {
        loff_t in = from, out = to;
        const ssize_t copied = copy_file_range(fromFd, &in, toFd, &out, 1 << 30, 0);
        if (copied < 0 && errno == EINTR) continue;
        if (copied < 0) return kernelCannotCopy(errno) && copyThroughBuffer(fromFd, from, toFd, to, end);
        if (copied == 0) {
            // Some file systems answer 0 where they cannot copy; what is
            // still missing goes through the buffer.
            if (from < source.st_size) return copyThroughBuffer(fromFd, from, toFd, to, end);
            end = to;
            return true;
        }
        from += copied;
        to += copied;
    }
}

void syncFolder(const char* folder) {
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// FAT and exFAT through FUSE keep no owners or modes and answer ENOSYS; a
// vfat mount fixes the modes and answers EPERM. The file is written without.
bool unsupportedHere(int error) {
    return error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP || error == EPERM;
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

bool giveLikeness(int fd, const FileLikeness& like) {
    if (!like.owner) return fchmod(fd, 0644) == 0 || unsupportedHere(errno);
    // Root must hand the file back to its owner, or the player could no
    // longer open their own save. Anyone else can keep at most the group;
    // the file is then theirs, as their own save is.
    if (fchown(fd, like.owner->st_uid, like.owner->st_gid) != 0 && geteuid() == 0 && !unsupportedHere(errno))
        return false;
    if (fchmod(fd, like.owner->st_mode & 07777) != 0 && !unsupportedHere(errno)) return false;
    if (like.attributesOf) copyExtendedAttributes(like.attributesOf, fd);
    return true;
}

bool writeContent(int fd, const FileContent& content, off_t& end) {
    std::size_t written = 0;
    if (!writeAllAt(fd, content.head, content.headSize, 0, written)) return false;
    end = static_cast<off_t>(content.headSize);
    return content.tailFd < 0 ||
           copyRest(content.tailFd, static_cast<off_t>(content.headSize), fd, static_cast<off_t>(content.headSize), end);
}

bool writeByRename(const char* target, const FileLikeness& like, const FileContent& content, const WriteHooks& hooks,
                   TemporaryFile& temporary, int& mkstempErrno) {
    char folder[PATH_MAX];
    const char* name;
    if (!splitPath(target, folder, name)) {
        errno = ENAMETOOLONG;
        return false;
    }
    const int length =
        std::snprintf(temporary.path, sizeof temporary.path, "%s/%s%s.XXXXXX", folder, TemporaryPrefix, name);
    if (length < 0 || length >= static_cast<int>(sizeof temporary.path)) {
        errno = ENAMETOOLONG;
        return false;
    }
    const int fd = mkstemp(temporary.path);
    if (fd < 0) {
        mkstempErrno = errno;
        return false;
    }
    temporary.exists = 1;
    // Held until the rename: a starting editor leaves a locked file alone.
    flock(fd, LOCK_EX);

    off_t end = 0;
    bool ok = writeContent(fd, content, end) && giveLikeness(fd, like) && fsync(fd) == 0;
    if (ok && hooks.beforeReplace) hooks.beforeReplace();
    ok = ok && rename(temporary.path, target) == 0;
    if (ok && hooks.written) hooks.written(fd);
    KeepErrno keep;
    if (!ok) unlink(temporary.path);
    temporary.exists = 0;
    close(fd);
    if (ok) syncFolder(folder);
    return ok;
}

// Rewrites the target from its first byte. When the write stops half-way,
// what it had already overwritten is put back, so the file is not left a
// mix of old and new.
bool writeInPlace(const char* target, const FileContent& content, const WriteHooks& hooks) {
    const int fd = open(target, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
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
    // A tail read from the target itself stays where it is.
    struct stat source;
    const bool ownTail = content.tailFd >= 0 && fstat(content.tailFd, &source) == 0 &&
                         source.st_dev == info.st_dev && source.st_ino == info.st_ino;
    const FileContent written = ownTail ? FileContent{content.head, content.headSize, -1} : content;
    const off_t touched = ownTail ? std::min(info.st_size, static_cast<off_t>(content.headSize)) : info.st_size;
    constexpr off_t RestoreCapacity = 4096;  // a save's own bytes always fit
    unsigned char previous[RestoreCapacity];
    const ssize_t kept = touched <= RestoreCapacity ? pread(fd, previous, static_cast<std::size_t>(touched), 0) : -1;

    if (hooks.beforeReplace) hooks.beforeReplace();
    off_t end = 0;
    bool ok = writeContent(fd, written, end);
    // A copied file ends where its copy ends; a save keeps its length.
    if (ok && !ownTail) ok = ftruncate(fd, end) == 0;
    if (!ok) {
        KeepErrno keep;
        if (kept >= 0 && pwrite(fd, previous, static_cast<std::size_t>(kept), 0) == kept &&
            ftruncate(fd, info.st_size) == 0)
            fsync(fd);
        close(fd);
        return false;
    }
    ok = fsync(fd) == 0;
    if (ok && hooks.written) hooks.written(fd);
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

bool writeWholeFile(const char* target, const struct stat* existing, const FileLikeness& like,
                    const FileContent& content, const WriteHooks& hooks) {
    if (writesUnderWay >= MostWritesAtOnce) {
        errno = EBUSY;
        return false;
    }
    TemporaryFile& temporary = temporaries[writesUnderWay];
    ++writesUnderWay;
    bool ok;
    // Other names of the file must keep seeing the save.
    if (existing && existing->st_nlink > 1) {
        ok = writeInPlace(target, content, hooks);
    } else {
        int mkstempErrno = 0;
        ok = writeByRename(target, like, content, hooks, temporary, mkstempErrno);
        // No temporary file could be made (a folder that refuses new files,
        // no room for one more name): the file itself may still be writable.
        if (!ok && existing && mkstempErrno != 0) ok = writeInPlace(target, content, hooks);
    }
    --writesUnderWay;
    return ok;
}

void removeStaleTemporaryFiles(const char* target) {
    char folder[PATH_MAX];
    const char* name;
    if (!splitPath(target, folder, name)) return;
    const int folderFd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return;
    DIR* directory = fdopendir(folderFd);
    if (!directory) {
        close(folderFd);
        return;
    }
    while (const dirent* entry = readdir(directory)) {
        if (!isTemporaryOf(entry->d_name, name)) continue;
        const int fd = openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info;
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(folderFd, entry->d_name, 0);
        close(fd);
    }
    closedir(directory);
}

bool writeInProgress() { return writesUnderWay != 0; }

void removeTemporaryFileOfWriteInProgress() {
    for (TemporaryFile& temporary : temporaries)
        if (temporary.exists) unlink(temporary.path);
}
