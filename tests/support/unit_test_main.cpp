// The unit tests' own start: they open no window and no message box, since a
// box nobody answers would hold the run (as one does when the tests are run
// by hand from a desktop terminal). Before any test runs, every display the
// process could reach is forgotten.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"}) unsetenv(name);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
