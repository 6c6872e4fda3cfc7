#include "profile/profile_image.h"

#include "app/message_box.h"
#include "app/ui_state.h"
#include "profile/file_lookup.h"
#include "profile/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>

unsigned char ProfileImage[ProfileImageSize];

namespace {

const char SaveFailedCaption[] = "Save Failed";

// The file a save replaces: the one that was loaded, with symbolic links
// resolved so that a linked save is written where it really lives.
char savePath[PATH_MAX] = "Profile.dat";
char chosenPath[PATH_MAX] = "";  // a save named on the command line, or empty
char backupPath[PATH_MAX + 8] = "Profile.dat.bak";

// Why an existing Profile.dat could not be loaded, or empty.
char unreadableReason[128] = "";

// The image as the file on disk holds it: as loaded, then as last saved.
unsigned char savedImage[ProfileImageSize];

// Profile.dat as this editor saw it: its size, time and bytes. The first
// bytes, the ones the image holds, are kept; the rest of a longer file
// (other save slots, the game's settings) only as a fingerprint, so that a
// large file is never held in memory.
struct DiskState {
    bool exists;
    off_t size;
    timespec modified;
    std::size_t headCount;
    unsigned char head[ProfileImageSize];
    uint64_t tailFingerprint;

    bool sameAs(const DiskState& other) const {
        return exists == other.exists && size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec && headCount == other.headCount &&
               std::memcmp(head, other.head, headCount) == 0 && tailFingerprint == other.tailFingerprint;
    }
};
// What this editor last read or wrote: a save first compares the file on
// disk with it, so that a newer save (the game's, or another editor's) is
// never overwritten unasked.
DiskState lastKnown;
// The file as the save under way found it, and a second look just before
// the save replaces it. Kept out of the stack.
DiskState lookedAt;
DiskState lookingAgain;

// Both become true once per run: the backup is made before the first save
// that replaces the file, and a backup that cannot be made is reported once.
bool backupAttempted = false;
bool backupFailureReported = false;
char backupFailure[256] = "";  // of the save under way

// Opens a file for reading without ever blocking: a FIFO or device named like
// a game file must not hang the editor. Returns -1 for anything that is not a
// regular file, with errno set.
int openRegularFile(const char* path, struct stat& info) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        errno = EISDIR;  // stands for "not a regular file"; only the caller's message names it
        return -1;
    }
    return fd;
}

