#include "profile/port_saves.h"

#include "profile/field_map.h"
#include "profile/profile_image.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

PortSaveList portSaves;

namespace {

const char DoukutsuFolder[] = "doukutsu-rs";
const char NxEngineFolder[] = "nxengine";
const char PortableFolder[] = "user";
constexpr int MostFlatpakApps = 64;

bool fits(int written, std::size_t capacity) { return written > 0 && static_cast<std::size_t>(written) < capacity; }

// Skips a run of decimal digits; `atLeastOne` asks for one or more.
const char* skipDigits(const char* text, bool atLeastOne) {
    const char* start = text;
    while (*text >= '0' && *text <= '9') ++text;
    return atLeastOne && text == start ? nullptr : text;
}

// `text` starts with `prefix`: what follows it, or null.
const char* after(const char* text, const char* prefix) {
    const std::size_t length = std::strlen(prefix);
    return std::strncmp(text, prefix, length) == 0 ? text + length : nullptr;
}

// `stem`, then optional digits, then ".dat" and nothing more.
bool numberedName(const char* text, const char* stem) {
    const char* rest = after(text, stem);
    if (!rest) return false;
    rest = skipDigits(rest, false);
    return std::strcmp(rest, ".dat") == 0;
}

// The player's health in the save's first bytes, or why there is none.
void describeHealth(int fd, off_t size, char (&health)[48]) {
    unsigned char bytes[CurrentHealthHigh + 1];
    const ssize_t got = pread(fd, bytes, sizeof bytes, 0);
    if (got < 0) {
        std::snprintf(health, sizeof health, "cannot be read: %s", std::strerror(errno));
        return;
    }
    if (got < static_cast<ssize_t>(sizeof bytes)) {
        std::snprintf(health, sizeof health, "damaged: only %d bytes", static_cast<int>(size));
        return;
    }
    const int maximum = bytes[MaximumHealthLow] | bytes[MaximumHealthHigh] << 8;
    const int current = bytes[CurrentHealthLow] | bytes[CurrentHealthHigh] << 8;
    if (size < ProfileImageSize)
        std::snprintf(health, sizeof health, "health %d of %d, short: %d bytes", current, maximum,
                      static_cast<int>(size));
    else
        std::snprintf(health, sizeof health, "health %d of %d", current, maximum);
}

bool sameFile(const PortSave& a, const PortSave& b) { return a.device == b.device && a.inode == b.inode; }

// Drops from the list, from `first` on, each file an earlier entry already
// is: the first name in the order kept stays.
void dropSecondNames(PortSaveList& list, int first) {
    int kept = first;
    for (int i = first; i < list.count; ++i) {
        bool seen = false;
        for (int j = 0; j < kept && !seen; ++j) seen = sameFile(list.saves[j], list.saves[i]);
        if (seen) continue;
        if (kept != i) list.saves[kept] = list.saves[i];
        ++kept;
    }
    list.count = kept;
}

// Adds folder/name when it is a save the editor may open: a regular file,
// or a link of the editor's own user to one.
void addSave(PortSaveList& list, int folderFd, const char* folder, const char* name, const char* place) {
    if (list.count >= MostPortSaves) return;
    struct stat entry;
    if (fstatat(folderFd, name, &entry, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (S_ISLNK(entry.st_mode) && entry.st_uid != geteuid()) return;
    // Never blocking on a FIFO, whatever the name says.
    const int fd = openat(folderFd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return;
    }
    PortSave& save = list.saves[list.count];
    if (!fits(std::snprintf(save.path, sizeof save.path, "%s/%s", folder, name), sizeof save.path)) {
        close(fd);
        return;
    }
    std::snprintf(save.place, sizeof save.place, "%s", place);
    save.savedAt = info.st_mtime;
    save.device = info.st_dev;
    save.inode = info.st_ino;
    describeHealth(fd, info.st_size, save.health);
    close(fd);
    ++list.count;
}

int byPath(const void* a, const void* b) {
    return std::strcmp(static_cast<const PortSave*>(a)->path, static_cast<const PortSave*>(b)->path);
}

// Every save `matches` names in `folder`, sorted by name.
void scanFolder(PortSaveList& list, const char* folder, bool (*matches)(const char*), const char* place) {
    DIR* directory = opendir(folder);
    if (!directory) return;
    const int first = list.count;
    while (const dirent* entry = readdir(directory))
        if (matches(entry->d_name)) addSave(list, dirfd(directory), folder, entry->d_name, place);
    closedir(directory);
    std::qsort(list.saves + first, static_cast<std::size_t>(list.count - first), sizeof(PortSave), byPath);
    dropSecondNames(list, first);
}

// Both ports' folders under one data folder.
void scanDataHome(PortSaveList& list, const char* dataHome, const char* doukutsuPlace, const char* nxEnginePlace) {
    char folder[PATH_MAX];
    if (fits(std::snprintf(folder, sizeof folder, "%s/%s", dataHome, DoukutsuFolder), sizeof folder))
        scanFolder(list, folder, isDoukutsuSaveName, doukutsuPlace);
    if (fits(std::snprintf(folder, sizeof folder, "%s/%s", dataHome, NxEngineFolder), sizeof folder))
        scanFolder(list, folder, isNxEngineSaveName, nxEnginePlace);
}

// The app names in ~/.var/app, sorted; a fixed number of them.
struct FlatpakApps {
    int count = 0;
    char names[MostFlatpakApps][NAME_MAX + 1];

    void read(const char* folder) {
        count = 0;
        DIR* directory = opendir(folder);
        if (!directory) return;
        while (const dirent* entry = readdir(directory)) {
            if (entry->d_name[0] == '.' || count >= MostFlatpakApps) continue;
            std::snprintf(names[count++], sizeof names[0], "%s", entry->d_name);
        }
        closedir(directory);
        std::qsort(names, static_cast<std::size_t>(count), sizeof names[0], [](const void* a, const void* b) {
            return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b));
        });
    }
};
FlatpakApps flatpakApps;

void scanFlatpakApps(PortSaveList& list, const char* home) {
    char folder[PATH_MAX];
    if (!fits(std::snprintf(folder, sizeof folder, "%s/.var/app", home), sizeof folder)) return;
    flatpakApps.read(folder);
    for (int i = 0; i < flatpakApps.count; ++i) {
        char dataHome[PATH_MAX];
        if (!fits(std::snprintf(dataHome, sizeof dataHome, "%s/%s/data", folder, flatpakApps.names[i]),
                  sizeof dataHome))
            continue;
        char doukutsuPlace[sizeof PortSave::place];
        char nxEnginePlace[sizeof PortSave::place];
        std::snprintf(doukutsuPlace, sizeof doukutsuPlace, "doukutsu-rs, Flatpak %s", flatpakApps.names[i]);
        std::snprintf(nxEnginePlace, sizeof nxEnginePlace, "NXEngine-evo, Flatpak %s", flatpakApps.names[i]);
        scanDataHome(list, dataHome, doukutsuPlace, nxEnginePlace);
    }
}

}  // namespace

