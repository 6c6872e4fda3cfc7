#include "app/window_watch.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

namespace {

// A connection of the watch's own: the structure events it selects are sent
// to it alone, and GLUT's event loop never takes them away.
Display* watcher = nullptr;
Window watched = None;
bool destroyed = false;

}  // namespace

void watchCurrentWindow() {
    const Window window = glXGetCurrentDrawable();
    if (window == None) return;
    if (!watcher) watcher = XOpenDisplay(nullptr);
    if (!watcher) return;
    // A window gone before this is an error the handler lets pass, and the
    // event never comes: the window was not there to be shown anyway.
    XSelectInput(watcher, window, StructureNotifyMask);
    XFlush(watcher);
    watched = window;
}

void stopWatchingWindow() { watched = None; }

bool watchedWindowDestroyed() {
    if (!watcher || destroyed) return destroyed;
    while (XPending(watcher) > 0) {
        XEvent event;
        XNextEvent(watcher, &event);
        if (event.type == DestroyNotify && event.xdestroywindow.window == watched) destroyed = true;
    }
    return destroyed;
}

bool isWatchedWindow(unsigned long window) { return watched != None && window == watched; }
