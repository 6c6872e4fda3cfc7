// A key as GLUT hands it to the editor, and handing it over: ordinary keys
// with the modifiers held (GLUT_ACTIVE_* bits), special keys by their code.
#pragma once

#include "app/keyboard.h"

#include <GL/freeglut.h>

struct Key {
    bool special;
    int code;
    int modifiers;
};

// The keys every routing test presses.
constexpr Key Left{true, GLUT_KEY_LEFT, 0};
constexpr Key Right{true, GLUT_KEY_RIGHT, 0};
constexpr Key Up{true, GLUT_KEY_UP, 0};
constexpr Key Down{true, GLUT_KEY_DOWN, 0};
constexpr Key Enter{false, 13, 0};
constexpr Key Backspace{false, 8, 0};
constexpr Key Escape{false, 27, 0};
constexpr Key CtrlS{false, 19, GLUT_ACTIVE_CTRL};

inline void press(const Key& key) {
    if (key.special)
        routeSpecialKey(key.code);
    else
        routeKey(static_cast<unsigned char>(key.code), key.modifiers);
}
