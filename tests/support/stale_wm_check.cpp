// Leaves the root window naming a window manager's check window that is
// gone, as a window manager killed in the middle of its work does:
//   stale_wm_check
// The check window is made, named in _NET_SUPPORTING_WM_CHECK on the root
// (and on itself, as a live manager does), and destroyed. The property
// stays on the root after this program ends.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "stale_wm_check: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    const Window check = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom property = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const unsigned char* value = reinterpret_cast<const unsigned char*>(&check);
    XChangeProperty(display, check, property, XA_WINDOW, 32, PropModeReplace, value, 1);
    XChangeProperty(display, root, property, XA_WINDOW, 32, PropModeReplace, value, 1);
    XDestroyWindow(display, check);
    XSync(display, False);
    std::printf("0x%lx\n", check);
    XCloseDisplay(display);
    return 0;
}
