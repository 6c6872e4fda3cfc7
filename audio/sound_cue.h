// The two short sounds that mark a moving selection: weaponCue for the
// weapon row and the weapon chooser, itemCue for the item grid and the item
// chooser. Both are opened when the editor starts, before anything else; a
// cue file that is missing or broken ends the program with the library's
// reason, while a computer with no sound output only makes them silent.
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

// Where the cues are looked for, in this order, for the help text.
constexpr const char* CueFolders[] = {
    "sounds/ in the game folder",
    "sounds/ beside the program",
    "../share/vellomar/sounds/ beside the program (an installed editor)",
};

// Opens weaponCue, then itemCue: loads both files (a failure shows "Sound
// Error" and ends the program with status -1), then opens sound output for
// them. When no output can be opened, the player is told once and the cues
// stay silent.
void openCues();

// openCues in two halves, for the editor's start: the files before anything
// else, the output once the first frame is shown (opening a sound server
// takes a while, and the window need not wait for it). A cue played before
// its output is open stays silent. openCueOutputs acts once.
void loadCues();
void openCueOutputs();

// Starts the cue without waiting for it. When playing fails the player is
// told once and the cues stay silent; the editing goes on.
void playCue(SoundCue& cue);

// Returns when `result` is 0; otherwise shows the library's reason under
// "Sound Error" and ends the program with status -1.
void checkResult(int32_t result);
