#include "app/ui_state.h"
#include "profile/profile_image.h"
#include "tools/temp_game_dir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The order of the syncs and renames the editor makes, and a moment to act
// in: every fsync is reported (with the synced file's name) before it runs.
std::vector<std::string>* fileCalls = nullptr;
std::function<void(const std::string& name)> duringFsync;

std::string nameOf(int fd) {
    char link[64], path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length < 0) return "?";
    path[length] = '\0';
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

}  // namespace

extern "C" int fsync(int fd) {
    static const auto realFsync = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    const std::string name = nameOf(fd);
    if (fileCalls) fileCalls->push_back("fsync " + name);
    if (duringFsync) duringFsync(name);
    return realFsync(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto realRename = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    const auto base = [](const char* path) {
        const char* slash = std::strrchr(path, '/');
        return std::string(slash ? slash + 1 : path);
    };
    if (fileCalls) fileCalls->push_back("rename " + base(from) + " " + base(to));
    return realRename(from, to);
}

namespace {

using fixtures::Bytes;

Bytes imageBytes() { return Bytes(ProfileImage, ProfileImage + ProfileImageSize); }

Bytes patterned(std::size_t size, int fill = -1) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(fill >= 0 ? fill : i * 7 + 3);
    return bytes;
}

struct stat statOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info;
}

mode_t modeOf(const std::string& path) { return statOf(path).st_mode & 07777; }

void loadFresh() {
    uiState = UiState{};
    loadProfile();
}

// The ways a save reaches the disk: renamed over the old file, or written
// into it when the file has a second name (a hard link).
enum Route { Renamed, InPlace };

TEST(ProfileFile, SaveWritesTheImageOverTheFirstBytesAndKeepsTheRest) {
    struct Case {
        const char* name;
        std::size_t size;
        int fill;
    };
    const Case cases[] = {
        {"exact size", 1540, -1},
        {"every byte 255", 1540, 255},
        {"short file", 1000, -1},
        {"a hundred bytes", 100, -1},
        {"empty file", 0, -1},
        {"one byte more", 1541, -1},
        {"long file", 2000, -1},
        {"a save with further slots and settings", 131104, -1},
        {"two megabytes", 2 * 1024 * 1024, -1},
    };
    for (const Route route : {Renamed, InPlace}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (route == InPlace ? ", in place" : ", renamed"));
            TempGameDir dir;
            const Bytes input = patterned(c.size, c.fill);
            dir.write("Profile.dat", input);
            if (route == InPlace) {
                ASSERT_EQ(link(dir.file("Profile.dat").c_str(), dir.file("slot1.dat").c_str()), 0);
            }
            const ino_t inode = statOf(dir.file("Profile.dat")).st_ino;
            loadFresh();
            ASSERT_EQ(uiState.profileLoaded, 1);

            Bytes head = input;
            head.resize(1540, 0);  // a short file's missing bytes read as zero; a long file's rest is not read
            EXPECT_EQ(imageBytes(), head);

            writeProfileByte(100, 0xA5);
            ASSERT_TRUE(saveProfile());
            Bytes expected = input;
            if (expected.size() < 1540) expected.resize(1540, 0);
            expected[100] = 0xA5;
            EXPECT_TRUE(dir.read("Profile.dat") == expected) << "only the edited byte differs, the length is kept";
            EXPECT_TRUE(dir.read("Profile.dat.bak") == input) << "the backup is the whole file as it was";
            if (route == InPlace) {
                EXPECT_EQ(statOf(dir.file("Profile.dat")).st_ino, inode) << "written in place";
                EXPECT_TRUE(dir.read("slot1.dat") == expected) << "the other name sees the save";
                EXPECT_EQ(dir.otherEntries("Profile.dat", "Profile.dat.bak"), "slot1.dat ");
            } else {
                EXPECT_NE(statOf(dir.file("Profile.dat")).st_ino, inode) << "renamed over the old file";
                EXPECT_EQ(dir.otherEntries("Profile.dat", "Profile.dat.bak"), "");
            }

            writeProfileByte(100, 0x5A);
            ASSERT_TRUE(saveProfile()) << "a second save asks nothing";
            expected[100] = 0x5A;
            EXPECT_TRUE(dir.read("Profile.dat") == expected);
            EXPECT_TRUE(dir.read("Profile.dat.bak") == input) << "the backup keeps the file as loaded";
        }
    }
}

