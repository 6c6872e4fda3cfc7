// What an X error does to the editor. Xlib's own handler ends the program on
// any error, and GLUT's start-up reads properties of windows other programs
// own: a window manager that has gone leaves the root naming its check
// window, and reading that ended the editor before its window opened.
#pragma once

#include <X11/Xlib.h>

// Installs the process-wide handler. Called before glutInit, whose
// connection it covers like every other.
void handleXErrors();

// Errors about a window or drawable that is gone, another program's or the
// editor's own window destroyed by another client (which ends the editor
// by itself, see app/window_watch.h): the editor goes on.
bool survivableXError(const XErrorEvent& error);

// The handler: a survivable error is ignored, unless it is about the
// editor's own window, which is gone then: the editor ends with status 0 as
// when the window is closed. Any other ends the editor with status 1 after
// a message naming the request that failed.
int onXError(Display* display, XErrorEvent* error);
