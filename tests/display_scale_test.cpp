#include "app/display_scale.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayScale, WindowFollowsTheOptionThenTheDesktop) {
    struct Case {
        const char* name;
        int requested;
        const char* gdkScale;
        const char* resources;
        int scale;
    };
    const Case cases[] = {
        {"nothing set", 0, nullptr, nullptr, 1},
        {"96 dpi", 0, nullptr, "Xft.dpi:\t96\n", 1},
        {"--scale wins", 3, "2", "Xft.dpi:\t192\n", 3},
        {"GDK_SCALE before the resource", 0, "2", "Xft.dpi:\t288\n", 2},
        {"200 % desktop", 0, nullptr, "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2},
        {"rounded down", 0, nullptr, "Xft.dpi:\t180\n", 1},
        {"fractional dpi", 0, nullptr, "Xft.dpi:\t288.0\n", 3},
        {"a GDK_SCALE that is no number is ignored", 0, "two", "Xft.dpi:\t192\n", 2},
        {"GDK_SCALE 0 is ignored", 0, "0", nullptr, 1},
        {"at most 8", 0, "12", nullptr, 8},
        {"another resource's name", 0, nullptr, "Xterm.Xft.dpi:\t192\n", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(windowScale(c.requested, c.gdkScale, c.resources), c.scale) << c.name;
}

TEST(DisplayScale, FullScreenTakesTheLargestWholeScaleThatFits) {
    struct Case {
        int width, height, scale;
    };
    const Case cases[] = {{640, 480, 1},  {1024, 768, 1}, {1280, 1024, 2}, {1920, 1080, 2},
                          {2560, 1440, 3}, {3840, 2160, 4}, {800, 400, 1}};
    for (const Case& c : cases) EXPECT_EQ(fittingScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

}  // namespace
