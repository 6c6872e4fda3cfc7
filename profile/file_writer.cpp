#include "profile/file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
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
constexpr std::size_t RandomPartLength = 6;  // as mkstemp's XXXXXX, which cannot make a file in an open folder
const char RandomLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The temporary files of the writes under way, for the signal handlers. A
// save keeps the file as it was as a backup while its own temporary file
// waits to be renamed, so two can exist at once.
constexpr int MostWritesAtOnce = 2;
struct TemporaryFile {
    int folderFd;
    char name[NAME_MAX + 1];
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

// Opening a name never follows a symbolic link planted at it, and never
// blocks on a FIFO or device put there.
constexpr int NameFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

bool writeAllAt(int fd, const unsigned char* bytes, std::size_t size, off_t offset) {
    for (std::size_t written = 0; written < size;) {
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
// system without the call): through a buffer, a piece at a time. A read
// error fails the copy: no byte that was not read is ever written.
bool copyThroughBuffer(int fromFd, off_t from, int toFd, off_t to, off_t length) {
    static unsigned char buffer[64 * 1024];  // one thread writes; kept off the stack
    while (length > 0) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<off_t>(length, sizeof buffer));
        const ssize_t got = pread(fromFd, buffer, wanted, from);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;  // the file became shorter meanwhile
        if (!writeAllAt(toFd, buffer, static_cast<std::size_t>(got), to)) return false;
        from += got;
        to += got;
        length -= got;
    }
    return true;
}

bool kernelCannotCopy(int error) {
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

// Copies `length` bytes at `from` to `to`, by the kernel where it can.
bool copyRange(int fromFd, off_t from, int toFd, off_t to, off_t length) {
    while (length > 0) {
        loff_t in = from, out = to;
        const ssize_t copied = copy_file_range(fromFd, &in, toFd, &out, static_cast<std::size_t>(length), 0);
        if (copied < 0 && errno == EINTR) continue;
        if (copied < 0) return kernelCannotCopy(errno) && copyThroughBuffer(fromFd, from, toFd, to, length);
        // Some file systems answer 0 where they cannot copy; what is still
        // missing goes through the buffer.
        if (copied == 0) return copyThroughBuffer(fromFd, from, toFd, to, length);
        from += copied;
        to += copied;
        length -= copied;
    }
    return true;
}

// Makes the file `length` bytes long where it is shorter, and otherwise
// leaves it alone: some FUSE file systems (FAT through fusefat) refuse every
// truncate, even one that changes nothing.
bool lengthenTo(int fd, off_t length) {
    struct stat info;
    if (fstat(fd, &info) != 0) return false;
    return info.st_size >= length || ftruncate(fd, length) == 0;
}

// Copies what `fromFd` holds from `from` to its end to `toFd` at `to`, which
// must hold nothing from `to` on; `end` is then where the copy ends in
// `toFd`. Only the data is copied: a hole (a sparse save of gigabytes) stays
// a hole, where the file system knows them.
bool copyRest(int fromFd, off_t from, int toFd, off_t to, off_t& end) {
    struct stat source;
    if (fstat(fromFd, &source) != 0) return false;
    end = to;
    if (source.st_size <= from) return true;
    for (off_t offset = from; offset < source.st_size;) {
        off_t data = lseek(fromFd, offset, SEEK_DATA);
        if (data < 0 && errno == ENXIO) break;  // only a hole is left
        if (data < 0) data = offset;            // no hole is known here: everything is data
        off_t hole = lseek(fromFd, data, SEEK_HOLE);
        if (hole <= data || hole > source.st_size) hole = source.st_size;  // no end of the data is known
        if (!copyRange(fromFd, data, toFd, to + (data - from), hole - data)) return false;
        offset = hole;
    }
    end = to + (source.st_size - from);
    return lengthenTo(toFd, end);  // a hole at the end too
}

// FAT and exFAT through FUSE keep no owners or modes and answer ENOSYS; a
// vfat mount fixes the modes and answers EPERM. The file is written without.
bool unsupportedHere(int error) { return error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP || error == EPERM; }

// Extended attributes carry ACLs and labels; a new file would lose them.
// Names the system does not let this user set are left out.
void copyExtendedAttributes(int fromFd, int toFd) {
    char names[4096];
    const ssize_t length = flistxattr(fromFd, names, sizeof names);
    for (ssize_t at = 0; at < length; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
        char value[4096];
        const ssize_t size = fgetxattr(fromFd, names + at, value, sizeof value);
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
    if (like.attributesFd >= 0) copyExtendedAttributes(like.attributesFd, fd);
    return true;
}

bool writeContent(int fd, const FileContent& content, off_t& end) {
    if (!writeAllAt(fd, content.head, content.headSize, 0)) return false;
    const off_t headEnd = static_cast<off_t>(content.headSize);
    end = headEnd;
    if (content.tailFd < 0) return true;
    // Whatever a file written in place held after the head goes: the copy
    // skips holes, which must read as zeros. A new file holds nothing more.
    struct stat info;
    if (fstat(fd, &info) != 0 || (info.st_size > headEnd && ftruncate(fd, headEnd) != 0)) return false;
    return copyRest(content.tailFd, headEnd, fd, headEnd, end);
}

// A new, empty file of our own named ".vellomar-<name>.XXXXXX" in the folder,
// never one that was there: created exclusively, without following a link.
int makeTemporaryFile(int folderFd, const char* name, TemporaryFile& temporary) {
    const int length = std::snprintf(temporary.name, sizeof temporary.name, "%s%s.%0*d", TemporaryPrefix, name,
                                     static_cast<int>(RandomPartLength), 0);
    if (length < 0 || length >= static_cast<int>(sizeof temporary.name)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    char* random = temporary.name + length - RandomPartLength;
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char bytes[RandomPartLength];
        if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return -1;
        for (std::size_t i = 0; i < RandomPartLength; ++i)
            random[i] = RandomLetters[bytes[i] % (sizeof RandomLetters - 1)];
        const int fd = openat(folderFd, temporary.name, O_RDWR | O_CREAT | O_EXCL | NameFlags, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The new file takes the name. Where the file system can swap two names at
// once, the file that held the name until that very moment stays open for
// the `replaced` hook: a game that saves in the last instant is not lost.
// Elsewhere it is the file the name held just before. A folder at the name is
// never swapped away: the rename refuses it.
bool takeName(const WriteTarget& target, const char* temporary, int& replacedFd) {
    replacedFd = -1;
    if (target.existing && !S_ISDIR(target.existing->st_mode)) {
        if (renameat2(target.folderFd, temporary, target.folderFd, target.name, RENAME_EXCHANGE) == 0) {
            struct stat info;
            replacedFd = openat(target.folderFd, temporary, O_RDONLY | NameFlags);
            if (replacedFd >= 0 && (fstat(replacedFd, &info) != 0 || !S_ISREG(info.st_mode))) {
                close(replacedFd);
                replacedFd = -1;
            }
            unlinkat(target.folderFd, temporary, 0);
            return true;
        }
        // ENOENT: the name went meanwhile; other errors: a file system or
        // kernel that cannot swap. Either way a plain rename serves.
        replacedFd = openat(target.folderFd, target.name, O_RDONLY | NameFlags);
        struct stat info;
        if (replacedFd >= 0 && (fstat(replacedFd, &info) != 0 || !S_ISREG(info.st_mode))) {
            close(replacedFd);
            replacedFd = -1;
        }
    }
    if (renameat(target.folderFd, temporary, target.folderFd, target.name) == 0) return true;
    KeepErrno keep;
    if (replacedFd >= 0) close(replacedFd);
    replacedFd = -1;
    return false;
}

// `noNewFile` tells the caller that the folder refused the temporary file.
bool writeByRename(const WriteTarget& target, const FileLikeness& like, const FileContent& content,
                   const WriteHooks& hooks, TemporaryFile& temporary, bool& noNewFile) {
    temporary.folderFd = target.folderFd;
    const int fd = makeTemporaryFile(target.folderFd, target.name, temporary);
    if (fd < 0) {
        noNewFile = true;
        return false;
    }
    temporary.exists = 1;
    // Held until the rename: a starting editor leaves a locked file alone.
    flock(fd, LOCK_EX);

    off_t end = 0;
    bool ok = writeContent(fd, content, end) && giveLikeness(fd, like) && fsync(fd) == 0;
    if (ok && hooks.beforeReplace) hooks.beforeReplace();
    int replacedFd = -1;
    ok = ok && takeName(target, temporary.name, replacedFd);
    KeepErrno keep;
    if (!ok) unlinkat(target.folderFd, temporary.name, 0);
    temporary.exists = 0;
    if (ok) {
        fsync(target.folderFd);  // the new name itself is on disk
        if (hooks.written) hooks.written(fd);
        if (replacedFd >= 0 && hooks.replaced) hooks.replaced(replacedFd);
    }
    if (replacedFd >= 0) close(replacedFd);
    close(fd);
    return ok;
}

// Rewrites the target from its first byte. When the write stops half-way,
// what it had already overwritten is put back, so the file is not left a
// mix of old and new.
bool writeInPlace(const WriteTarget& target, const FileContent& content, const WriteHooks& hooks) {
    const int fd = openat(target.folderFd, target.name, O_RDWR | NameFlags);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) != 0) {
        KeepErrno keep;
        close(fd);
        return false;
    }
    // Only the file the caller looked at, never one put at its name since.
    if (!S_ISREG(info.st_mode) || !target.existing || !sameFile(info, *target.existing)) {
        close(fd);
        errno = ESTALE;
        return false;
    }
    // A tail read from the target itself stays where it is.
    struct stat source;
    const bool ownTail = content.tailFd >= 0 && fstat(content.tailFd, &source) == 0 && sameFile(source, info);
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
        if (!std::strchr(RandomLetters, *c)) return false;
    return true;
}

}  // namespace

bool writeWholeFile(const WriteTarget& target, const FileLikeness& like, const FileContent& content,
                    const WriteHooks& hooks) {
    if (writesUnderWay >= MostWritesAtOnce) {
        errno = EBUSY;
        return false;
    }
    TemporaryFile& temporary = temporaries[writesUnderWay];
    ++writesUnderWay;
    bool ok;
    if (target.inPlace == InPlace::First) {
        ok = writeInPlace(target, content, hooks);
    } else {
        bool noNewFile = false;
        ok = writeByRename(target, like, content, hooks, temporary, noNewFile);
        // No temporary file could be made (a folder that refuses new files,
        // no room for one more name): the file itself may still be writable.
        if (!ok && noNewFile && target.inPlace == InPlace::WhenNoNewFile && target.existing)
            ok = writeInPlace(target, content, hooks);
    }
    --writesUnderWay;
    return ok;
}

void removeStaleTemporaryFiles(int folderFd, const char* name) {
    // readdir needs a descriptor of its own, which closedir closes.
    const int listFd = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* directory = fdopendir(listFd);
    if (!directory) {
        close(listFd);
        return;
    }
    while (const dirent* entry = readdir(directory)) {
        if (!isTemporaryOf(entry->d_name, name)) continue;
        const int fd = openat(folderFd, entry->d_name, O_RDONLY | NameFlags);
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
        if (temporary.exists) unlinkat(temporary.folderFd, temporary.name, 0);
}
