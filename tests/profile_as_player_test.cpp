// Cases where the save's permission bits must apply, which they do not for
// root: root skips them, and ctest runs them again as an ordinary user
// (unit_tests_as_player).
#include "app/startup.h"
#include "editors/ui_state.h"
#include "profile/profile_image.h"
#include "tools/temp_game_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

using fixtures::Bytes;

void skipForRoot() {
    if (geteuid() == 0) GTEST_SKIP() << "root reads any file; unit_tests_as_player runs this as another user";
}

TEST(ProfileFileAsPlayer, UnreadableSaveLeavesZeroImageAndWritesNothingAndSaysWhy) {
    skipForRoot();
    if (testing::Test::IsSkipped()) return;
    TempGameDir dir;
    dir.write("Profile.dat", Bytes(1540, 0x77));
    ASSERT_EQ(chmod(dir.file("Profile.dat").c_str(), 0), 0);
    ProfileImage[5] = 9;
    uiState = UiState{};
    loadEverything();
    EXPECT_EQ(uiState.profileLoaded, 0);
    EXPECT_TRUE(Bytes(ProfileImage, ProfileImage + ProfileImageSize) == Bytes(ProfileImageSize, 0));
    ASSERT_NE(unreadableProfileReason(), nullptr);
    EXPECT_STREQ(unreadableProfileReason(), "Permission denied");
    EXPECT_EQ(std::string(profilePath()), dir.file("Profile.dat")) << "the message names where it is";
    EXPECT_EQ(dir.otherEntries("Profile.dat", ""), "");
    chmod(dir.file("Profile.dat").c_str(), 0600);
}

}  // namespace
