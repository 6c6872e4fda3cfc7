// The frame is drawn once for each combination of the blink flags and then
// only copied to the window: whatever can change what is drawn makes every
// cached picture stale, and a tick with nothing changed copies the cached
// picture without drawing it again.
#include "app/frame.h"
#include "app/keyboard.h"
#include "app/message_box.h"
#include "app/saving.h"
#include "app/startup.h"
#include "editors/health_editor.h"
#include "editors/item_slot.h"
#include "editors/ui_state.h"
#include "profile/field_map.h"
#include "profile/profile_image.h"
#include "render/frame_cache.h"
#include "render/panels.h"
#include "render/primitives.h"
#include "tests/support/gl_test_window.h"
#include "tools/temp_game_dir.h"

#include <GL/glut.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// The blink flags of picture p: fast in bit 1, slow in bit 0.
void showPicture(int picture) {
    uiState.fastBlink = static_cast<uint8_t>(picture >> 1);
    uiState.slowBlink = static_cast<uint8_t>(picture & 1);
    drawFrame();
}

// A new window's first frame goes straight into it, caching nothing: the
// window shows that one first, whichever test opened it.
void cacheEveryPicture() {
    if (windowIsNew()) showPicture(0);
    for (int picture = 0; picture < 4; ++picture) showPicture(picture);
}

int currentPictures() {
    int current = 0;
    for (int picture = 0; picture < 4; ++picture) current += pictureIsCurrent(picture);
    return current;
}

bool panelsAreCurrent() { return pictureIsCurrent(PanelsPicture); }

// A box that cannot open fails at once instead of waiting for a click.
template <typename Show>
void withoutDisplay(Show show) {
    const std::string display = std::getenv("DISPLAY");
    unsetenv("DISPLAY");
    show();
    setenv("DISPLAY", display.c_str(), 1);
}

class FrameCache : public testing::Test {
protected:
    void SetUp() override {
        openTestWindow();
        startEditorOn(fixtures::demoProfile());
    }

    TempGameDir dir_;
};

TEST_F(FrameCache, EveryChangeThatCanAlterTheScreenMakesEveryPictureStale) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool newWindow;
    };
    const Case cases[] = {
        {"a key", [] { routeKey('x', 0); }, false},
        {"an arrow key", [] { routeSpecialKey(GLUT_KEY_DOWN); }, false},
        {"a load", [] { loadEverything(); }, false},
        {"a save's outcome",
         [] {
             uiState.saveRequested = 1;
             serveSaveRequest();  // as the fast timer serves it
         },
         false},
        // The editor's message boxes come from a save's outcome or question.
        {"a save failure's message box",
         [this] {
             chmod(dir_.file("Profile.dat").c_str(), 0444);
             withoutDisplay([] { saveNow(); });
             chmod(dir_.file("Profile.dat").c_str(), 0644);
         },
         false},
        {"a changed file's question box",
         [this] {
             fixtures::Bytes changed = fixtures::demoProfile();
             changed[40] ^= 1;
             dir_.write("Profile.dat", changed);
             withoutDisplay([] { saveNow(); });
         },
         false},
        {"the window made again", [] { reopenTestWindow(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cacheEveryPicture();
        ASSERT_EQ(currentPictures(), 4);
        ASSERT_TRUE(panelsAreCurrent());
        c.change();
        EXPECT_EQ(currentPictures(), 0);
        EXPECT_EQ(panelsAreCurrent(), !c.newWindow) << "the panels change with the window only";
    }
}

TEST_F(FrameCache, ANewWindowDrawsTheSameFrameWithItsOwnTexturesAndPictures) {
    for (int picture = 0; picture < 4; ++picture) {
        SCOPED_TRACE(picture);
        showPicture(picture);
        const Region before = capture(0, 0, 640, 480);
        reopenTestWindow();
        fillScreen(White);  // nothing of the old window's buffers can pass for the frame
        showPicture(picture);
        EXPECT_EQ(currentPictures(), 0) << "a window's first frame goes straight into it";
        EXPECT_PIXELS(capture(0, 0, 640, 480), before);
        fillScreen(White);
        showPicture(picture);
        EXPECT_EQ(currentPictures(), 1) << "the next frame is a picture cached in this window";
        EXPECT_PIXELS(capture(0, 0, 640, 480), before);
    }
}

TEST_F(FrameCache, AChooserFrameStartsFromThePanelsWithoutBanners) {
    drawFrame();                     // the panels with their banners, cached
    routeSpecialKey(GLUT_KEY_DOWN);  // the items
    routeKey('\r', 0);               // the chooser of slot 0
    ASSERT_TRUE(uiState.chooserOpen);
    showPicture(2);
    const Region drawn = capture(0, 0, 640, 480);

    // The same frame straight into the window, in the frame's order.
    clearScreen();
    drawUpperPanel(!uiState.chooserOpen);
    drawLowerPanel();
    healthEditor.drawBar(0);
    itemSlots[0].drawChooser(uiState);
    setGrey();
    drawText(Font::Large, "About", 10, 62);
    setGrey();
    drawText(Font::Large, "EXIT", 10, 30);
    EXPECT_PIXELS(drawn, capture(0, 0, 640, 480));
}

TEST_F(FrameCache, ATickWithNothingChangedCopiesTheCachedPictureAndStillSaves) {
    uiState.focus = FocusWeapons;
    cacheEveryPicture();
    const Region weaponsFocused = capture(0, 0, 640, 480);

    // Changed behind the cache's back, so the copy shows whether the frame
    // was drawn again.
    uiState.focus = FocusItems;
    showPicture(3);
    EXPECT_PIXELS(capture(0, 0, 640, 480), weaponsFocused) << "copied, not drawn again";

    writeProfileByte(ItemSlotFieldMap[0], 7);
    uiState.saveRequested = 1;
    serveSaveRequest();  // as the tick serves it, before the redisplay
    showPicture(3);
    EXPECT_EQ(uiState.saveRequested, 0);
    EXPECT_EQ(dir_.read("Profile.dat")[ItemSlotFieldMap[0]], 7) << "a cached frame still serves the save";

    markFrameStale();
    showPicture(3);
    EXPECT_FALSE(capture(0, 0, 640, 480) == weaponsFocused) << "drawn again once stale";
}

}  // namespace
