// The two short sounds that mark a moving selection: weaponCue for the
// weapon row and the weapon chooser, itemCue for the item grid and the item
// chooser. A cue file that is missing or broken ends the editor with the
// library's reason, while a computer with no sound output, or one whose
// output fails, only makes them silent. What the player must be told is
// left as a notice for the shell to show.
#pragma once

#include "audio/sound_backend.h"

#include <cstdint>

struct SoundCue {
    const char* fileName;    // in a sounds/ folder
    SoundClip clip;          // the loaded sound and its output device
    int32_t lastResult = 0;  // result of the latest library call, 0 on success
    int32_t playCount = 0;   // how many times the cue was asked to play
};

extern SoundCue weaponCue;
extern SoundCue itemCue;

// The first place the cues are looked for, where a player puts sounds of
// their own, for the help text (the manual lists the places after it).
constexpr char FirstCueFolder[] = "sounds/ in the game folder";

// Opens weaponCue, then itemCue: loads both files, then opens sound output
// for them. False when a file could not be loaded: the editor must end,
// and the notice says why. When no output can be opened, the cues stay
// silent and a notice says so.
bool openCues();

// openCues in two halves, for the editor's start: the files before anything
// else, the output once the first frame is shown (opening a sound server
// takes a while, and the window need not wait for it). A cue played before
// its output is open stays silent. openCueOutputs acts once.
bool loadCues();
void openCueOutputs();

// Starts the cue without waiting for it. When playing fails the cues stay
// silent from then on and a notice says so; the editing goes on.
void playCue(SoundCue& cue);

// Something the player must be told, under its caption.
struct SoundNotice {
    const char* caption;
    char text[512];
};

// The oldest notice not yet taken, or null.
const SoundNotice* takeSoundNotice();
