#include "app/key_modifiers.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace {

constexpr int ShiftCtrlAlt = GLUT_ACTIVE_SHIFT | GLUT_ACTIVE_CTRL | GLUT_ACTIVE_ALT;

// GLUT cannot tell Shift from Caps Lock; the X server can.
bool onlyCapsLockMeansShift() {
    Display* display = glXGetCurrentDisplay();
    XkbStateRec state;
    if (!display || XkbGetState(display, XkbUseCoreKbd, &state) != Success) return false;
    const unsigned shiftDown = (state.base_mods | state.latched_mods) & ShiftMask;
    return (state.locked_mods & LockMask) && !shiftDown;
}

// The locks and Alt that may be held with Ctrl and a digit; X matches a
// rebound key only with exactly the modifiers it was bound with.
constexpr KeySym OtherModifiers[] = {XK_Alt_L, XK_Caps_Lock, XK_Num_Lock};
constexpr int OtherModifierCount = sizeof OtherModifiers / sizeof OtherModifiers[0];

// Binds `digit` (the key's keysym) to its own character under Ctrl with every
// combination of the other modifiers.
void bindDigit(Display* display, KeySym digit, char character) {
    for (int combination = 0; combination < 1 << OtherModifierCount; ++combination) {
        KeySym held[1 + OtherModifierCount] = {XK_Control_L};
        int count = 1;
        for (int i = 0; i < OtherModifierCount; ++i)
            if (combination & 1 << i) held[count++] = OtherModifiers[i];
        const unsigned char text[] = {static_cast<unsigned char>(character)};
        XRebindKeysym(display, digit, held, count, text, 1);
    }
}

}  // namespace

void keepDigitsUnderControl() {
    Display* display = glXGetCurrentDisplay();
    if (!display) return;
    // XRebindKeysym looks up each modifier's mask while it holds the display's
    // lock, and would wait for itself if that made it fetch the keyboard map:
    // the map is fetched here first.
    for (KeySym modifier : OtherModifiers) XkbKeysymToModifiers(display, modifier);
    XkbKeysymToModifiers(display, XK_Control_L);
    // The main row's 2 to 8 and the keypad's, which types digits with Num Lock.
    for (char character = '2'; character <= '8'; ++character) {
        bindDigit(display, XK_0 + (character - '0'), character);
        bindDigit(display, XK_KP_0 + (character - '0'), character);
    }
}

int heldModifiers() {
    int held = glutGetModifiers() & ShiftCtrlAlt;
    if ((held & GLUT_ACTIVE_SHIFT) && onlyCapsLockMeansShift()) held &= ~GLUT_ACTIVE_SHIFT;
    return held;
}
