#include "audio/sound_cue.h"

#include "app/message_box.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char ErrorCaption[] = "FMOD ERROR";

bool readable(const char* path) { return access(path, R_OK) == 0; }

// The game directory's sounds/ folder first; then, for an installed editor,
// sounds/ beside the executable and ../share/vellomar/sounds/ relative to it.
void findCueFile(const char* fileName, char* path, std::size_t capacity) {
    std::snprintf(path, capacity, "sounds/%s", fileName);
    if (readable(path)) return;

    char executable[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
    if (length <= 0) return;
    executable[length] = '\0';
    if (char* slash = std::strrchr(executable, '/')) *slash = '\0';

    const char* const installedFolders[] = {"sounds", "../share/vellomar/sounds"};
    char candidate[PATH_MAX + 64];
    for (const char* folder : installedFolders) {
        std::snprintf(candidate, sizeof candidate, "%s/%s/%s", executable, folder, fileName);
        if (readable(candidate)) {
            std::snprintf(path, capacity, "%s", candidate);
            return;
        }
    }
}

bool cuesSilenced = false;

}  // namespace

SoundCue::SoundCue(const char* fileName) {
    checkResult(lastResult = startSoundSystem());

    char warning[256];
    if (soundLibraryIsOlder(warning, sizeof warning)) showMessageBox("Warning", warning);

    char path[PATH_MAX];
    findCueFile(fileName, path, sizeof path);
    checkResult(lastResult = openSoundClip(path, clip));
}

SoundCue weaponCue("weapon.wav");
SoundCue itemCue("item.wav");

void playCue(SoundCue& cue) {
    ++cue.playCount;
    if (cuesSilenced) return;
    cue.lastResult = playSoundClip(cue.clip);
    if (cue.lastResult != 0) {
        // Ending here would throw away the player's unsaved edits.
        cuesSilenced = true;
        char text[512];
        std::snprintf(text, sizeof text, "%s\nThe editor goes on without sound.", soundErrorText());
        showMessageBox(ErrorCaption, text);
    }
}

void checkResult(int32_t result) {
    if (result == 0) return;
    showMessageBox(ErrorCaption, soundErrorText());
    std::exit(-1);
}
