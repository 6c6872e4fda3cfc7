// The save chooser drawn in a real window and read back: the title, each
// save's name and port, its path, when it was saved and its health, the
// highlighted one in white with its marker, the rest in grey, and the keys.
// The expected pictures are made with plain GLUT calls at the places the
// chooser is meant to use.
#include "editors/save_chooser.h"
#include "profile/port_saves.h"
#include "tests/support/environment_variable.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/reference_drawing.h"

#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

using reference::Grey;
using reference::Shade;
using reference::White;

constexpr reference::Area WholeScreen{0, 0, 640, 480};

// Saves named Profile1.dat, Profile2.dat, ... of doukutsu-rs, saved a day
// apart from 2026-01-02 03:04 UTC, health n of 50.
PortSaveList& savesNumbered(int count) {
    static PortSaveList list;
    list.count = count;
    for (int i = 0; i < count; ++i) {
        PortSave& save = list.saves[i];
        std::snprintf(save.path, sizeof save.path, "/home/player/.local/share/doukutsu-rs/Profile%d.dat", i + 1);
        std::snprintf(save.place, sizeof save.place, "doukutsu-rs");
        save.savedAt = 1767323040 + 86400 * i;
        std::snprintf(save.health, sizeof save.health, "health %d of 50", i + 1);
    }
    return list;
}

// The n-th save (from 1) drawn with its top line at `top`.
void expectedSave(int n, int top, Shade shade) {
    char name[64], details[64], path[96];
    std::snprintf(name, sizeof name, "Profile%d.dat  (doukutsu-rs)", n);
    std::snprintf(path, sizeof path, "/home/player/.local/share/doukutsu-rs/Profile%d.dat", n);
    std::snprintf(details, sizeof details, "saved 2026-01-%02d 03:04, health %d of 50", n + 1, n);
    if (shade == White) reference::text(GLUT_BITMAP_TIMES_ROMAN_24, ">", 16, top, White);
    reference::text(GLUT_BITMAP_TIMES_ROMAN_24, name, 40, top, shade);
    reference::text(GLUT_BITMAP_TIMES_ROMAN_10, path, 40, top - 15, shade);
    reference::text(GLUT_BITMAP_TIMES_ROMAN_10, details, 40, top - 28, shade);
}

class SaveChooserDrawing : public testing::Test {
protected:
    void SetUp() override {
        openTestWindow();
        tzset();
    }
    void TearDown() override { tzset(); }

    EnvironmentVariable zone_{"TZ", "UTC"};
};

TEST_F(SaveChooserDrawing, EverySaveWithItsPlaceTimeAndHealth) {
    const PortSaveList& saves = savesNumbered(3);
    for (int choice = 0; choice < 3; ++choice) {
        SCOPED_TRACE(choice);
        SaveChooser chooser;
        chooser.start(3);
        chooser.choice = choice;
        fillScreen(Background);
        chooser.draw(saves);
        const Region drawn = capture(0, 0, 640, 480);
        EXPECT_PIXELS(drawn, reference::picture(WholeScreen, Background, [&] {
                          reference::text(GLUT_BITMAP_TIMES_ROMAN_24, "Choose a Save", 16, 446, White);
                          for (int i = 0; i < 3; ++i) expectedSave(i + 1, 404 - 60 * i, i == choice ? White : Grey);
                          reference::text(GLUT_BITMAP_TIMES_ROMAN_24, "Up, Down: choose   Enter: open   Escape: leave",
                                          16, 24, Grey);
                      }));
    }
}

// Six saves fit; further down the list scrolls, and says what lies beyond.
TEST_F(SaveChooserDrawing, ALongListScrollsWithTheHighlight) {
    const PortSaveList& saves = savesNumbered(9);
    struct Case {
        int choice, first;
        bool above, below;
    };
    const Case cases[] = {{0, 0, false, true}, {5, 0, false, true}, {6, 1, true, true}, {8, 3, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        SaveChooser chooser;
        chooser.start(9);
        chooser.choice = c.choice;
        fillScreen(Background);
        chooser.draw(saves);
        const Region drawn = capture(0, 0, 640, 480);
        EXPECT_PIXELS(drawn, reference::picture(WholeScreen, Background, [&] {
                          reference::text(GLUT_BITMAP_TIMES_ROMAN_24, "Choose a Save", 16, 446, White);
                          for (int i = c.first; i < c.first + 6; ++i)
                              expectedSave(i + 1, 404 - 60 * (i - c.first), i == c.choice ? White : Grey);
                          if (c.above) reference::text(GLUT_BITMAP_TIMES_ROMAN_10, "more above", 540, 446, Grey);
                          if (c.below) reference::text(GLUT_BITMAP_TIMES_ROMAN_10, "more below", 540, 60, Grey);
                          reference::text(GLUT_BITMAP_TIMES_ROMAN_24, "Up, Down: choose   Enter: open   Escape: leave",
                                          16, 24, Grey);
                      }));
    }
}

}  // namespace
