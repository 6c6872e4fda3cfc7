// The two short sounds that mark a moving selection: weaponCue for the
// weapon row and the weapon chooser, itemCue for the item grid and the item
// chooser. Both are opened before main runs; a sound failure then ends the
// program with the library's reason.
#pragma once

#include "audio/sound_backend.h"

#include <cstdint>

struct SoundCue {
    SoundClip clip;          // the cue's own output device and its loaded sound
    int32_t lastResult = 0;  // result of the latest library call, 0 on success
    int32_t playCount = 0;   // how many times the cue was asked to play

    // Opens "sounds/<fileName>" from the game directory, else from the data
    // folder installed with the program.
    explicit SoundCue(const char* fileName);
};

// Constructed in this order, before main.
extern SoundCue weaponCue;
extern SoundCue itemCue;

// Starts the cue without waiting for it. When playing fails the player is
// told once and the cues stay silent; the editing goes on.
void playCue(SoundCue& cue);

// Returns when `result` is 0; otherwise shows the library's reason under
// "FMOD ERROR" and ends the program with status -1.
void checkResult(int32_t result);
