// The unit tests' own start: they open no window and no message box, since a
// box nobody answers would hold the run (as one does when the tests are run
// by hand from a desktop terminal). Before any test runs, every display the
// process could reach is forgotten, and so are the programs it could start to
// show a box (SDL asks zenity first where it is installed): no unit test
// starts a program.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"}) unsetenv(name);
    setenv("PATH", "/nonexistent", 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
