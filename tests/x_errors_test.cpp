// X errors met by a real connection: an error about a window that is gone
// is survived; any other ends the program with status 1 and a message that
// names the request.
// GoogleTest first: X's headers define None, a name GoogleTest uses.
#include <gtest/gtest.h>

#include "app/x_errors.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace {

struct Connection {
    Display* display = XOpenDisplay(nullptr);
    ~Connection() {
        if (display) XCloseDisplay(display);
    }
};

// A window made and destroyed: its id names nothing any more.
Window goneWindow(Display* display) {
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, window);
    XSync(display, False);
    return window;
}

TEST(XErrors, AWindowThatIsGoneIsSurvivedAndReadsAsHoldingNoProperty) {
    const Connection x;
    ASSERT_NE(x.display, nullptr);
    handleXErrors();
    const Window gone = goneWindow(x.display);
    Atom type = XA_STRING;
    int format = 8;
    unsigned long count = 5, after = 5;
    unsigned char* value = reinterpret_cast<unsigned char*>(&type);
    EXPECT_EQ(XGetWindowProperty(x.display, gone, XInternAtom(x.display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1,
                                 False, XA_WINDOW, &type, &format, &count, &after, &value),
              Success);
    EXPECT_EQ(type, 0ul) << "None";
    EXPECT_EQ(format, 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(after, 0u);
    EXPECT_EQ(value, nullptr);
    XMapWindow(x.display, gone);  // BadWindow
    XSync(x.display, False);
    SUCCEED() << "still running";
}

TEST(XErrorsDeathTest, AnyOtherErrorEndsWithStatusOneNamingTheRequest) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        void (*fail)(Display* display);
        const char* message;  // a regular expression
    };
    const Case cases[] = {
        {"a window of no size",
         [](Display* display) {
             XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 0, 0, 0, 0, 0);
         },
         "vellomar: the X server refused X_CreateWindow .*BadValue"},
        {"an atom that does not exist",
         [](Display* display) { XGetAtomName(display, static_cast<Atom>(0x7ffffff0)); },
         "vellomar: the X server refused X_GetAtomName .*BadAtom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                const Connection x;
                handleXErrors();
                c.fail(x.display);
                XSync(x.display, False);
                std::_Exit(0);
            },
            testing::ExitedWithCode(1), c.message);
    }
}

}  // namespace
