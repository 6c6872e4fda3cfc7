// Noticing that another client destroyed the editor's window (xdotool
// windowclose, a crashed compositor). GLUT ignores that, and the editor
// would go on running with no window to show it or end it.
#pragma once

// Watches the window of the current GL context from now on, in place of
// the one watched before (which the editor itself destroys on a switch to
// or from full screen).
void watchCurrentWindow();

// Watches no window: called before the editor destroys its own, so that
// nothing about that window is taken for it being gone.
void stopWatchingWindow();

// True once the watched window has been destroyed by someone else.
bool watchedWindowDestroyed();

// `window` is the editor's own window being watched.
bool isWatchedWindow(unsigned long window);
