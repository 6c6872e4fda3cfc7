#include "app/monitors.h"

#include <gtest/gtest.h>

namespace {

// Two monitors side by side, of different heights, as a laptop with a
// larger monitor to its right: 1280x1024 at the origin, 1920x1200 beside it.
const ScreenArea LeftAndRight[] = {{0, 0, 1280, 1024}, {1280, 0, 1920, 1200}};
// The same, the larger one given first and standing on the left.
const ScreenArea LargeFirst[] = {{1920, 0, 1280, 1024}, {0, 0, 1920, 1200}};
// Three in a row, the middle one set lower.
const ScreenArea ThreeInARow[] = {{0, 0, 1920, 1080}, {1920, 200, 1920, 1080}, {3840, 0, 1920, 1080}};

TEST(Monitors, TheWindowsCentreThenItsLargestOverlapThenTheNearestChooses) {
    struct Case {
        const char* name;
        const ScreenArea* monitors;
        int count;
        ScreenArea window;
        int monitor;
    };
    const Case cases[] = {
        {"wholly on the left", LeftAndRight, 2, {320, 272, 640, 480}, 0},
        {"wholly on the right", LeftAndRight, 2, {1600, 120, 640, 480}, 1},
        {"straddling, its centre on the left", LeftAndRight, 2, {900, 100, 640, 480}, 0},
        {"straddling, its centre on the right", LeftAndRight, 2, {1000, 100, 640, 480}, 1},
        {"the centre on the seam's first column belongs to the right", LeftAndRight, 2, {960, 0, 640, 480}, 1},
        {"the order of the list does not matter", LargeFirst, 2, {1700, 300, 640, 480}, 0},
        {"... nor for the other", LargeFirst, 2, {1000, 300, 640, 480}, 1},
        {"the centre below the shorter monitor: the overlap decides", LeftAndRight, 2, {950, 800, 640, 480}, 1},
        {"the centre in the gap above the lower monitor", ThreeInARow, 3, {3500, -200, 640, 480}, 2},
        {"one pixel at the pointer", LeftAndRight, 2, {2000, 1100, 1, 1}, 1},
        {"off every monitor, nearest the left one", LeftAndRight, 2, {-900, 300, 640, 480}, 0},
        {"off every monitor, below the right one", LeftAndRight, 2, {2000, 1300, 640, 480}, 1},
        {"off every monitor, right of the last of three", ThreeInARow, 3, {6000, 500, 640, 480}, 2},
        {"one monitor, the window anywhere", LeftAndRight, 1, {5000, 5000, 640, 480}, 0},
        {"no monitor to choose from", LeftAndRight, 0, {0, 0, 640, 480}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(monitorOf(c.monitors, c.count, c.window), c.monitor) << c.name;
}

}  // namespace
