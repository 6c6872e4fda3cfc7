// What the editor remembers of the file on disk: the backup keeps the file as
// it was before this run's first save, and a change anywhere in a large file,
// however far past the image, is noticed before a save would overwrite it.
#include "app/saving.h"
#include "editors/ui_state.h"
#include "profile/profile_image.h"
#include "tools/temp_game_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <string>

namespace {

using fixtures::Bytes;

Bytes patterned(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 11 + i / 509);
    return bytes;
}

void loadFrom(const TempGameDir&) {
    uiState = UiState{};
    loadProfile();
}

TEST(ProfileDiskState, TheBackupIsTheFileAsItWasBeforeTheRunsFirstSave) {
    TempGameDir dir;
    const Bytes original = patterned(3000);
    dir.write("Profile.dat", original);
    loadFrom(dir);
    Bytes expected = original;
    for (int save = 0; save < 3; ++save) {
        SCOPED_TRACE(save);
        writeProfileByte(216 + 4 * save, 30 + save);
        expected[216 + 4 * save] = static_cast<unsigned char>(30 + save);
        ASSERT_TRUE(saveNow());
        EXPECT_TRUE(dir.read("Profile.dat") == expected);
        EXPECT_TRUE(dir.read("Profile.dat.bak") == original) << "the backup is not the file as loaded";
    }
}

// The game rewrites one byte far into the file, keeping its size and time;
// the save is then refused (no box can ask here), and the game's file stays.
TEST(ProfileDiskState, AChangeFarPastTheImageIsNoticedBeforeASave) {
    struct Case {
        std::size_t size, changedAt;
    };
    const Case cases[] = {
        {1540 + 65536 + 100, 1540 + 65536 + 50},
        {1540 + 3 * 65536, 1540 + 3 * 65536 - 1},
        {1540 + 70000, 1540},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, changed at " + std::to_string(c.changedAt));
        TempGameDir dir;
        dir.write("Profile.dat", patterned(c.size));
        loadFrom(dir);
        struct stat before;
        ASSERT_EQ(stat(dir.file("Profile.dat").c_str(), &before), 0);
        Bytes game = patterned(c.size);
        game[c.changedAt] ^= 0xFF;
        dir.write("Profile.dat", game);
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, dir.file("Profile.dat").c_str(), times, 0), 0);

        writeProfileByte(32, 77);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(saveNow());
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_NE(report.find("Profile.dat changed on disk since the editor loaded or last saved it"),
                  std::string::npos)
            << report;
        EXPECT_TRUE(dir.read("Profile.dat") == game) << "the game's file was overwritten";
    }
}

}  // namespace
