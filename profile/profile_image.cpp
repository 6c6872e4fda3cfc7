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
#include <cstring>

unsigned char ProfileImage[ProfileImageSize];

namespace {

const char ProfileName[] = "Profile.dat";
const char SaveFailedCaption[] = "Save Failed";

// The file a save replaces: the one that was loaded, with symbolic links
// resolved so that a linked save is written where it really lives.
char savePath[PATH_MAX] = "Profile.dat";
char backupPath[PATH_MAX + 8] = "Profile.dat.bak";

// Profile.dat as this editor last read or wrote it. A save first compares the
// file on disk with it, so that a newer save (the game's, or another
// editor's) is never overwritten unasked.
struct DiskState {
    bool exists;
    off_t size;
    timespec modified;
    std::size_t byteCount;  // the first bytes, as many as the image holds
    unsigned char bytes[ProfileImageSize];

    void record(const struct stat& info, const unsigned char* start, std::size_t count) {
        exists = true;
        size = info.st_size;
        modified = info.st_mtim;
        byteCount = count;
        std::memcpy(bytes, start, count);
    }
    bool sameAs(const DiskState& other) const {
        return exists == other.exists && size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec && byteCount == other.byteCount &&
               std::memcmp(bytes, other.bytes, byteCount) == 0;
    }
};
DiskState lastKnown;
DiskState onDisk;  // scratch for the comparison; kept out of the stack

// Both become true once per run: the backup is made before the first save
// that replaces the file, and a backup that cannot be made is reported once.
bool backupAttempted = false;
bool backupFailureReported = false;

// Opens a file for reading without ever blocking: a FIFO or device named like
// a game file must not hang the editor. Returns -1 for anything that is not a
// regular file.
int openRegularFile(const char* path, struct stat& info) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads the first bytes of an open file, up to `capacity`.
std::size_t readStart(int fd, unsigned char* bytes, std::size_t capacity) {
    std::size_t got = 0;
    while (got < capacity) {
        const ssize_t n = pread(fd, bytes + got, capacity - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

void readDiskState(DiskState& state) {
    state = DiskState{};
    struct stat info;
    const int fd = openRegularFile(savePath, info);
    if (fd < 0) return;
    unsigned char start[ProfileImageSize];
    state.record(info, start, readStart(fd, start, sizeof start));
    close(fd);
}

void rememberSavedImage() {
    struct stat info;
    lastKnown = DiskState{};
    if (stat(savePath, &info) == 0) lastKnown.record(info, ProfileImage, sizeof ProfileImage);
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
                  "The file was left as it was. Free some space or fix its permissions, then save again.",
                  savePath, reason);
    showMessageBox(SaveFailedCaption, text);
}

// Asks before replacing a Profile.dat that is not what this editor last read
// or wrote. True when the player chose to overwrite it.
bool playerAllowsOverwrite() {
    char text[2 * PATH_MAX];
    std::snprintf(text, sizeof text,
                  "%s changed on disk since the editor loaded or last saved it, for example because the game "
                  "saved:\n%s\n"
                  "Overwrite keeps the file as it is now as %s.bak, then saves your changes over it.\n"
                  "Cancel saves nothing; your changes stay in the editor.",
                  ProfileName, savePath, ProfileName);
    const BoxAnswer answer = askInMessageBox("Profile.dat Changed", text, "Overwrite");
    if (answer == AnswerNoBox) {
        std::fprintf(stderr, "Your changes were not saved: no message box could ask whether to overwrite %s.\n",
                     savePath);
    }
    return answer == AnswerConfirm;
}

// Keeps Profile.dat as it is on disk now as Profile.dat.bak, with the save's
// permission bits. Returns false with errno set.
bool writeBackup(const struct stat& save) {
    struct stat info;
    const int sourceFd = openRegularFile(savePath, info);
    if (sourceFd < 0) return false;
    struct stat existing;
    const bool backupExists = stat(backupPath, &existing) == 0;
    const bool ok = writeWholeFile(backupPath, backupExists ? &existing : nullptr, save.st_mode & 07777,
                                   FileContent{nullptr, 0, sourceFd});
    const int reason = errno;
    close(sourceFd);
    errno = reason;
    return ok;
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

    char name[PATH_MAX];
    findCaseInsensitive(ProfileName, name, sizeof name);
    std::snprintf(savePath, sizeof savePath, "%s", name);

    struct stat info;
    const int fd = openRegularFile(name, info);
    if (fd < 0) return;  // missing, unreadable, or a folder, FIFO or device
    uiState.profileLoaded = 1;
    // A short file leaves the rest of the image zero.
    lastKnown.record(info, ProfileImage, readStart(fd, ProfileImage, sizeof ProfileImage));
    close(fd);

    char resolved[PATH_MAX];
    if (realpath(name, resolved)) std::snprintf(savePath, sizeof savePath, "%s", resolved);
    std::snprintf(backupPath, sizeof backupPath, "%s.bak", savePath);
    removeStaleTemporaryFiles(savePath);
    removeStaleTemporaryFiles(backupPath);
}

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

    readDiskState(onDisk);
    bool backUpNow = existing && !backupAttempted;
    if (!onDisk.sameAs(lastKnown)) {
        if (!playerAllowsOverwrite()) return false;
        backUpNow = existing;  // the newer file is kept before it is replaced
    }

    char backupFailure[256] = "";
    if (backUpNow && !writeBackup(original))
        std::snprintf(backupFailure, sizeof backupFailure, "%s", std::strerror(errno));

    if (!writeWholeFile(savePath, existing ? &original : nullptr, 0644,
                        FileContent{ProfileImage, sizeof ProfileImage, -1})) {
        reportSaveFailure(std::strerror(errno));
        return false;  // the file was not replaced, so the next save backs it up again
    }
    backupAttempted = true;
    rememberSavedImage();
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
