#include "app/x_errors.h"

#include "app/exit_status.h"
#include "app/saving.h"
#include "app/window_watch.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Core requests have numbers below this; above it they are an extension's.
constexpr int FirstExtensionRequest = 128;

}  // namespace

void handleXErrors() { XSetErrorHandler(onXError); }

bool survivableXError(const XErrorEvent& error) {
    return error.error_code == BadWindow || error.error_code == BadDrawable;
}

int onXError(Display* display, XErrorEvent* error) {
    // The editor's own window is gone: drawing into it goes on failing (and
    // the GL driver may not live through that), so the editor ends as when
    // the window manager closes it, a waiting save written first. Not by
    // exit(): GLUT's exit handler closes this display, whose lock Xlib
    // holds while the handler runs.
    if (survivableXError(*error) && isWatchedWindow(error->resourceid)) {
        serveSaveRequest();
        std::fflush(nullptr);
        _exit(SuccessStatus);
    }
    if (survivableXError(*error)) return 0;
    char what[128] = "";
    XGetErrorText(display, error->error_code, what, sizeof what);
    char request[128] = "";
    if (error->request_code < FirstExtensionRequest) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", error->request_code);
        XGetErrorDatabaseText(display, "XRequest", number, "", request, sizeof request);
    }
    if (!request[0])
        std::snprintf(request, sizeof request, "request %d.%d of an X extension", error->request_code,
                      error->minor_code);
    std::fprintf(stderr, "vellomar: the X server refused %s (resource 0x%lx): %s. The editor cannot go on.\n",
                 request, error->resourceid, what);
    // A save asked for is not lost to it; _exit, as above.
    serveSaveRequest();
    std::fflush(nullptr);
    _exit(FailureStatus);
}

// GLUT's start-up reads _NET_SUPPORTING_WM_CHECK on the window the root names
// and, when the read fails, ends the program itself, whatever the error
// handler did: a window manager that has gone then ended the editor before
// its window opened. Defined in the program, this is the one every library
// calls: a window that is gone reads as one without the property, which is
// what a start with no window manager sees. Every other failure ended in the
// handler already.
extern "C" int XGetWindowProperty(Display* display, Window window, Atom property, long offset, long length,
                                  Bool remove, Atom wantedType, Atom* type, int* format, unsigned long* count,
                                  unsigned long* after, unsigned char** value) {
    using Read = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                         unsigned long*, unsigned char**);
    static const Read xlibRead = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "XGetWindowProperty"));
    if (xlibRead &&
        xlibRead(display, window, property, offset, length, remove, wantedType, type, format, count, after, value) ==
            Success)
        return Success;
    *type = None;
    *format = 0;
    *count = 0;
    *after = 0;
    *value = nullptr;
    return Success;
}
