#include "profile/profile_image.h"

#include "profile/file_lookup.h"
#include "profile/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

unsigned char ProfileImage[ProfileImageSize];

namespace {

const char SaveFailedCaption[] = "Save Failed";
const char ChangedOnDiskCaption[] = "Profile.dat Changed";
const char BackupSuffix[] = ".bak";

// The save as it was loaded: the file's path for messages, with symbolic
// links resolved so that a linked save is written where it really lives; the
// folder that holds it, opened then, and its name there. Every later step
// goes through that folder and never follows a link at the name, so a link
// another user plants later leads nowhere.
char savePath[PATH_MAX] = "Profile.dat";
char chosenPath[PATH_MAX] = "";  // a save named on the command line, or empty
char backupPath[PATH_MAX + sizeof BackupSuffix] = "Profile.dat.bak";
int saveFolder = -1;
char saveName[NAME_MAX + 1] = "";
char backupName[NAME_MAX + 1] = "";

// The file the image came from or was last written to, held open: a save
// writes into no other file. Its owner is the save's owner.
int heldFile = -1;
struct stat heldInfo;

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
    int readError;  // errno of a read that failed, or 0
    off_t size;
    timespec modified;
    std::size_t headCount;
    unsigned char head[ProfileImageSize];
    uint64_t tailFingerprint;