TEST(ProfileFile, BackupWithASecondNameIsRewrittenWholeInPlace) {
    TempGameDir dir;
    const Bytes input = patterned(3000);
    dir.write("Profile.dat", input);
    dir.write("Profile.dat.bak", patterned(5000, 0x11));  // an older, longer backup
    ASSERT_EQ(link(dir.file("Profile.dat.bak").c_str(), dir.file("kept.bak").c_str()), 0);
    loadFresh();
    writeProfileByte(100, 1);
    ASSERT_TRUE(saveProfile());
    EXPECT_TRUE(dir.read("Profile.dat.bak") == input) << "the whole file, and nothing of the older backup";
    EXPECT_TRUE(dir.read("kept.bak") == input) << "written in place: the other name sees it";
}

TEST(ProfileFile, MissingOrUnreadableSaveLeavesZeroImageAndWritesNothing) {
    struct Case {
        const char* name;
        std::function<void(const TempGameDir&)> setUp;
        const char* reason;  // null: the save is simply not there
    };
    const Case cases[] = {
        {"missing", [](const TempGameDir&) {}, nullptr},
        {"a dangling link", [](const TempGameDir& dir) { ASSERT_EQ(symlink("nowhere.dat", dir.file("Profile.dat").c_str()), 0); },
         nullptr},
        {"a directory", [](const TempGameDir& dir) { mkdir(dir.file("Profile.dat").c_str(), 0755); },
         "it is not a regular file"},
    };  // a save its player cannot read: profile_as_player_test.cpp
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameDir dir;
        c.setUp(dir);
        ProfileImage[5] = 9;
        loadFresh();
        EXPECT_EQ(uiState.profileLoaded, 0);
        EXPECT_EQ(imageBytes(), Bytes(ProfileImageSize, 0));
        if (c.reason) {
            ASSERT_NE(unreadableProfileReason(), nullptr);
            EXPECT_STREQ(unreadableProfileReason(), c.reason);
            EXPECT_EQ(std::string(profilePath()), dir.file("Profile.dat")) << "the message names where it is";
        } else {
            EXPECT_EQ(unreadableProfileReason(), nullptr);
        }
        EXPECT_EQ(dir.otherEntries("Profile.dat", ""), "");
    }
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