// Reads bytes of an open file from `offset`, up to `capacity`.
std::size_t readAt(int fd, unsigned char* bytes, std::size_t capacity, off_t offset) {
    std::size_t got = 0;
    while (got < capacity) {
        const ssize_t n = pread(fd, bytes + got, capacity - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

// 64-bit FNV-1a of everything after the image's bytes.
uint64_t fingerprintTail(int fd) {
    static unsigned char buffer[64 * 1024];  // one thread; kept off the stack
    uint64_t hash = 14695981039346656037ull;
    for (off_t offset = ProfileImageSize;;) {
        const std::size_t got = readAt(fd, buffer, sizeof buffer, offset);
        for (std::size_t i = 0; i < got; ++i) hash = (hash ^ buffer[i]) * 1099511628211ull;
        if (got < sizeof buffer) return hash;
        offset += static_cast<off_t>(got);
    }
}

void recordState(DiskState& state, int fd) {
    struct stat info;
    state = DiskState{};
    if (fstat(fd, &info) != 0) return;
    state.exists = true;
    state.size = info.st_size;
    state.modified = info.st_mtim;
    state.headCount = readAt(fd, state.head, sizeof state.head, 0);
    state.tailFingerprint = fingerprintTail(fd);
}

void readDiskState(DiskState& state) {
    state = DiskState{};
    struct stat info;
    const int fd = openRegularFile(savePath, info);
    if (fd < 0) return;
    recordState(state, fd);
    close(fd);
}

// Root may write any file, so for root a save marked read-only by its
// owner's write bit counts as read-only, as players mean it; everyone else
// may write what the system lets them write.
bool mayWrite(const struct stat& info) {
    if (geteuid() == 0 && !(info.st_mode & S_IWUSR)) return false;
    return faccessat(AT_FDCWD, savePath, W_OK, AT_EACCESS) == 0;
}

void reportSaveFailure(const char* reason) {
    char text[2 * PATH_MAX];
    std::snprintf(text, sizeof text,
                  "Your changes could not be saved to\n%s\n%s.\n"
                  "The file was left as it was. Free some space or fix its permissions,\n"
                  "then save again.",
                  savePath, reason);
    showMessageBox(SaveFailedCaption, text);
}

const char* saveName() {
    const char* slash = std::strrchr(savePath, '/');
    return slash ? slash + 1 : savePath;
}

// Asks before replacing a Profile.dat that is not what this editor last read
// or wrote. True when the player chose to overwrite it.
bool playerAllowsOverwrite() {
    char text[3 * PATH_MAX + 256];
    std::snprintf(text, sizeof text,
                  "%s changed on disk since the editor loaded or last saved it,\n"
                  "for example because the game saved:\n%s\n"
                  "Overwrite keeps the file as it is now as %s.bak,\n"
                  "then saves your changes over it.\n"
                  "Cancel saves nothing; your changes stay in the editor.",
                  saveName(), savePath, saveName());
    const BoxAnswer answer = askInMessageBox("Profile.dat Changed", text, "Overwrite");
    if (answer == AnswerNoBox) {
        std::fprintf(stderr, "Your changes were not saved: no message box could ask whether to overwrite %s.\n",
                     savePath);
    }
    return answer == AnswerConfirm;
}

// Keeps Profile.dat as it is on disk now, all of it, as Profile.dat.bak,
// with the save's owner, group and permission bits. Returns false with errno
// set.
bool writeBackup() {
    struct stat save;
    const int sourceFd = openRegularFile(savePath, save);
    if (sourceFd < 0) return false;
    struct stat existing;
    const bool backupExists = stat(backupPath, &existing) == 0;
    const bool ok = writeWholeFile(backupPath, backupExists ? &existing : nullptr, FileLikeness{&save, savePath},
                                   FileContent{nullptr, 0, sourceFd}, WriteHooks{nullptr, nullptr});
    const int reason = errno;
    close(sourceFd);
    errno = reason;
    return ok;
}

void backUp() {
    if (!writeBackup()) std::snprintf(backupFailure, sizeof backupFailure, "%s", std::strerror(errno));
}

// Immediately before the save replaces the file: when the game saved since
// the save looked, its newer file becomes the backup instead of being lost.
void lookAgainBeforeReplacing() {
    readDiskState(lookingAgain);
    if (lookingAgain.sameAs(lookedAt) || !lookingAgain.exists) return;
    backUp();
    lookedAt = lookingAgain;
}

// The file now holds the image and the tail it kept.
void rememberWritten(int fd) {
    recordState(lastKnown, fd);
    std::memcpy(savedImage, ProfileImage, sizeof savedImage);
}

void reportMissingBackup(const char* reason) {
    char text[3 * PATH_MAX];
    std::snprintf(text, sizeof text,
                  "Your changes were saved to\n%s\n"
                  "but the file as it was could not be kept as\n%s\n%s.\n"
                  "The editor saves without a backup; this is told once.",
                  savePath, backupPath, reason);
    showMessageBox("No Backup Kept", text);
}

}  // namespace

void loadProfile() {
    std::memset(ProfileImage, 0, sizeof ProfileImage);
    backupAttempted = false;
    backupFailureReported = false;
    lastKnown = DiskState{};
    unreadableReason[0] = '\0';

    char name[PATH_MAX];
    if (chosenPath[0]) std::snprintf(name, sizeof name, "%s", chosenPath);
    else findCaseInsensitive(ProfileName, name, sizeof name);
    std::snprintf(savePath, sizeof savePath, "%s", name);
    char resolved[PATH_MAX];
    if (realpath(name, resolved)) std::snprintf(savePath, sizeof savePath, "%s", resolved);
    std::snprintf(backupPath, sizeof backupPath, "%s.bak", savePath);

    struct stat info;
    const int fd = openRegularFile(name, info);
    if (fd < 0) {
        // Missing (or a dangling link) is the ordinary case the start-up
        // message is about; anything else exists and needs its reason told,
        // and so does a save the player named.
        if (chosenPath[0] || (errno != ENOENT && errno != ENOTDIR))
            std::snprintf(unreadableReason, sizeof unreadableReason, "%s",
                          errno == EISDIR ? "it is not a regular file" : std::strerror(errno));
        return;
    }
    uiState.profileLoaded = 1;
    // A short file leaves the rest of the image zero.
    readAt(fd, ProfileImage, sizeof ProfileImage, 0);
    recordState(lastKnown, fd);
    close(fd);
    std::memcpy(savedImage, ProfileImage, sizeof savedImage);

    removeStaleTemporaryFiles(savePath);
    removeStaleTemporaryFiles(backupPath);
}

void chooseProfileFile(const char* path) { std::snprintf(chosenPath, sizeof chosenPath, "%s", path); }

const char* profilePath() { return savePath; }

const char* unreadableProfileReason() { return unreadableReason[0] ? unreadableReason : nullptr; }

bool profileHasUnsavedEdits() { return std::memcmp(ProfileImage, savedImage, sizeof savedImage) != 0; }

bool saveProfile() {
    struct stat original;
    const bool existing = stat(savePath, &original) == 0;
    if (existing && !S_ISREG(original.st_mode)) {
        reportSaveFailure("it is not a regular file");
        return false;
    }
    if (existing && !mayWrite(original)) {
        char text[PATH_MAX + 256];
        std::snprintf(text, sizeof text,
                      "%s\nis read-only for you, so your changes were not saved.\n"
                      "Make the file writable, then save again.",
                      savePath);
        showMessageBox(SaveFailedCaption, text);
        return false;
    }

    readDiskState(lookedAt);
    bool backUpNow = existing && !backupAttempted;
    if (!lookedAt.sameAs(lastKnown)) {
        if (!playerAllowsOverwrite()) return false;
        backUpNow = existing;  // the newer file is kept before it is replaced
    }
    backupFailure[0] = '\0';
    if (backUpNow) backUp();

    // Everything after the image's bytes (other save slots, the game's
    // settings) is kept as the file holds it.
    struct stat current;
    const int tailFd = existing ? openRegularFile(savePath, current) : -1;
    if (existing && tailFd < 0) {
        reportSaveFailure(std::strerror(errno));  // what it holds after the image could not be kept
        return false;
    }
    const bool saved = writeWholeFile(savePath, existing ? &original : nullptr,
                                      FileLikeness{existing ? &original : nullptr, existing ? savePath : nullptr},
                                      FileContent{ProfileImage, sizeof ProfileImage, tailFd},
                                      WriteHooks{lookAgainBeforeReplacing, rememberWritten});
    const int reason = errno;
    if (tailFd >= 0) close(tailFd);
    if (!saved) {
        reportSaveFailure(std::strerror(reason));
        return false;  // the file was not replaced, so the next save backs it up again
    }
    backupAttempted = true;
    if (backupFailure[0] && !backupFailureReported) {
        backupFailureReported = true;
        reportMissingBackup(backupFailure);
    }
    return true;
}

int readProfileByte(int offset) { return ProfileImage[offset]; }

void writeProfileByte(int offset, int value) { ProfileImage[offset] = static_cast<unsigned char>(value & 0xFF); }

int readProfileWord(int lowOffset, int highOffset) { return ProfileImage[lowOffset] + 256 * ProfileImage[highOffset]; }

void writeProfileWord(int lowOffset, int highOffset, int value) {
    ProfileImage[lowOffset] = static_cast<unsigned char>(value & 0xFF);
    ProfileImage[highOffset] = static_cast<unsigned char>((value >> 8) & 0xFF);
}
