#include "audio/sound_backend.h"

#include "audio/sdl_library.h"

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

bool convertTo(const SdlLibrary& s, const SDL_AudioSpec& from, const SDL_AudioSpec& to, SoundClip& clip) {
    SDL_AudioCVT conversion;
    const int needed =
        s.SDL_BuildAudioCVT(&conversion, from.format, from.channels, from.freq, to.format, to.channels, to.freq);
    if (needed < 0) return false;
    if (needed == 0) return true;
    conversion.len = static_cast<int>(clip.length);
    conversion.buf = static_cast<Uint8*>(s.SDL_malloc(static_cast<size_t>(conversion.len) * conversion.len_mult));
    if (!conversion.buf) return s.SDL_Error(SDL_ENOMEM) == 0;
    std::memcpy(conversion.buf, clip.samples, clip.length);
    if (s.SDL_ConvertAudio(&conversion) != 0) {
        s.SDL_free(conversion.buf);
        return false;
    }
    s.SDL_free(clip.samples);  // what SDL_FreeWAV does
    clip.samples = conversion.buf;
    clip.length = static_cast<uint32_t>(conversion.len_cvt);
    return true;
}

}  // namespace

int startSoundSystem() {
    const SdlLibrary* s = sdl();
    if (!s) return -1;
    // SDL would otherwise turn Ctrl+C and kill into quit events that nobody
    // reads, and the editor could not be stopped from a terminal.
    s->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return s->SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 ? 0 : -1;
}

bool soundLibraryIsOlder(char* text, std::size_t capacity) {
    SDL_version built;
    SDL_VERSION(&built);
    const SdlLibrary* s = sdl();
    if (!s) return false;
    SDL_version linked;
    s->SDL_GetVersion(&linked);
    if (SDL_VERSIONNUM(linked.major, linked.minor, linked.patch) >=
        SDL_VERSIONNUM(built.major, built.minor, built.patch))
        return false;
    std::snprintf(text, capacity,
                  "Error!  You are using an old version of SDL %d.%d.%d.  This program requires %d.%d.%d\n",
                  linked.major, linked.minor, linked.patch, built.major, built.minor, built.patch);
    return true;
}

int loadSoundClip(const char* path, SoundClip& clip) {
    const SdlLibrary* s = sdl();
    if (!s) return -1;
    struct stat info;
    if (stat(path, &info) != 0) return s->SDL_SetError("Couldn't open %s: %s", path, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return s->SDL_SetError("Couldn't open %s: it is not a regular file", path);
    SDL_AudioSpec format;
    if (!s->SDL_LoadWAV_RW(s->SDL_RWFromFile(path, "rb"), 1, &format, &clip.samples, &clip.length)) return -1;
    clip.frequency = format.freq;
    clip.format = format.format;
    clip.channels = format.channels;
    return 0;
}

int openSoundOutput(SoundClip& clip) {
    const SdlLibrary* s = sdl();
    if (!s) return -1;
    SDL_AudioSpec format{};
    format.freq = clip.frequency;
    format.format = clip.format;
    format.channels = clip.channels;
    format.samples = 4096;
    format.callback = nullptr;  // samples are queued, not pulled

    clip.device = s->SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
    if (clip.device == 0 && firstDevice != 0) {
        if (!convertTo(*s, format, firstFormat, clip)) return -1;
        clip.device = firstDevice;
    }
    if (clip.device == 0) return -1;
    if (firstDevice == 0) {
        firstDevice = clip.device;
        firstFormat = format;
    }
    s->SDL_PauseAudioDevice(clip.device, 0);
    return 0;
}

int playSoundClip(const SoundClip& clip) {
    const SdlLibrary* s = sdl();
    if (!s) return -1;
    s->SDL_ClearQueuedAudio(clip.device);
    return s->SDL_QueueAudio(clip.device, clip.samples, clip.length) == 0 ? 0 : -1;
}

const char* soundErrorText() {
    const SdlLibrary* s = sdl();
    return s ? s->SDL_GetError() : sdlLoadError();
}
