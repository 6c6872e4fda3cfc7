#include "audio/sdl_library.h"

#include <dlfcn.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

const char LibraryName[] = "libSDL2-2.0.so.0";

SdlLibrary library;
bool loaded = false;
bool settled = false;  // the load has been tried and its outcome taken
char loadError[512] = "";

// The helper is detached, so that any exit (GLUT's own, when the display
// cannot be opened, among them) may come while it is still at work.
bool helperStarted = false;
std::mutex helperMutex;
std::condition_variable helperFinished;
bool helperDone = false;

// Runs on the helper thread or on the main thread, never on both.
void load() {
    void* handle = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::snprintf(loadError, sizeof loadError, "%s", dlerror());
        return;
    }
#define VELLOMAR_SDL_LOOKUP(name)                                                       \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name));      \
    if (!library.name) {                                                                \
        std::snprintf(loadError, sizeof loadError, "%s has no %s", LibraryName, #name); \
        return;                                                                         \
    }
    VELLOMAR_SDL_FUNCTIONS(VELLOMAR_SDL_LOOKUP)
#undef VELLOMAR_SDL_LOOKUP
    loaded = true;
}

}  // namespace

void startLoadingSdl() {
    if (settled || helperStarted) return;
    try {
        std::thread([] {
            load();
            const std::lock_guard<std::mutex> lock(helperMutex);
            helperDone = true;
            helperFinished.notify_one();
        }).detach();
        helperStarted = true;
    } catch (const std::system_error&) {
        // No thread to spare: sdl() loads it when it is first needed.
    }
}

const SdlLibrary* sdl() {
    if (!settled) {
        if (helperStarted) {
            std::unique_lock<std::mutex> lock(helperMutex);
            helperFinished.wait(lock, [] { return helperDone; });
        } else {
            load();
        }
        settled = true;
    }
    return loaded ? &library : nullptr;
}

const char* sdlLoadError() { return loadError; }
