#include "app/ui_state.h"
#include "profile/profile_image.h"
#include "tools/temp_game_dir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

namespace {

using fixtures::Bytes;

Bytes imageBytes() { return Bytes(ProfileImage, ProfileImage + ProfileImageSize); }

Bytes patterned(std::size_t size, int fill = -1) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(fill >= 0 ? fill : i * 7 + 3);
    return bytes;
}

mode_t modeOf(const std::string& path) {
    struct stat info;
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

void loadFresh() {
    uiState = UiState{};
    loadProfile();
}

TEST(ProfileFile, RoundTripsEveryFileSize) {
    struct Case {
        const char* name;
        std::size_t size;
        int fill;
    };
    const Case cases[] = {
        {"exact size", 1540, -1},
        {"every byte 255", 1540, 255},
        {"short file", 1000, -1},
        {"long file", 2000, -1},
        {"empty file", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameDir dir;
        const Bytes input = patterned(c.size, c.fill);
        dir.write("Profile.dat", input);
        loadFresh();
        ASSERT_EQ(uiState.profileLoaded, 1);

        Bytes expected = input;
        expected.resize(ProfileImageSize, 0);  // a short file's tail is zero, a long file is cut
        EXPECT_EQ(imageBytes(), expected);

        ASSERT_TRUE(saveProfile());
        EXPECT_EQ(dir.read("Profile.dat"), expected);
        EXPECT_EQ(dir.read("Profile.dat.bak"), input) << "the backup holds the file as it was";
        EXPECT_EQ(dir.otherEntries("Profile.dat", "Profile.dat.bak"), "");
    }
}

TEST(ProfileFile, MissingFileLeavesZeroImageAndWritesNothing) {
    TempGameDir dir;
    ProfileImage[5] = 9;
    loadFresh();
    EXPECT_EQ(uiState.profileLoaded, 0);
    EXPECT_EQ(imageBytes(), Bytes(ProfileImageSize, 0));
    EXPECT_FALSE(dir.exists("Profile.dat"));
}

TEST(ProfileFile, DirectoryIsNotASave) {
    TempGameDir dir;
    mkdir(dir.file("Profile.dat").c_str(), 0755);
    loadFresh();
    EXPECT_EQ(uiState.profileLoaded, 0);
}

TEST(ProfileFile, FindsTheSaveWhateverItsLetterCase) {
    TempGameDir dir;
    const Bytes input = patterned(1540);
    dir.write("PROFILE.DAT", input);
    loadFresh();
    ASSERT_EQ(uiState.profileLoaded, 1);
    writeProfileByte(56, 2);
    ASSERT_TRUE(saveProfile());
    EXPECT_FALSE(dir.exists("Profile.dat")) << "the save goes back to the file that was found";
    EXPECT_EQ(dir.read("PROFILE.DAT")[56], 2);
}

TEST(ProfileFile, SaveThroughSymbolicLinkWritesTargetAndKeepsLink) {
    TempGameDir dir;
    mkdir(dir.file("saves").c_str(), 0755);
    dir.write("saves/slot1.dat", patterned(1540));
    ASSERT_EQ(symlink("saves/slot1.dat", dir.file("Profile.dat").c_str()), 0);
    loadFresh();
    writeProfileByte(216, 7);
    ASSERT_TRUE(saveProfile());
    struct stat info;
    ASSERT_EQ(lstat(dir.file("Profile.dat").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(dir.read("saves/slot1.dat")[216], 7);
    EXPECT_EQ(dir.read("saves/slot1.dat.bak"), patterned(1540));
}

TEST(ProfileFile, SaveKeepsPermissionBits) {
    TempGameDir dir;
    dir.write("Profile.dat", patterned(1540));
    chmod(dir.file("Profile.dat").c_str(), 0600);
    loadFresh();
    ASSERT_TRUE(saveProfile());
    EXPECT_EQ(modeOf(dir.file("Profile.dat")), 0600u);
}

TEST(ProfileFile, BackupKeepsTheFileAsLoadedAcrossLaterSaves) {
    TempGameDir dir;
    const Bytes input = patterned(1540);
    dir.write("Profile.dat", input);
    loadFresh();
    writeProfileByte(64, 11);
    ASSERT_TRUE(saveProfile());
    writeProfileByte(64, 12);
    ASSERT_TRUE(saveProfile());
    EXPECT_EQ(dir.read("Profile.dat")[64], 12);
    EXPECT_EQ(dir.read("Profile.dat.bak"), input);
}

TEST(ProfileFile, ReadOnlySaveIsRefusedAndReported) {
    TempGameDir dir;
    const Bytes input = patterned(1540);
    dir.write("Profile.dat", input);
    chmod(dir.file("Profile.dat").c_str(), 0444);
    loadFresh();
    writeProfileByte(56, 9);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(saveProfile());
    const std::string report = testing::internal::GetCapturedStderr();

    EXPECT_NE(report.find("read-only"), std::string::npos) << report;
    EXPECT_EQ(dir.read("Profile.dat"), input);
    EXPECT_EQ(modeOf(dir.file("Profile.dat")), 0444u);
    EXPECT_EQ(dir.otherEntries("Profile.dat", ""), "");
    EXPECT_EQ(ProfileImage[56], 9) << "the edits stay in the image for another try";
}

// A file-size limit makes the write fail half-way, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_;
    void (*previousHandler_)(int);
};

TEST(ProfileFile, WriteFailingHalfWayLeavesTheSaveAsItWas) {
    struct Case {
        const char* name;
        bool backupAlreadyWritten;
        bool hardLinked;  // a second name makes the save write the file in place
    };
    const Case cases[] = {
        {"first save", false, false},
        {"later save", true, false},
        {"in place, first save", false, true},
        {"in place, later save", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameDir dir;
        dir.write("Profile.dat", patterned(1540));
        if (c.hardLinked) {
            ASSERT_EQ(link(dir.file("Profile.dat").c_str(), dir.file("slot1.dat").c_str()), 0);
        }
        loadFresh();
        if (c.backupAlreadyWritten) {
            ASSERT_TRUE(saveProfile());
        }
        const Bytes before = dir.read("Profile.dat");
        writeProfileByte(100, 3);

        testing::internal::CaptureStderr();
        bool saved;
        {
            FileSizeLimit limit(1000);
            saved = saveProfile();
        }
        const std::string report = testing::internal::GetCapturedStderr();

        EXPECT_FALSE(saved);
        EXPECT_NE(report.find("could not be saved"), std::string::npos) << report;
        EXPECT_NE(report.find("large"), std::string::npos) << "the system's reason is given: " << report;
        EXPECT_EQ(dir.read("Profile.dat"), before);
        if (c.hardLinked) {
            EXPECT_EQ(dir.read("slot1.dat"), before) << "what was overwritten is put back";
            EXPECT_EQ(dir.otherEntries("Profile.dat", "Profile.dat.bak"), "slot1.dat ");
        } else {
            EXPECT_EQ(dir.otherEntries("Profile.dat", "Profile.dat.bak"), "") << "no temporary file is left";
        }
    }
}

TEST(ProfileFile, SaveChangedOnDiskIsRefusedWhenNoBoxCanAsk) {
    TempGameDir dir;
    dir.write("Profile.dat", patterned(1540));
    loadFresh();
    writeProfileByte(100, 3);
    ASSERT_TRUE(saveProfile());
    // The game saves meanwhile.
    Bytes newer = dir.read("Profile.dat");
    newer[8] = 77;
    dir.write("Profile.dat", newer);
    const Bytes backup = dir.read("Profile.dat.bak");

    writeProfileByte(100, 4);
    testing::internal::CaptureStderr();
    const bool saved = saveProfile();  // no display here, so no box can ask
    const std::string report = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(saved);
    EXPECT_NE(report.find("changed on disk"), std::string::npos) << report;
    EXPECT_NE(report.find("not saved"), std::string::npos) << report;
    EXPECT_EQ(dir.read("Profile.dat"), newer) << "the newer save stays";
    EXPECT_EQ(dir.read("Profile.dat.bak"), backup);
    EXPECT_EQ(ProfileImage[100], 4) << "the edits stay in the editor";
}

TEST(ProfileFile, SaveOfAnUnchangedFileAsksNothing) {
    TempGameDir dir;
    dir.write("Profile.dat", patterned(2000));
    loadFresh();
    for (int value : {1, 2, 3}) {
        writeProfileByte(100, value);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(saveProfile()) << "save " << value;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "save " << value;
    }
}

TEST(ProfileAccessors, WordsAreLittleEndianInTheirOwnTwoBytes) {
    std::fill(ProfileImage, ProfileImage + ProfileImageSize, 0xEE);
    writeProfileWord(72, 73, 300);
    EXPECT_EQ(ProfileImage[72], 44);
    EXPECT_EQ(ProfileImage[73], 1);
    EXPECT_EQ(ProfileImage[74], 0xEE);
    EXPECT_EQ(ProfileImage[75], 0xEE);
    EXPECT_EQ(readProfileWord(72, 73), 300);

    writeProfileWord(28, 29, 32768);
    EXPECT_EQ(ProfileImage[28], 0);
    EXPECT_EQ(ProfileImage[29], 128);

    writeProfileWord(32, 33, 65536 + 5);  // higher bits are lost
    EXPECT_EQ(readProfileWord(32, 33), 5);

    writeProfileByte(60, 256 + 3);
    EXPECT_EQ(readProfileByte(60), 3);
    EXPECT_EQ(ProfileImage[61], 0xEE);
}

}  // namespace