TEST(ProfileFile, SaveAndBackupKeepTheSavesOwnerAndPermissionBits) {
    TempGameDir dir;
    dir.write("Profile.dat", patterned(1540));
    chmod(dir.file("Profile.dat").c_str(), 0600);
    // Run as root (sudo), the save and its backup stay the player's.
    const bool asRoot = geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(chown(dir.file("Profile.dat").c_str(), 65534, 65534), 0);
    }
    loadFresh();
    writeProfileByte(64, 3);
    ASSERT_TRUE(saveProfile());
    for (const char* name : {"Profile.dat", "Profile.dat.bak"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(modeOf(dir.file(name)), 0600u);
        if (asRoot) {
            EXPECT_EQ(statOf(dir.file(name)).st_uid, 65534u);
            EXPECT_EQ(statOf(dir.file(name)).st_gid, 65534u);
        }
    }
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
        Route route;
    };
    const Case cases[] = {
        {"first save", false, Renamed},
        {"later save", true, Renamed},
        {"in place, first save", false, InPlace},
        {"in place, later save", true, InPlace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameDir dir;
        dir.write("Profile.dat", patterned(1540));
        if (c.route == InPlace) {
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
        if (c.route == InPlace) {
            EXPECT_EQ(dir.read("slot1.dat"), before) << "what was overwritten is put back";
            EXPECT_EQ(dir.otherEntries("Profile.dat", "Profile.dat.bak"), "slot1.dat ");
        } else {
            EXPECT_EQ(dir.otherEntries("Profile.dat", "Profile.dat.bak"), "") << "no temporary file is left";
        }
        EXPECT_TRUE(profileHasUnsavedEdits()) << "the edit is still to be saved";
    }
}

// The game saving meanwhile: `change` rewrites the file; each row would be
// missed by a check of the size and time alone, or of the first bytes alone.
TEST(ProfileFile, SaveChangedOnDiskIsRefusedWhenNoBoxCanAsk) {
    struct Case {
        const char* name;
        std::size_t size;
        std::size_t changedByte;
        bool timeKept;
    };
    const Case cases[] = {
        {"a byte of the slot", 1540, 8, false},
        {"a byte of the slot, same size and time", 1540, 8, true},
        {"a byte after the slot, same size and time", 131104, 127008, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameDir dir;
        dir.write("Profile.dat", patterned(c.size));
        loadFresh();
        writeProfileByte(100, 3);
        ASSERT_TRUE(saveProfile());
        const std::string path = dir.file("Profile.dat");
        const struct stat saved = statOf(path);
        Bytes newer = dir.read("Profile.dat");
        newer[c.changedByte] ^= 0xFF;
        dir.write("Profile.dat", newer);
        if (c.timeKept) {
            const timespec times[2] = {saved.st_atim, saved.st_mtim};
            ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
        const Bytes backup = dir.read("Profile.dat.bak");

        writeProfileByte(100, 4);
        testing::internal::CaptureStderr();
        const bool savedAgain = saveProfile();  // no display here, so no box can ask
        const std::string report = testing::internal::GetCapturedStderr();

        EXPECT_FALSE(savedAgain);
        EXPECT_NE(report.find("changed on disk"), std::string::npos) << report;
        EXPECT_NE(report.find("not saved"), std::string::npos) << report;
        EXPECT_TRUE(dir.read("Profile.dat") == newer) << "the newer save stays";
        EXPECT_TRUE(dir.read("Profile.dat.bak") == backup);
        EXPECT_EQ(ProfileImage[100], 4) << "the edits stay in the editor";
    }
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

TEST(ProfileFile, NewContentIsSyncedBeforeItIsRenamedIntoPlace) {
    TempGameDir dir;
    dir.write("Profile.dat", patterned(1540));
    loadFresh();
    writeProfileByte(100, 1);
    std::vector<std::string> calls;
    fileCalls = &calls;
    const bool saved = saveProfile();
    fileCalls = nullptr;
    ASSERT_TRUE(saved);

    // Each renamed file was synced, under its temporary name, before the
    // rename: the backup first, then the save.
    std::vector<std::string> renames;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].rfind("rename ", 0) != 0) continue;
        renames.push_back(calls[i]);
        const std::string temporary = calls[i].substr(7, calls[i].find(' ', 7) - 7);
        EXPECT_NE(std::find(calls.begin(), calls.begin() + static_cast<long>(i), "fsync " + temporary),
                  calls.begin() + static_cast<long>(i))
            << temporary << " was renamed without being synced first";
    }
    ASSERT_EQ(renames.size(), 2u);
    EXPECT_NE(renames[0].find(" Profile.dat.bak"), std::string::npos) << renames[0];
    EXPECT_NE(renames[1].find(" Profile.dat"), std::string::npos) << renames[1];
    EXPECT_EQ(renames[1].find(".bak"), std::string::npos) << renames[1];
}

// The game saves while the editor writes: its newer save must end up in
// Profile.dat or in Profile.dat.bak, never in neither.
TEST(ProfileFile, GameSaveWhileSavingBecomesTheBackup) {
    for (bool firstSave : {true, false}) {
        SCOPED_TRACE(firstSave ? "first save of the run" : "a later save");
        TempGameDir dir;
        dir.write("Profile.dat", patterned(3000));
        loadFresh();
        if (!firstSave) {
            writeProfileByte(100, 1);
            ASSERT_TRUE(saveProfile());
        }
        Bytes gameSave = dir.read("Profile.dat");
        gameSave[8] ^= 0xFF;      // the slot's counter
        gameSave[2500] ^= 0xFF;   // and a byte of another slot
        bool gameSaved = false;
        duringFsync = [&](const std::string& name) {
            // While the editor syncs its new Profile.dat, before the rename.
            if (gameSaved || name.rfind(".vellomar-Profile.dat.", 0) != 0 || name.find(".bak.") != std::string::npos)
                return;
            gameSaved = true;
            dir.write("Profile.dat", gameSave);
        };
        writeProfileByte(100, 2);
        const bool saved = saveProfile();
        duringFsync = nullptr;
        ASSERT_TRUE(gameSaved);
        ASSERT_TRUE(saved);
        EXPECT_EQ(dir.read("Profile.dat")[100], 2);
        EXPECT_TRUE(dir.read("Profile.dat.bak") == gameSave) << "the game's save is the backup";
        EXPECT_EQ(dir.otherEntries("Profile.dat", "Profile.dat.bak"), "");
    }
}

TEST(ProfileFile, UnsavedEditsLastUntilASaveHoldsThem) {
    TempGameDir dir;
    dir.write("Profile.dat", patterned(1540));
    loadFresh();
    EXPECT_FALSE(profileHasUnsavedEdits()) << "as loaded";
    const int old = readProfileByte(216);
    writeProfileByte(216, old + 1);
    EXPECT_TRUE(profileHasUnsavedEdits()) << "after a confirmed edit";
    writeProfileByte(216, old);
    EXPECT_FALSE(profileHasUnsavedEdits()) << "edited back to what the file holds";
    writeProfileByte(216, old + 2);
    ASSERT_TRUE(saveProfile());
    EXPECT_FALSE(profileHasUnsavedEdits()) << "after the save";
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
