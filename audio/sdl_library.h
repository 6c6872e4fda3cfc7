// SDL2, which plays the cues and shows the message boxes, loaded while the
// program starts rather than linked: linked, its forty libraries are loaded
// before main, and the window waited for them (about 15 ms of a 250 ms
// start). Loaded on a helper thread, they arrive while GLUT loads the GL
// driver on the main thread.
#pragma once

#include <SDL.h>

// The SDL functions the editor calls, each under its own name.
// clang-format off
#define VELLOMAR_SDL_FUNCTIONS(F) \
    F(SDL_SetHint)                \
    F(SDL_InitSubSystem)          \
    F(SDL_GetVersion)             \
    F(SDL_GetError)               \
    F(SDL_SetError)               \
    F(SDL_Error)                  \
    F(SDL_RWFromFile)             \
    F(SDL_LoadWAV_RW)             \
    F(SDL_BuildAudioCVT)          \
    F(SDL_ConvertAudio)           \
    F(SDL_malloc)                 \
    F(SDL_free)                   \
    F(SDL_OpenAudioDevice)        \
    F(SDL_PauseAudioDevice)       \
    F(SDL_ClearQueuedAudio)       \
    F(SDL_QueueAudio)             \
    F(SDL_ShowSimpleMessageBox)   \
    F(SDL_ShowMessageBox)
// clang-format on

struct SdlLibrary {
#define VELLOMAR_SDL_MEMBER(name) decltype(&::name) name = nullptr;
    VELLOMAR_SDL_FUNCTIONS(VELLOMAR_SDL_MEMBER)
#undef VELLOMAR_SDL_MEMBER
};

// Starts loading the library on a helper thread. Called once, first thing.
void startLoadingSdl();

// The library, once loaded (waiting for the helper if it is still at it,
// or loading it here if no helper was started); nullptr when it cannot be
// loaded, with the reason in sdlLoadError().
const SdlLibrary* sdl();
const char* sdlLoadError();
