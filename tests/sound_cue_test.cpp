#include "audio/sound_cue.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(SoundCue, BothCuesAreOpenAndPlayWithoutWaiting) {
    openCues();  // from the build tree's sounds/, on SDL's dummy output
    EXPECT_EQ(weaponCue.lastResult, 0);
    EXPECT_EQ(itemCue.lastResult, 0);
    EXPECT_NE(weaponCue.clip.device, 0u);
    EXPECT_NE(itemCue.clip.device, 0u);
    EXPECT_GT(weaponCue.clip.length, 0u);

    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 50; ++i) playCue(i % 2 ? weaponCue : itemCue);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::milliseconds(100)) << "fifty presses faster than one cue lasts";
    EXPECT_EQ(weaponCue.lastResult, 0);
}

// Run last in this program: it silences the cues for good.
TEST(SoundCue, PlaybackFailureIsReportedOnceAndEditingGoesOn) {
    SDL_CloseAudioDevice(weaponCue.clip.device);
    testing::internal::CaptureStderr();
    playCue(weaponCue);
    playCue(weaponCue);
    playCue(itemCue);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(report.find("FMOD ERROR"), report.rfind("FMOD ERROR")) << "reported once: " << report;
    EXPECT_NE(report.find("FMOD ERROR"), std::string::npos) << report;
    EXPECT_EQ(weaponCue.playCount > 0, true);
}

}  // namespace
