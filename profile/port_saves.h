// The saves of the Linux ports of the game, which keep them outside the game
// folder:
//   doukutsu-rs   $XDG_DATA_HOME/doukutsu-rs/: Profile.dat, Profile2.dat, ...,
//                 and its mods' ModN_ProfileM.dat; a portable copy keeps
//                 them in user/ beside data/ in the game folder;
//   NXEngine-evo  $XDG_DATA_HOME/nxengine/: profile.dat, profile2.dat, ...,
//                 and its mods' <mod>_profile.dat;
// and the same under each Flatpak app's data folder, ~/.var/app/*/data/.
// $XDG_DATA_HOME is ~/.local/share when it is not set to an absolute path.
#pragma once

#include <sys/types.h>

#include <climits>
#include <ctime>

constexpr int MostPortSaves = 32;

// One save found, described for the player choosing among them.
struct PortSave {
    char path[PATH_MAX];  // absolute
    char place[96];       // which port keeps it, e.g. "doukutsu-rs (portable)"
    time_t savedAt;       // when the file was last written
    char health[48];      // the player's health in it, or why it has none
    dev_t device;         // the file itself, so a place reached twice counts once
    ino_t inode;
};

struct PortSaveList {
    int count = 0;
    PortSave saves[MostPortSaves];

    // Looks in every place above, the game folder being the working folder,
    // in a fixed order: the portable copy's user/, doukutsu-rs, NXEngine-evo,
    // then the Flatpak apps by name; in each folder the names sorted. Only
    // regular files count; a link counts only when it is the editor's own
    // user's, so nobody else's link leads the editor to a file of theirs.
    void find();
};

// Filled at start-up, when the game folder has no save of its own.
extern PortSaveList portSaves;

// Whether a file name is one a port gives its saves.
bool isDoukutsuSaveName(const char* name);
bool isNxEngineSaveName(const char* name);

// "2026-12-13 15:54", local time.
void formatSavedAt(time_t savedAt, char* text, int capacity);
