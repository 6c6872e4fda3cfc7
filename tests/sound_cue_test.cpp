#include "audio/sound_cue.h"
#include "app/tick.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Every test opens the cues itself, whatever ran before it; the process
// keeps them open.
void openCuesOnce() {
    static const bool opened = (openCues(), true);
    (void)opened;
}

int occurrences(const std::string& text, const std::string& word) {
    int count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

TEST(SoundCue, BothCuesAreOpenAndPlayWithoutWaiting) {
    openCuesOnce();  // from the build tree's sounds/, on SDL's dummy output
    EXPECT_EQ(weaponCue.lastResult, 0);
    EXPECT_EQ(itemCue.lastResult, 0);
    EXPECT_NE(weaponCue.clip.device, 0u);
    EXPECT_NE(itemCue.clip.device, 0u);
    EXPECT_GT(weaponCue.clip.length, 0u);
    EXPECT_GT(itemCue.clip.length, 0u);

    const int weaponBefore = weaponCue.playCount, itemBefore = itemCue.playCount;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 50; ++i) playCue(i % 2 ? weaponCue : itemCue);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::milliseconds(100)) << "fifty presses faster than one cue lasts";
    EXPECT_EQ(weaponCue.lastResult, 0);
    EXPECT_EQ(itemCue.lastResult, 0);
    EXPECT_EQ(weaponCue.playCount - weaponBefore, 25);
    EXPECT_EQ(itemCue.playCount - itemBefore, 25);
}

// Silences the weapon cue's output, asks for three cues and reports on
// stderr what came of it; returns only if every playCue did.
void playWithTheOutputGone() {
    openCuesOnce();
    const int weaponBefore = weaponCue.playCount, itemBefore = itemCue.playCount;
    SDL_CloseAudioDevice(weaponCue.clip.device);
    testing::internal::CaptureStderr();
    // The shell shows what the cues have to tell at every tick.
    for (SoundCue* cue : {&weaponCue, &weaponCue, &itemCue}) {
        playCue(*cue);
        showSoundNotices();
    }
    const std::string report = testing::internal::GetCapturedStderr();
    std::fprintf(stderr, "%d report(s), weapon cue asked %d times, item cue %d, weapon result %s\n",
                 occurrences(report, "Sound Error"), weaponCue.playCount - weaponBefore, itemCue.playCount - itemBefore,
                 weaponCue.lastResult != 0 ? "failed" : "ok");
}

// In a process of its own (the death-test machinery starts one), so that the
// cues it silences stay working for every other test.
TEST(SoundCue, PlaybackFailureIsReportedOnceAndEditingGoesOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT((playWithTheOutputGone(), std::exit(0)), testing::ExitedWithCode(0),
                "1 report\\(s\\), weapon cue asked 2 times, item cue 1, weapon result failed");
}

}  // namespace
