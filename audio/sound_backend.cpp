#include "audio/sound_backend.h"

#include <SDL.h>
#include <alsa/asoundlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The first device opened, with its format. Some drivers (SDL's dummy and
// disk drivers among them) offer a single output device; a cue that cannot
// open its own then plays on this one, converted to its format.
SDL_AudioDeviceID firstDevice = 0;
SDL_AudioSpec firstFormat;

bool convertTo(const SDL_AudioSpec& from, const SDL_AudioSpec& to, SoundClip& clip) {
    SDL_AudioCVT conversion;
    const int needed = SDL_BuildAudioCVT(&conversion, from.format, from.channels, from.freq, to.format, to.channels,
                                         to.freq);
    if (needed < 0) return false;
    if (needed == 0) return true;
    conversion.len = static_cast<int>(clip.length);
    conversion.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(conversion.len) * conversion.len_mult));
    if (!conversion.buf) return SDL_OutOfMemory() == 0;
    SDL_memcpy(conversion.buf, clip.samples, clip.length);
    if (SDL_ConvertAudio(&conversion) != 0) {
        SDL_free(conversion.buf);
        return false;
    }
    SDL_FreeWAV(clip.samples);
    clip.samples = conversion.buf;
    clip.length = static_cast<uint32_t>(conversion.len_cvt);
    return true;
}

// The ALSA library prints a dozen lines of its own on stderr when SDL looks
// for a device on a computer with no sound card; the player gets one "Sound
// Off" message instead, with SDL's reason.
void ignoreAlsaChatter(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

int startSoundSystem() {
    // SDL would otherwise turn Ctrl+C and kill into quit events that nobody
    // reads, and the editor could not be stopped from a terminal.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL loads the same ALSA library this program is linked with.
    snd_lib_error_set_handler(ignoreAlsaChatter);
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 ? 0 : -1;
}

bool soundLibraryIsOlder(char* text, std::size_t capacity) {
    SDL_version built;
    SDL_VERSION(&built);
    SDL_version linked;
    SDL_GetVersion(&linked);
    if (SDL_VERSIONNUM(linked.major, linked.minor, linked.patch) >=
        SDL_VERSIONNUM(built.major, built.minor, built.patch))
        return false;
    std::snprintf(text, capacity,
                  "Error!  You are using an old version of SDL %d.%d.%d.  This program requires %d.%d.%d\n",
                  linked.major, linked.minor, linked.patch, built.major, built.minor, built.patch);
    return true;
}

int loadSoundClip(const char* path, SoundClip& clip) {
    struct stat info;
    if (stat(path, &info) != 0) return SDL_SetError("Couldn't open %s: %s", path, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return SDL_SetError("Couldn't open %s: it is not a regular file", path);
    SDL_AudioSpec format;
    if (!SDL_LoadWAV(path, &format, &clip.samples, &clip.length)) return -1;
    clip.frequency = format.freq;
    clip.format = format.format;
    clip.channels = format.channels;
    return 0;
}

int openSoundOutput(SoundClip& clip) {
    SDL_AudioSpec format{};
    format.freq = clip.frequency;
    format.format = clip.format;
    format.channels = clip.channels;
    format.samples = 4096;
    format.callback = nullptr;  // samples are queued, not pulled

    clip.device = SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
    if (clip.device == 0 && firstDevice != 0) {
        if (!convertTo(format, firstFormat, clip)) return -1;
        clip.device = firstDevice;
    }
    if (clip.device == 0) return -1;
    if (firstDevice == 0) {
        firstDevice = clip.device;
        firstFormat = format;
    }
    SDL_PauseAudioDevice(clip.device, 0);
    return 0;
}

int playSoundClip(const SoundClip& clip) {
    SDL_ClearQueuedAudio(clip.device);
    return SDL_QueueAudio(clip.device, clip.samples, clip.length) == 0 ? 0 : -1;
}

const char* soundErrorText() { return SDL_GetError(); }
