#include "app/key_modifiers.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/XKBlib.h>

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

}  // namespace

int heldModifiers() {
    int held = glutGetModifiers() & ShiftCtrlAlt;
    if ((held & GLUT_ACTIVE_SHIFT) && onlyCapsLockMeansShift()) held &= ~GLUT_ACTIVE_SHIFT;
    return held;
}
