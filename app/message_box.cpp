#include "app/message_box.h"

#include <SDL.h>

#include <cstdio>

void showMessageBox(const char* caption, const char* text) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    // Needs no SDL initialisation; fails at once when there is no display.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption, text, nullptr);
}
