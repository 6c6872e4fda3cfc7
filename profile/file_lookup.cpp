/*
 * Resolves a relative path whose letter case may not match the disk. The exact path is tried
 * first. Otherwise the path is rebuilt one component at a time, each taking the first directory
 * entry readdir yields that matches ignoring ASCII case; with two spellings present, whichever
 * comes first wins. absolutePath only prefixes the working folder and resolves neither dots nor
 * links.
 */
#include "profile/file_lookup.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <cstdio>
#include <cstring>

namespace {

bool exists(const char* path) {
    struct stat info;
    // lstat, so a dangling symbolic link at the exact path still counts as found.
    return lstat(path, &info) == 0;
}

// Appends to `path` the entry of directory `path` whose name equals
// `component` ignoring case. Returns false when there is none.
bool appendMatchingEntry(char* path, std::size_t capacity, const char* component, std::size_t length) {
    DIR* directory = opendir(path[0] ? path : ".");
    if (!directory) return false;
    bool matched = false;
    while (dirent* entry = readdir(directory)) {
        if (std::strlen(entry->d_name) == length && strncasecmp(entry->d_name, component, length) == 0) {
            const std::size_t used = std::strlen(path);
            const int written = std::snprintf(path + used, capacity - used, "%s%s", used ? "/" : "", entry->d_name);
            // A name that would not fit is a failure, not a truncated path.
            matched = written > 0 && static_cast<std::size_t>(written) < capacity - used;
            break;
        }
    }
    closedir(directory);
    return matched;
}

}  // namespace

bool findCaseInsensitive(const char* relativePath, char* found, std::size_t capacity) {
    std::snprintf(found, capacity, "%s", relativePath);
    if (exists(relativePath)) return true;

    // Example: "data/armsitem.tsc" against "Data/ArmsItem.tsc" builds "Data" and then
    // "Data/ArmsItem.tsc"; repeated slashes between components are skipped.
    char path[4096] = "";
    const char* component = relativePath;
    while (*component) {
        const char* slash = std::strchr(component, '/');
        const std::size_t length = slash ? static_cast<std::size_t>(slash - component) : std::strlen(component);
        if (!appendMatchingEntry(path, sizeof path, component, length)) return false;
        component += length;
        while (*component == '/') ++component;
    }
    // If the rebuilt path is too long, found keeps the relativePath written first.
    if (std::strlen(path) >= capacity) return false;
    std::snprintf(found, capacity, "%s", path);
    return true;
}

void absolutePath(const char* path, char* absolute, std::size_t capacity) {
    char here[PATH_MAX];
    if (path[0] != '/' && getcwd(here, sizeof here))
        std::snprintf(absolute, capacity, "%s%s%s", here, path[0] ? "/" : "", path);
    else
        std::snprintf(absolute, capacity, "%s", path);
}
