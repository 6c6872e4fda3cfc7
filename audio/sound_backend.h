// The audio library behind the two cues: the only file pair that knows
// SDL2's sound API (and the ALSA library under it); another library would
// replace these few functions. (The message boxes use SDL too, on their own.)
// Every function returns 0 on success and -1 on failure, with the reason in
// soundErrorText().
#pragma once

#include <cstddef>
#include <cstdint>

// One loaded sound, its sample format, and the output device it plays on
// (0 until one is opened).
struct SoundClip {
    uint32_t device = 0;
    uint8_t* samples = nullptr;
    uint32_t length = 0;
    int32_t frequency = 0;
    uint16_t format = 0;
    uint8_t channels = 0;
};

// Loads a WAV file. Fails at once, without blocking, for anything but a
// regular file.
int loadSoundClip(const char* path, SoundClip& clip);

int startSoundSystem();

// Fills `text` with a warning and returns true when the library found at run
// time is older than the one the program was built with.
bool soundLibraryIsOlder(char* text, std::size_t capacity);

// Opens an output device for a loaded clip, in the clip's own format.
int openSoundOutput(SoundClip& clip);

// Starts the clip at once, cutting off the clip if it is still playing.
int playSoundClip(const SoundClip& clip);

const char* soundErrorText();
