/*
 * Checks how the editor picks its pixel scale from the desktop's settings, from the size of the
 * monitor and from an explicit request. desktopScale reads a GDK_SCALE string and X resource text,
 * and windowScaleOn then combines that desktop scale with the requested one and the monitor size.
 * fittingScale gives the largest whole scale for a full screen.
 */
#include "app/display_scale.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayScale, DesktopScaleFollowsGdkScaleThenXftDpi) {
    struct Case {
        const char* name;
        const char* gdkScale;
        const char* resources;
        int scale;
    };
    // GDK_SCALE wins only when it is a positive number, capped at 8; otherwise Xft.dpi is divided
    // by 96 and rounded down, e.g. 180 gives 1 and "288.0" gives 3.
    const Case cases[] = {
        {"nothing set", nullptr, nullptr, 1},
        {"96 dpi", nullptr, "Xft.dpi:\t96\n", 1},
        {"GDK_SCALE before the resource", "2", "Xft.dpi:\t288\n", 2},
        {"200 % desktop", nullptr, "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2},
        {"rounded down", nullptr, "Xft.dpi:\t180\n", 1},
        {"fractional dpi", nullptr, "Xft.dpi:\t288.0\n", 3},
        {"a GDK_SCALE that is no number is ignored", "two", "Xft.dpi:\t192\n", 2},
        {"GDK_SCALE 0 is ignored", "0", nullptr, 1},
        {"at most 8", "12", nullptr, 8},
        {"another resource's name", nullptr, "Xterm.Xft.dpi:\t192\n", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(desktopScale(c.gdkScale, c.resources), c.scale) << c.name;
}

// The desktop's scale never makes a window larger than its monitor, room
// left for the frame and a panel; the player's --scale is obeyed, and said
// to be too large where it is.
TEST(DisplayScale, WindowScaleFitsTheMonitorUnlessAskedFor) {
    struct Case {
        const char* name;
        // requested is 0 when the player gave no scale; desktop is what desktopScale returned.
        int requested, desktop, monitorWidth, monitorHeight;
        int scale;
        bool largerThanMonitor;
    };
    // With no request, the desktop scale is lowered until the window, frame and panel fit, never
    // below 1, and is never flagged. A request is kept as given and flagged when it does not fit.
    const Case cases[] = {
        {"GDK_SCALE=2 on a 1366x768 laptop", 0, 2, 1366, 768, 1, false},
        {"GDK_SCALE=2 on 2560x1440", 0, 2, 2560, 1440, 2, false},
        {"3 on 2560x1440 is lowered to 2", 0, 3, 2560, 1440, 2, false},
        {"3 on 3840x2160", 0, 3, 3840, 2160, 3, false},
        {"4 on 5120x2880", 0, 4, 5120, 2880, 4, false},
        {"4 on 3840x2160: a title bar and panel at 4 leave room for 3", 0, 4, 3840, 2160, 3, false},
        {"2 on 1280x1024 leaves no room for the frame", 0, 2, 1280, 1024, 1, false},
        {"2 on 1920x1080 leaves no room for a scaled title bar and panel", 0, 2, 1920, 1080, 1, false},
        {"8 on 3840x2160 comes down to 3", 0, 8, 3840, 2160, 3, false},
        {"scale 1 on a monitor smaller than the window", 0, 1, 800, 600, 1, false},
        {"--scale 3 on 1366x768 is kept, and noted", 3, 1, 1366, 768, 3, true},
        {"--scale 2 on 1366x768 is kept, and noted", 2, 2, 1366, 768, 2, true},
        {"--scale 2 on 2560x1440 fits", 2, 1, 2560, 1440, 2, false},
        {"--scale 1 on a 3840x2160 desktop at 2", 1, 2, 3840, 2160, 1, false},
        {"--scale 1 on a monitor smaller than the window", 1, 1, 600, 400, 1, true},
    };
    for (const Case& c : cases) {
        const WindowScale chosen = windowScaleOn(c.requested, c.desktop, c.monitorWidth, c.monitorHeight);
        EXPECT_EQ(chosen.scale, c.scale) << c.name;
        EXPECT_EQ(chosen.largerThanMonitor, c.largerThanMonitor) << c.name;
    }
}

TEST(DisplayScale, FullScreenTakesTheLargestWholeScaleThatFits) {
    struct Case {
        int width, height, scale;
    };
    // A full screen has no frame or panel to leave room for, so 3840x2160 takes 4; the smallest
    // screens still get 1.
    const Case cases[] = {{640, 480, 1},   {1024, 768, 1},  {1280, 1024, 2}, {1920, 1080, 2},
                          {2560, 1440, 3}, {3840, 2160, 4}, {800, 400, 1}};
    for (const Case& c : cases) EXPECT_EQ(fittingScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

}  // namespace