    bool sameContentAs(const DiskState& other) const {
        return exists == other.exists && readError == 0 && other.readError == 0 && size == other.size &&
               headCount == other.headCount && std::memcmp(head, other.head, headCount) == 0 &&
               tailFingerprint == other.tailFingerprint;
    }
    bool sameAs(const DiskState& other) const {
        return sameContentAs(other) && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};
// What this editor last read or wrote: a save first compares the file on
// disk with it, so that a newer save (the game's, or another editor's) is
// never overwritten unasked.
DiskState lastKnown;
// The file as the save under way found it, then as a second look just
// before the save replaces it found it. Kept out of the stack.
DiskState lookedAt;
DiskState lookingAgain;
DiskState replacedState;

// Both become true once per run: the backup is made before the first save
// that replaces the file, and a backup that cannot be made is reported once.
bool backupAttempted = false;
bool backupFailureReported = false;
char backupFailure[256] = "";  // of the save under way
// The game saved while the save under way was being written, and its save
// became the backup (or could not: then backupFailure says why).
bool gameSaveKept = false;

// Opens the save's name for reading without following a link at it and
// without ever blocking: a FIFO or device named like a game file must not hang
// the editor. Returns -1 for anything that is not a regular file, with errno
// set (EISDIR standing for "not a regular file").
int openRegularAt(int folder, const char* name, struct stat& info) {
    const int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

// Reads bytes of an open file from `offset`, up to `capacity`, or to its
// end. A failing read (a failing disk, a FUSE file system) is never taken for
// the end of the file: returns false with errno set.
bool readAt(int fd, unsigned char* bytes, std::size_t capacity, off_t offset, std::size_t& got) {
    got = 0;
    while (got < capacity) {
        const ssize_t n = pread(fd, bytes + got, capacity - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

constexpr uint64_t FingerprintStart = 14695981039346656037ull;  // 64-bit FNV-1a
constexpr uint64_t FingerprintPrime = 1099511628211ull;

// FNV-1a of `count` zero bytes, continued from `hash`: each zero only
// multiplies by the prime, so a hole of gigabytes costs a few dozen steps.
uint64_t fingerprintZeros(uint64_t hash, off_t count) {
    uint64_t factor = FingerprintPrime;
    for (uint64_t left = static_cast<uint64_t>(count); left; left >>= 1) {
        if (left & 1) hash *= factor;
        factor *= factor;
    }
    return hash;
}

// 64-bit FNV-1a of everything after the image's bytes, up to `size`. Holes
// count as the zeros they read as, without being read.
bool fingerprintTail(int fd, off_t size, uint64_t& hash) {
    static unsigned char buffer[64 * 1024];  // one thread; kept off the stack
    hash = FingerprintStart;
    for (off_t offset = ProfileImageSize; offset < size;) {
        off_t data = lseek(fd, offset, SEEK_DATA);
        if (data < 0) data = errno == ENXIO ? size : offset;  // only a hole is left, or no holes are known
        data = std::min(data, size);
        hash = fingerprintZeros(hash, data - offset);
        off_t hole = lseek(fd, data, SEEK_HOLE);
        if (hole <= data || hole > size) hole = size;  // no end of the data is known
        for (offset = data; offset < hole;) {
            std::size_t got = 0;
            const std::size_t wanted = static_cast<std::size_t>(std::min<off_t>(hole - offset, sizeof buffer));
            if (!readAt(fd, buffer, wanted, offset, got)) return false;
            for (std::size_t i = 0; i < got; ++i) hash = (hash ^ buffer[i]) * FingerprintPrime;
            if (got < wanted) return true;  // the file became shorter meanwhile
            offset += static_cast<off_t>(got);
        }
    }
    return true;
}

void recordState(DiskState& state, int fd) {
    struct stat info;
    state = DiskState{};
    if (fstat(fd, &info) != 0) {
        state.readError = errno;
        return;
    }
    state.exists = true;
    state.size = info.st_size;
    state.modified = info.st_mtim;
    if (!readAt(fd, state.head, sizeof state.head, 0, state.headCount) ||
        !fingerprintTail(fd, info.st_size, state.tailFingerprint))
        state.readError = errno;
}

// What the save's name holds now. A link planted at it, or anything but a
// regular file, reads as no save at all: it is not the player's file.
void readDiskState(DiskState& state) {
    state = DiskState{};
    struct stat info;
    const int fd = openRegularAt(saveFolder, saveName, info);
    if (fd < 0) return;
    recordState(state, fd);
    close(fd);
}

bool isHeldFile(const struct stat& info) {
    struct stat held;
    return heldFile >= 0 && fstat(heldFile, &held) == 0 && held.st_dev == info.st_dev && held.st_ino == info.st_ino;
}

// From now on the save is the file `fd` reads.
void holdFile(int fd) {
    const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return;  // the old one stays: the next save then only replaces the name
    if (heldFile >= 0) close(heldFile);
    heldFile = copy;
    fstat(heldFile, &heldInfo);
}

// Root may write any file, so for root a save marked read-only by its
// owner's write bit counts as read-only, as players mean it; everyone else
// may write what the system lets them write.
bool mayWrite(const struct stat& info) {
    if (geteuid() == 0 && !(info.st_mode & S_IWUSR)) return false;
    return faccessat(saveFolder, saveName, W_OK, AT_EACCESS) == 0;
}

// Tells why nothing was saved.
SaveResult saveFailed(ProfileNotice& notice, const char* reason) {
    notice.caption = SaveFailedCaption;
    std::snprintf(notice.text, sizeof notice.text,
                  "Your changes could not be saved to\n%s\n%s.\n"
                  "The file was left as it was. Free some space or fix its permissions,\n"
                  "then save again.",
                  savePath, reason);
    return SaveResult::NotSaved;
}

void noteBackupFailure(const char* reason) { std::snprintf(backupFailure, sizeof backupFailure, "%s", reason); }

// A file at the save's name that is still the player's save: the one loaded
// or last saved, or a new one the game wrote in its place (the save's owner,
// no other name). Anything else (a link's target, another user's file, a
// file that also has names elsewhere) was put there by someone else: it is
// never copied into the backup or the save, and never written into.
bool isPlayersFile(const struct stat& info) {
    return S_ISREG(info.st_mode) && (isHeldFile(info) || (info.st_uid == heldInfo.st_uid && info.st_nlink <= 1));
}

// The save's name opened, when it holds the player's file; otherwise -1.
int openPlayersFile(struct stat& info) {
    const int fd = openRegularAt(saveFolder, saveName, info);
    if (fd >= 0 && !isPlayersFile(info)) {
        close(fd);
        return -1;
    }
    return fd;
}

// The question asked before replacing a Profile.dat that is not what this
// editor last read or wrote. It says what backUp will keep: the file there
// now while it is still the player's, else (a link put in its place) the
// file as loaded or last saved.
SaveResult askToOverwrite(ProfileNotice& notice) {
    struct stat info;
    const int fd = openPlayersFile(info);
    const bool stillPlayers = fd >= 0;
    if (fd >= 0) close(fd);
    notice.caption = ChangedOnDiskCaption;
    std::snprintf(notice.text, sizeof notice.text,
                  "%s changed on disk since the editor loaded or last saved it,\n"
                  "for example because the game saved:\n%s\n"
                  "Overwrite keeps %s as %s%s,\n"
                  "then saves your changes %s.\n"
                  "Cancel saves nothing; your changes stay in the editor.",
                  saveName, savePath,
                  stillPlayers ? "the file as it is now" : "the file as the editor loaded or last saved it", saveName,
                  BackupSuffix, stillPlayers ? "over it" : "in place of what is there now, which is not your save");
    return SaveResult::ChangedOnDisk;
}

// Keeps the file `sourceFd` reads, all of it, as Profile.dat.bak. The
// backup replaces that name with a new file; only a plain file of the same
// owner with no other name is ever written into, and only where the folder
// refuses new files. Failures are noted in backupFailure.
void writeBackupFrom(int sourceFd) {
    struct stat source;
    if (fstat(sourceFd, &source) != 0) return noteBackupFailure(std::strerror(errno));
    if (!backupName[0]) return noteBackupFailure(std::strerror(ENAMETOOLONG));
    struct stat existing;
    const bool backupExists = fstatat(saveFolder, backupName, &existing, AT_SYMLINK_NOFOLLOW) == 0;
    const bool mayWriteInto =
        backupExists && S_ISREG(existing.st_mode) && existing.st_nlink == 1 && existing.st_uid == source.st_uid;
    const WriteTarget target{saveFolder, backupName, backupExists ? &existing : nullptr,
                             mayWriteInto ? InPlace::WhenNoNewFile : InPlace::Never};
    if (!writeWholeFile(target, FileLikeness{&source, sourceFd}, FileContent{nullptr, 0, sourceFd},
                        WriteHooks{nullptr, nullptr, nullptr}))
        noteBackupFailure(std::strerror(errno));
}

// Keeps the player's save as it is on disk now as the backup: the file at
// its name, or where that is no longer the player's (a link planted there),
// the file as loaded or last saved.
void backUp() {
    struct stat info;
    const int fd = openPlayersFile(info);
    writeBackupFrom(fd >= 0 ? fd : heldFile);
    if (fd >= 0) close(fd);
}

// Immediately before the save replaces the file: when the game saved since
// the save looked, its newer file becomes the backup instead of being lost.
void lookAgainBeforeReplacing() {
    readDiskState(lookingAgain);
    if (lookingAgain.sameAs(lookedAt) || !lookingAgain.exists) return;
    struct stat info;
    const int fd = openPlayersFile(info);
    if (fd < 0) return;  // not the game's save: the new file replaces it
    gameSaveKept = true;
    writeBackupFrom(fd);
    close(fd);
    lookedAt = lookingAgain;
}

// The file now holds the image and the tail it kept.
void rememberWritten(int fd) {
    recordState(lastKnown, fd);
    std::memcpy(savedImage, ProfileImage, sizeof savedImage);
    holdFile(fd);
}

// The save has replaced the file: when the game wrote into it after the
// second look, that write is kept as the backup instead of being lost. The
// file replaced had the save's name as its only name.
void keepLateGameSave(int replacedFd) {
    struct stat info;
    if (fstat(replacedFd, &info) != 0 || info.st_uid != heldInfo.st_uid || info.st_nlink > 1) return;
    // Its bytes, not its time: a FUSE file system hides a replaced file
    // that is still open under another name, which gives it a new time.
    recordState(replacedState, replacedFd);
    if (replacedState.sameContentAs(lookedAt)) return;
    gameSaveKept = true;
    writeBackupFrom(replacedFd);
}

void reportMissingBackup(ProfileNotice& notice, const char* reason) {
    notice.caption = "No Backup Kept";
    std::snprintf(notice.text, sizeof notice.text,
                  "Your changes were saved to\n%s\n"
                  "but the file as it was could not be kept as\n%s\n%s.\n"
                  "The editor saves without a backup; this is told once.",
                  savePath, backupPath, reason);
}

// The game saved while the editor was saving: where its save went.
void reportGameSave(ProfileNotice& notice, const char* backupFailureReason) {
    if (!backupFailureReason) {
        notice.caption = "Game Save Kept";
        std::snprintf(notice.text, sizeof notice.text,
                      "The game saved while the editor was saving your changes.\n"
                      "Your changes are in\n%s\n"
                      "and the game's save was kept as\n%s",
                      savePath, backupPath);
        return;
    }
    notice.caption = "No Backup Kept";
    std::snprintf(notice.text, sizeof notice.text,
                  "The game saved while the editor was saving your changes.\n"
                  "Your changes are in\n%s\n"
                  "but the game's save could not be kept as\n%s\n%s.",
                  savePath, backupPath, backupFailureReason);
}

// The folder of `path` opened, and its last name; false when either cannot be.
bool openFolderOf(const char* path, int& folder, char (&name)[NAME_MAX + 1]) {
    const char* slash = std::strrchr(path, '/');
    const char* last = slash ? slash + 1 : path;
    if (std::strlen(last) > NAME_MAX) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::snprintf(name, sizeof name, "%s", last);
    char folderPath[PATH_MAX];
    if (slash)
        std::snprintf(folderPath, sizeof folderPath, "%.*s", slash == path ? 1 : static_cast<int>(slash - path), path);
    else
        std::snprintf(folderPath, sizeof folderPath, ".");
    folder = open(folderPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return folder >= 0;
}

// Nothing loaded: no folder, no file, no state.
void forgetLoadedFile() {
    if (saveFolder >= 0) close(saveFolder);
    if (heldFile >= 0) close(heldFile);
    saveFolder = heldFile = -1;
    saveName[0] = backupName[0] = '\0';
}

}  // namespace

bool loadProfile() {
    std::memset(ProfileImage, 0, sizeof ProfileImage);
    backupAttempted = false;
    backupFailureReported = false;
    lastKnown = DiskState{};
    unreadableReason[0] = '\0';
    forgetLoadedFile();

    char name[PATH_MAX];
    if (chosenPath[0])
        std::snprintf(name, sizeof name, "%s", chosenPath);
    else
        findCaseInsensitive(ProfileName, name, sizeof name);
    // The player's own links are followed here, once: a missing target is
    // a missing save. A link another account owns is not: run as root in
    // that account's folder, it would lead the save into any file root may
    // write.
    struct stat link;
    const bool othersLink = lstat(name, &link) == 0 && S_ISLNK(link.st_mode) && link.st_uid != geteuid();
    char resolved[PATH_MAX];
    const bool found = !othersLink && realpath(name, resolved) != nullptr;
    if (othersLink)
        absolutePath(name, savePath, sizeof savePath);  // named where the link stands, not where it leads
    else
        std::snprintf(savePath, sizeof savePath, "%s", found ? resolved : name);
    std::snprintf(backupPath, sizeof backupPath, "%s%s", savePath, BackupSuffix);
    if (othersLink) {
        std::snprintf(unreadableReason, sizeof unreadableReason, "it is a link that another account owns");
        return false;
    }

    struct stat info;
    int fd = -1;
    if (found && openFolderOf(savePath, saveFolder, saveName)) fd = openRegularAt(saveFolder, saveName, info);
    // The first bytes, and the rest for the fingerprint: a read that fails
    // part-way must not leave zeros where the player's data is.
    std::size_t got = 0;
    if (fd >= 0 && readAt(fd, ProfileImage, sizeof ProfileImage, 0, got))
        recordState(lastKnown, fd);
    else if (fd >= 0)
        lastKnown.readError = errno;
    const int error = fd < 0 ? errno : lastKnown.readError;
    if (error) {
        if (fd >= 0) close(fd);
        // Missing (or a dangling link) is the ordinary case the start-up
        // message is about; anything else exists and needs its reason told,
        // and so does a save the player named.
        if (chosenPath[0] || (error != ENOENT && error != ENOTDIR))
            std::snprintf(unreadableReason, sizeof unreadableReason, "%s",
                          error == EISDIR ? "it is not a regular file" : std::strerror(error));
        std::memset(ProfileImage, 0, sizeof ProfileImage);
        lastKnown = DiskState{};
        forgetLoadedFile();
        return false;
    }
    std::memcpy(savedImage, ProfileImage, sizeof savedImage);
    holdFile(fd);
    close(fd);
    // A name too long for the suffix gets no backup; the save says so.
    if (std::strlen(saveName) + sizeof BackupSuffix - 1 <= NAME_MAX)
        std::snprintf(backupName, sizeof backupName, "%s%s", saveName, BackupSuffix);

    removeStaleTemporaryFiles(saveFolder, saveName);
    if (backupName[0]) removeStaleTemporaryFiles(saveFolder, backupName);
    return true;
}

void chooseProfileFile(const char* path) { std::snprintf(chosenPath, sizeof chosenPath, "%s", path); }

const char* profilePath() { return savePath; }

const char* unreadableProfileReason() { return unreadableReason[0] ? unreadableReason : nullptr; }

bool profileHasUnsavedEdits() { return std::memcmp(ProfileImage, savedImage, sizeof savedImage) != 0; }

SaveResult saveProfile(bool overwriteChanged, ProfileNotice& notice) {
    notice.caption = nullptr;
    if (saveFolder < 0) return saveFailed(notice, std::strerror(EBADF));
    // What the name holds now, without following a link planted at it.
    struct stat current;
    const bool existing = fstatat(saveFolder, saveName, &current, AT_SYMLINK_NOFOLLOW) == 0;
    const bool regular = existing && S_ISREG(current.st_mode);
    if (existing && !regular && !S_ISLNK(current.st_mode)) return saveFailed(notice, "it is not a regular file");
    if (regular && !mayWrite(current)) {
        notice.caption = SaveFailedCaption;
        std::snprintf(notice.text, sizeof notice.text,
                      "%s\nis read-only for you, so your changes were not saved.\n"
                      "Make the file writable, then save again.",
                      savePath);
        return SaveResult::NotSaved;
    }

    readDiskState(lookedAt);
    // What it holds could not be compared or kept.
    if (lookedAt.readError) return saveFailed(notice, std::strerror(lookedAt.readError));
    bool backUpNow = existing && !backupAttempted;
    if (!lookedAt.sameAs(lastKnown)) {
        if (!overwriteChanged) return askToOverwrite(notice);
        backUpNow = existing;  // the newer file is kept before it is replaced
    }
    backupFailure[0] = '\0';
    gameSaveKept = false;
    if (backUpNow) backUp();

    // Everything after the image's bytes (other save slots, the game's
    // settings) is kept as the save's name holds it; where that is not the
    // player's file (a link, another owner's file), as the file last loaded
    // or saved holds it.
    struct stat tailInfo;
    const int tailFd = regular ? openPlayersFile(tailInfo) : -1;
    const int tailSource = tailFd >= 0 ? tailFd : heldFile;
    // Written into only where it is the file loaded or last saved (with
    // other names that must see the save, or in a folder that refuses new
    // files); anything else at the name is replaced by a new file.
    const bool ownFile = regular && isHeldFile(current);
    const InPlace inPlace = !ownFile ? InPlace::Never : current.st_nlink > 1 ? InPlace::First : InPlace::WhenNoNewFile;
    const WriteTarget target{saveFolder, saveName, existing ? &current : nullptr, inPlace};
    const FileLikeness like{tailFd >= 0 ? &tailInfo : &heldInfo, tailSource};
    const bool saved = writeWholeFile(target, like, FileContent{ProfileImage, sizeof ProfileImage, tailSource},
                                      WriteHooks{lookAgainBeforeReplacing, rememberWritten, keepLateGameSave});
    const int reason = errno;
    if (tailFd >= 0) close(tailFd);
    // The file was not replaced, so the next save backs it up again.
    // ESTALE: the file to write into was no longer at its name.
    if (!saved)
        return saveFailed(notice, reason == ESTALE ? "another file took its name while the editor was saving"
                                                   : std::strerror(reason));
    backupAttempted = true;
    if (gameSaveKept) {
        reportGameSave(notice, backupFailure[0] ? backupFailure : nullptr);
    } else if (backupFailure[0] && !backupFailureReported) {
        backupFailureReported = true;
        reportMissingBackup(notice, backupFailure);
    }
    return SaveResult::Saved;
}

int readProfileByte(int offset) { return ProfileImage[offset]; }

void writeProfileByte(int offset, int value) { ProfileImage[offset] = static_cast<unsigned char>(value & 0xFF); }

int readProfileWord(int lowOffset, int highOffset) { return ProfileImage[lowOffset] + 256 * ProfileImage[highOffset]; }

void writeProfileWord(int lowOffset, int highOffset, int value) {
    ProfileImage[lowOffset] = static_cast<unsigned char>(value & 0xFF);
    ProfileImage[highOffset] = static_cast<unsigned char>((value >> 8) & 0xFF);
}
