// A key as GLUT hands it to the editor, and handing it over: ordinary keys
// with the modifiers held (GLUT_ACTIVE_* bits), special keys by their code.
#pragma once

#include "app/keyboard.h"

struct Key {
    bool special;
    int code;
    int modifiers;
};

inline void press(const Key& key) {
    if (key.special)
        routeSpecialKey(key.code);
    else
        routeKey(static_cast<unsigned char>(key.code), key.modifiers);
}
