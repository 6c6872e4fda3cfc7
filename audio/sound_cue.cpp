#include "audio/sound_cue.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <initializer_list>

SoundCue weaponCue{"weapon.wav", {}};
SoundCue itemCue{"item.wav", {}};

namespace {

const char ErrorCaption[] = "Sound Error";

bool readableFile(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode) && access(path, R_OK) == 0;
}

bool executableDirectory(char* directory, std::size_t capacity) {
    const ssize_t length = readlink("/proc/self/exe", directory, capacity - 1);
    if (length <= 0) return false;
    directory[length] = '\0';
    if (char* slash = std::strrchr(directory, '/')) *slash = '\0';
    return true;
}

// Room for an executable's directory and a cue's place under it.
constexpr std::size_t CuePathCapacity = PATH_MAX + 64;

// The game directory's sounds/ folder first; then, for an installed editor,
// sounds/ beside the executable and ../share/vellomar/sounds/ relative to it.
void findCueFile(const char* fileName, char (&path)[CuePathCapacity]) {
    std::snprintf(path, sizeof path, "sounds/%s", fileName);
    if (readableFile(path)) return;
    char directory[PATH_MAX];
    if (executableDirectory(directory, sizeof directory)) {
        for (const char* folder : {"sounds", "../share/vellomar/sounds"}) {
            std::snprintf(path, sizeof path, "%s/%s/%s", directory, folder, fileName);
            if (readableFile(path)) return;
        }
    }
    std::snprintf(path, sizeof path, "sounds/%s", fileName);  // reported missing under the name players know
}

bool cuesSilenced = false;

// What is still to be told, oldest first. Each thing is told once, so a
// few places are enough; one more would be dropped, not written over.
constexpr int NoticeCapacity = 4;
SoundNotice notices[NoticeCapacity];
int noticeCount = 0;
int noticesTaken = 0;

SoundNotice* newNotice(const char* caption) {
    if (noticeCount == NoticeCapacity) return nullptr;
    SoundNotice* notice = &notices[noticeCount++];
    notice->caption = caption;
    notice->text[0] = '\0';
    return notice;
}

bool loadCue(SoundCue& cue) {
    char path[CuePathCapacity];
    findCueFile(cue.fileName, path);
    if ((cue.lastResult = loadSoundClip(path, cue.clip)) == 0) return true;
    if (SoundNotice* notice = newNotice(ErrorCaption))
        std::snprintf(notice->text, sizeof notice->text, "%s", soundErrorText());
    return false;
}

// False when there is no sound output to play the cue on.
bool openOutput(SoundCue& cue) {
    if ((cue.lastResult = startSoundSystem()) != 0) return false;
    char warning[256];
    if (soundLibraryIsOlder(warning, sizeof warning))
        if (SoundNotice* notice = newNotice("Warning")) std::snprintf(notice->text, sizeof notice->text, "%s", warning);
    return (cue.lastResult = openSoundOutput(cue.clip)) == 0;
}

void runSilent() {
    cuesSilenced = true;
    if (SoundNotice* notice = newNotice("Sound Off"))
        std::snprintf(notice->text, sizeof notice->text,
                      "No sound output could be opened, so the editor runs without its two sounds:\n%s",
                      soundErrorText());
}

}  // namespace

bool loadCues() { return loadCue(weaponCue) && loadCue(itemCue); }

void openCueOutputs() {
    static bool opened = false;
    if (opened) return;
    opened = true;
    for (SoundCue* cue : {&weaponCue, &itemCue}) {
        if (!openOutput(*cue)) {
            runSilent();
            return;
        }
    }
}

bool openCues() {
    if (!loadCues()) return false;
    openCueOutputs();
    return true;
}

void playCue(SoundCue& cue) {
    ++cue.playCount;
    if (cuesSilenced || cue.clip.device == 0) return;
    cue.lastResult = playSoundClip(cue.clip);
    if (cue.lastResult != 0) {
        // Ending here would throw away the player's unsaved edits.
        cuesSilenced = true;
        if (SoundNotice* notice = newNotice(ErrorCaption))
            std::snprintf(notice->text, sizeof notice->text, "%s\nThe editor goes on without sound.", soundErrorText());
    }
}

const SoundNotice* takeSoundNotice() { return noticesTaken < noticeCount ? &notices[noticesTaken++] : nullptr; }
