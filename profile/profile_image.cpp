#include "profile/profile_image.h"

#include "app/message_box.h"
#include "app/ui_state.h"
#include "profile/file_lookup.h"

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
bool backupWritten = false;

bool writeAll(int fd, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Copies everything `sourceFd` holds into `fd`.
bool copyAll(int sourceFd, int fd) {
    unsigned char buffer[16384];
    for (;;) {
        const ssize_t got = read(sourceFd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!writeAll(fd, buffer, static_cast<std::size_t>(got))) return false;
    }
}

void syncDirectoryOf(const char* path) {
    char directory[PATH_MAX];
    std::snprintf(directory, sizeof directory, "%s", path);
    char* slash = std::strrchr(directory, '/');
    if (slash) *slash = '\0'; else std::snprintf(directory, sizeof directory, ".");
    const int fd = open(directory[0] ? directory : "/", O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Writes `bytes` (or, when `sourceFd` is not -1, the whole of that file) to
// a temporary file beside `target`, then renames it over `target`, with the
// permission bits and owner of `original`. On failure the temporary file is
// removed, `target` is untouched and errno tells why.
bool replaceFile(const char* target, const struct stat& original, const unsigned char* bytes, std::size_t size,
                 int sourceFd) {
    char temporary[PATH_MAX];
    if (std::snprintf(temporary, sizeof temporary, "%s.XXXXXX", target) >= static_cast<int>(sizeof temporary)) {
        errno = ENAMETOOLONG;
        return false;
    }
    const int fd = mkstemp(temporary);
    if (fd < 0) return false;

    bool ok = sourceFd >= 0 ? copyAll(sourceFd, fd) : writeAll(fd, bytes, size);
    ok = ok && fchmod(fd, original.st_mode & 07777) == 0;
    if (ok && fchown(fd, original.st_uid, original.st_gid) != 0) {
        // Only root can hand the file back to its owner; keeping ours is fine.
    }
    ok = ok && fsync(fd) == 0;
    int failure = ok ? 0 : errno;  // the reason of the first step that failed
    if (close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && rename(temporary, target) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        unlink(temporary);
        errno = failure;
        return false;
    }
    syncDirectoryOf(target);
    return true;
}

void reportSaveFailure(const char* path, const char* reason) {
    char text[2 * PATH_MAX + 1024];
    std::snprintf(text, sizeof text,
                  "Your changes could not be saved to %s:\n%s.\n"
                  "The file was left as it was. Free some space or fix its permissions, then save again.",
                  path, reason);
    showMessageBox(SaveFailedCaption, text);
}

// Keeps the save as it was before this run's first overwrite.
bool writeBackup(const struct stat& original) {
    char backupPath[PATH_MAX];
    if (std::snprintf(backupPath, sizeof backupPath, "%s.bak", savePath) >= static_cast<int>(sizeof backupPath)) {
        errno = ENAMETOOLONG;
        return false;
    }
    const int sourceFd = open(savePath, O_RDONLY);
    if (sourceFd < 0) return false;
    const bool ok = replaceFile(backupPath, original, nullptr, 0, sourceFd);
    const int savedErrno = errno;
    close(sourceFd);
    errno = savedErrno;
    return ok;
}

}  // namespace

void loadProfile() {
    std::memset(ProfileImage, 0, sizeof ProfileImage);
    backupWritten = false;

    char name[PATH_MAX];
    findCaseInsensitive(ProfileName, name, sizeof name);
    std::snprintf(savePath, sizeof savePath, "%s", name);

    std::FILE* file = std::fopen(name, "rb");
    if (!file) return;
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file);  // a directory or device is no save file
        return;
    }
    uiState.profileLoaded = 1;
    const std::size_t got = std::fread(ProfileImage, 1, sizeof ProfileImage, file);
    (void)got;  // a short file leaves the rest of the image zero
    std::fclose(file);

    char resolved[PATH_MAX];
    if (realpath(name, resolved)) std::snprintf(savePath, sizeof savePath, "%s", resolved);
}

bool saveProfile() {
    struct stat original;
    const bool existing = stat(savePath, &original) == 0;
    if (existing && !(original.st_mode & S_IWUSR)) {
        // Players mark a save read-only to protect it; root would write anyway.
        char text[PATH_MAX + 256];
        std::snprintf(text, sizeof text,
                      "%s is read-only, so your changes were not saved.\n"
                      "Make the file writable, then save again.",
                      savePath);
        showMessageBox(SaveFailedCaption, text);
        return false;
    }
    if (existing && !S_ISREG(original.st_mode)) {
        reportSaveFailure(savePath, "it is not a regular file");
        return false;
    }
    if (!existing) {
        original = {};
        original.st_mode = 0644;
        original.st_uid = getuid();
        original.st_gid = getgid();
    }
    if (existing && !backupWritten) {
        if (!writeBackup(original)) {
            char reason[512];
            std::snprintf(reason, sizeof reason, "the backup %s.bak could not be written (%s)", ProfileName,
                          std::strerror(errno));
            reportSaveFailure(savePath, reason);
            return false;
        }
        backupWritten = true;
    }
    if (!replaceFile(savePath, original, ProfileImage, sizeof ProfileImage, -1)) {
        reportSaveFailure(savePath, std::strerror(errno));
        return false;
    }
    return true;
}

int readProfileByte(int offset) { return ProfileImage[offset]; }

void writeProfileByte(int offset, int value) { ProfileImage[offset] = static_cast<unsigned char>(value & 0xFF); }

int readProfileWord(int lowOffset, int highOffset) {
    return ProfileImage[lowOffset] + 256 * ProfileImage[highOffset];
}

void writeProfileWord(int lowOffset, int highOffset, int value) {
    ProfileImage[lowOffset] = static_cast<unsigned char>(value & 0xFF);
    ProfileImage[highOffset] = static_cast<unsigned char>((value >> 8) & 0xFF);
}