bool isDoukutsuSaveName(const char* name) {
    if (numberedName(name, "Profile")) return true;
    const char* rest = after(name, "Mod");
    if (!rest || !(rest = skipDigits(rest, true))) return false;
    return numberedName(rest, "_Profile");
}

bool isNxEngineSaveName(const char* name) {
    if (numberedName(name, "profile")) return true;
    const char* mark = std::strstr(name, "_profile");
    // The mod's name before it, and the last such mark that fits.
    for (; mark; mark = std::strstr(mark + 1, "_profile"))
        if (mark != name && numberedName(mark, "_profile")) return true;
    return false;
}

void formatSavedAt(time_t savedAt, char* text, int capacity) {
    tm local{};
    if (!localtime_r(&savedAt, &local) ||
        std::strftime(text, static_cast<std::size_t>(capacity), "%Y-%m-%d %H:%M", &local) == 0)
        std::snprintf(text, static_cast<std::size_t>(capacity), "unknown");
}

void PortSaveList::find() {
    count = 0;
    char here[PATH_MAX];
    if (getcwd(here, sizeof here)) {
        char folder[PATH_MAX];
        if (fits(std::snprintf(folder, sizeof folder, "%s/%s", here, PortableFolder), sizeof folder))
            scanFolder(*this, folder, isDoukutsuSaveName, "doukutsu-rs (portable)");
    }
    const char* home = std::getenv("HOME");
    const bool hasHome = home && home[0] == '/';
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    char defaultDataHome[PATH_MAX];
    if (!dataHome || dataHome[0] != '/') {
        dataHome = nullptr;
        if (hasHome && fits(std::snprintf(defaultDataHome, sizeof defaultDataHome, "%s/.local/share", home),
                            sizeof defaultDataHome))
            dataHome = defaultDataHome;
    }
    if (dataHome) scanDataHome(*this, dataHome, "doukutsu-rs", "NXEngine-evo");
    if (hasHome) scanFlatpakApps(*this, home);
}
