/*
 * Gives each test a fresh directory under /tmp with a data subdirectory. That directory is the
 * working directory for the object's lifetime. On destruction the object returns to the previous
 * directory and deletes the scratch one with everything in it. write, read, exists and
 * otherEntries address files inside it, and startEditorOn relies on it being the working directory
 * because it writes and loads by relative paths.
 */
#include "tools/temp_game_dir.h"

#include "app/startup.h"
#include "editors/health_editor.h"
#include "editors/item_slot.h"
#include "editors/quit_prompt.h"
#include "editors/ui_state.h"
#include "editors/weapon_slot.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

TempGameDir::TempGameDir() {
    char pattern[] = "/tmp/vellomar-test-XXXXXX";
    // mkdtemp replaces the Xs in place, so pattern then holds the new directory's name.
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    char current[PATH_MAX];
    // If the current directory cannot be read, previousDirectory_ stays empty and the destructor
    // does not change back.
    if (getcwd(current, sizeof current)) previousDirectory_ = current;
    if (chdir(path_.c_str()) != 0) throw std::runtime_error("chdir failed");
    mkdir("data", 0755);
}

TempGameDir::~TempGameDir() {
    // Nothing is deleted if the previous directory cannot be entered again.
    if (!previousDirectory_.empty() && chdir(previousDirectory_.c_str()) != 0) return;
    // A test may have taken permissions away: give them back, top down, so
    // that everything can be entered and removed.
    namespace fs = std::filesystem;
    std::error_code error;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
    for (fs::recursive_directory_iterator entry(path_, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code ignored;  // what cannot be changed may still be removable
        // Symbolic links are skipped because changing permissions would follow them to their
        // targets.
        if (!entry->is_symlink(ignored))
            fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, error);
}

void TempGameDir::write(const std::string& name, const fixtures::Bytes& bytes) const {
    fixtures::writeFile(file(name), bytes);
}

fixtures::Bytes TempGameDir::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    // A missing file gives an empty result rather than an error.
    return fixtures::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempGameDir::exists(const std::string& name) const {
    struct stat info;
    // Uses lstat, so a dangling symbolic link still counts as existing.
    return lstat(file(name).c_str(), &info) == 0;
}

std::string TempGameDir::otherEntries(const std::string& a, const std::string& b) const {
    std::string others;
    DIR* directory = opendir(path_.c_str());
    while (dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        // Each name is followed by a space; an empty string means nothing else is there.
        if (name != "." && name != ".." && name != "data" && name != a && name != b) others += name + " ";
    }
    closedir(directory);
    return others;
}

void startEditorOn(const fixtures::Bytes& profile) {
    fixtures::writeFile("Profile.dat", profile);
    fixtures::writeFile("data/armsitem.tsc", fixtures::gameText());
    // Editor state is reset before loading, so nothing from an earlier test carries over.
    uiState = UiState{};
    healthEditor = HealthEditor{};
    quitPrompt = QuitPrompt{};
    for (WeaponSlot& slot : weaponSlots) slot = WeaponSlot{};
    for (ItemSlot& slot : itemSlots) slot = ItemSlot{};
    loadEverything();
}
