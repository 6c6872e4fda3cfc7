/*
 * Checks how the profile is loaded into the global ProfileImage, edited and written back by
 * saveNow. It covers the Profile.dat.bak backup, renamed and in-place saves, and refusal when the
 * file changed on disk. It also covers links and names planted by other accounts, read and write
 * failures, and sparse files. The executable defines its own fsync, renameat, renameat2 and pread.
 * Each records or alters the call and then forwards it to the C library through dlsym(RTLD_NEXT),
 * so the editor's own calls land here. These wrappers are driven by global hooks and flags that
 * each test sets just around the call it watches and clears afterwards, since the globals outlive
 * the test.
 */
#include "profile/profile_image.h"
#include "app/saving.h"
#include "app/startup.h"
#include "editors/ui_state.h"
#include "tools/temp_game_dir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The order of the syncs and renames the editor makes, and a moment to act
// in: every fsync is reported (with the synced file's name) before it runs.
std::vector<std::string>* fileCalls = nullptr;
// Receives the synced file's base name before the real fsync, so a test can change the folder at
// that exact point of a save. An empty function means no hook.
std::function<void(const std::string& name)> duringFsync;
// Called just before a new file takes its name: the last instant of a save.
std::function<void(const std::string& to)> beforeRename;

// A disk that fails to read `failingFile` from byte `failingFrom` on, as a
// failing disk or a FUSE file system does: the bytes before come back, the
// next read fails with EIO.
std::string failingFile;
// Reads at or past this offset of failingFile fail. An empty failingFile turns the failure off.
off_t failingFrom = 0;

// A kernel or file system that cannot swap two names.
bool nameSwapRefused = false;

// Finds a descriptor's file name through its /proc/self/fd link and keeps only the part after the
// last slash. It returns "?" when the link cannot be read.
std::string nameOf(int fd) {
    char link[64], path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length < 0) return "?";
    // readlink does not add a terminator, which is why one byte was kept free in path.
    path[length] = '\0';
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// Both wrappers below report names this way, so recorded calls compare equal whatever folder the
// paths were given in.
std::string baseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return std::string(slash ? slash + 1 : path);
}

}  // namespace

extern "C" int fsync(int fd) {
    // The real function is looked up once; this definition hides the C library's own.
    static const auto realFsync = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    const std::string name = nameOf(fd);
    if (fileCalls) fileCalls->push_back("fsync " + name);
    // The hook runs before the real sync, so anything it does happens before the data is made
    // durable.
    if (duringFsync) duringFsync(name);
    return realFsync(fd);
}

// Every way a new file takes a name: a plain rename, or the swap of two
// names where the file system has it.
extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept {
    // Recorded as "rename <from> <to>" with base names only. The call-order test later splits on
    // those spaces.
    static const auto realRenameat =
        reinterpret_cast<int (*)(int, const char*, int, const char*)>(dlsym(RTLD_NEXT, "renameat"));
    if (fileCalls) fileCalls->push_back("rename " + baseName(from) + " " + baseName(to));
    // Runs before the real rename, so a change made here is the last one the save could meet
    // before its file takes the name.
    if (beforeRename) beforeRename(baseName(to));
    return realRenameat(fromFolder, from, toFolder, to);
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) noexcept {
    static const auto realRenameat2 =
        reinterpret_cast<int (*)(int, const char*, int, const char*, unsigned)>(dlsym(RTLD_NEXT, "renameat2"));
    // Only the atomic name swap is refused, with EINVAL, as on a file system without it. Other
    // renameat2 flags still go through.
    if (nameSwapRefused && (flags & RENAME_EXCHANGE)) {
        errno = EINVAL;
        return -1;
    }
    if (fileCalls) fileCalls->push_back("rename " + baseName(from) + " " + baseName(to));
    if (beforeRename) beforeRename(baseName(to));
    return realRenameat2(fromFolder, from, toFolder, to, flags);
}

// Trims a read that crosses failingFrom into a short read and fails any read that starts at or
// past it. For example, with failingFrom = 1000, a 1540-byte read at offset 0 returns 1000 bytes,
// and the next read at 1000 fails with EIO.
extern "C" ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
    static const auto realPread = reinterpret_cast<ssize_t (*)(int, void*, size_t, off_t)>(dlsym(RTLD_NEXT, "pread"));
    // Only reads that reach failingFrom on a descriptor whose name matches are altered.
    if (!failingFile.empty() && offset + static_cast<off_t>(count) > failingFrom && nameOf(fd) == failingFile) {
        if (offset >= failingFrom) {
            errno = EIO;
            return -1;
        }
        count = static_cast<size_t>(failingFrom - offset);
    }
    return realPread(fd, buffer, count, offset);
}

namespace {

using fixtures::Bytes;

// A copy of the global image, so it can be compared with the bytes of a file.
Bytes imageBytes() { return Bytes(ProfileImage, ProfileImage + ProfileImageSize); }

// A fill of -1 gives bytes that vary with position (i * 7 + 3, cut to one byte), so a misplaced
// byte is noticed. Any other fill gives a uniform file.
Bytes patterned(std::size_t size, int fill = -1) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(fill >= 0 ? fill : i * 7 + 3);
    return bytes;
}

// The result of stat is ignored; a missing path yields a zeroed record.
struct stat statOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info;
}

// Keeps the permission bits together with the set-id and sticky bits.
mode_t modeOf(const std::string& path) { return statOf(path).st_mode & 07777; }

// The UI state is reset first, so a load in one case does not see the last case's profileLoaded or
// messages.
void loadFresh() {
    uiState = UiState{};
    loadEverything();
}

// The ways a save reaches the disk: renamed over the old file, or written
// into it when the file has a second name (a hard link).
enum Route { Renamed, InPlace };

// Each case runs on both routes. Short files must grow to 1540 bytes with zeros, and longer ones
// must keep every byte past the image.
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
            // A second name (hard link) makes the editor write into the file itself instead of
            // renaming a new one over it.
            if (route == InPlace) {
                ASSERT_EQ(link(dir.file("Profile.dat").c_str(), dir.file("slot1.dat").c_str()), 0);
            }
            // The inode is taken before loading, to tell a file written in place from a replaced
            // one.
            const ino_t inode = statOf(dir.file("Profile.dat")).st_ino;
            loadFresh();
            ASSERT_EQ(uiState.profileLoaded, 1);

            Bytes head = input;
            head.resize(1540, 0);  // a short file's missing bytes read as zero; a long file's rest is not read
            EXPECT_EQ(imageBytes(), head);

            writeProfileByte(100, 0xA5);
            ASSERT_TRUE(saveNow());
            Bytes expected = input;
            // For example, the empty case saves as 1540 bytes, all zero except byte 100.
            if (expected.size() < 1540) expected.resize(1540, 0);
            expected[100] = 0xA5;
            EXPECT_TRUE(dir.read("Profile.dat") == expected) << "only the edited byte differs, the length is kept";
            // The backup is the input byte for byte, even when that is an empty file.
            EXPECT_TRUE(dir.read("Profile.dat.bak") == input) << "the backup is the whole file as it was";
            if (route == InPlace) {
                EXPECT_EQ(statOf(dir.file("Profile.dat")).st_ino, inode) << "written in place";
                EXPECT_TRUE(dir.read("slot1.dat") == expected) << "the other name sees the save";
                // otherEntries lists the names in the folder other than the two given. Here only
                // the second name may be there, so no temporary file is left behind.
                EXPECT_EQ(dir.otherEntries("Profile.dat", "Profile.dat.bak"), "slot1.dat ");
            } else {
                EXPECT_NE(statOf(dir.file("Profile.dat")).st_ino, inode) << "renamed over the old file";
                EXPECT_EQ(dir.otherEntries("Profile.dat", "Profile.dat.bak"), "");
            }

            // A later save must not ask, and must not replace the backup taken by the first save.
            writeProfileByte(100, 0x5A);
            ASSERT_TRUE(saveNow()) << "a second save asks nothing";
            expected[100] = 0x5A;
            EXPECT_TRUE(dir.read("Profile.dat") == expected);
            EXPECT_TRUE(dir.read("Profile.dat.bak") == input) << "the backup keeps the file as loaded";
        }
    }
}

// What another user may have put at the backup's name: another name of some
// file, or a link. The backup replaces the name with a new file, and the
// file the name led to stays as it was.
TEST(ProfileFile, BackupReplacesWhatItsNameLeadsToAndWritesNothingThere) {
    // Each case plants something at Profile.dat.bak before loading. plant makes it; untouched
    // lists the files that must still hold victim afterwards; neverMade is a path that must not
    // come into being.
    struct Case {
        const char* name;
        std::function<void(const TempGameDir&, const Bytes&)> plant;
        std::vector<const char*> untouched;  // files that must keep `victim`
        const char* neverMade;               // a file that must not appear
    };
    // Puts victim in a subfolder, optionally with a second name, so that the backup's name can
    // lead to it.
    const auto elsewhere = [](const TempGameDir& dir, const Bytes& victim, bool secondName) {
        mkdir(dir.file("elsewhere").c_str(), 0755);
        dir.write("elsewhere/victim", victim);
        if (secondName) {
            ASSERT_EQ(link(dir.file("elsewhere/victim").c_str(), dir.file("elsewhere/victim2").c_str()), 0);
        }
    };
    const Case cases[] = {
        {"an older backup with a second name",
         [](const TempGameDir& dir, const Bytes& victim) {
             // An older backup that shares its data with kept.bak. Writing into it would change
             // kept.bak too.
             dir.write("Profile.dat.bak", victim);
             ASSERT_EQ(link(dir.file("Profile.dat.bak").c_str(), dir.file("kept.bak").c_str()), 0);
         },
         {"kept.bak"},
         nullptr},
        {"a link to a file with two names",
         [&](const TempGameDir& dir, const Bytes& victim) {
             elsewhere(dir, victim, true);
             // A relative link, resolved from the link's own folder.
             ASSERT_EQ(symlink("elsewhere/victim", dir.file("Profile.dat.bak").c_str()), 0);
         },
         {"elsewhere/victim", "elsewhere/victim2"},
         nullptr},
        {"a link to a file with one name",
         [&](const TempGameDir& dir, const Bytes& victim) {
             elsewhere(dir, victim, false);
             ASSERT_EQ(symlink(dir.file("elsewhere/victim").c_str(), dir.file("Profile.dat.bak").c_str()), 0);
         },
         {"elsewhere/victim"},
         nullptr},
        {"a link to nothing yet",
         [](const TempGameDir& dir, const Bytes&) {
             mkdir(dir.file("elsewhere").c_str(), 0755);
             // A dangling link: anything that wrote through it would create elsewhere/made.
             ASSERT_EQ(symlink("elsewhere/made", dir.file("Profile.dat.bak").c_str()), 0);
         },
         {},
         "elsewhere/made"},
    };
    // 5000 bytes of 0x11 differ from the input in size and content, so any write through is
    // visible.
    const Bytes victim = patterned(5000, 0x11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameDir dir;
        const Bytes input = patterned(3000);
        dir.write("Profile.dat", input);
        c.plant(dir, victim);
        loadFresh();
        writeProfileByte(100, 1);
        ASSERT_TRUE(saveNow());
        struct stat backup;
        // lstat looks at the name itself, not at what a link leads to.
        ASSERT_EQ(lstat(dir.file("Profile.dat.bak").c_str(), &backup), 0);
        EXPECT_TRUE(S_ISREG(backup.st_mode)) << "a file of its own, not a link";
        // A link count of 1 shows the backup shares its data with no other name.
        EXPECT_EQ(backup.st_nlink, 1u) << "with no other name";
        EXPECT_TRUE(dir.read("Profile.dat.bak") == input) << "the whole save as it was";
        for (const char* name : c.untouched) EXPECT_TRUE(dir.read(name) == victim) << name << " was written through";
        if (c.neverMade) {
            EXPECT_FALSE(dir.exists(c.neverMade)) << "a file was made through the link";
        }
    }
}

// Makes a folder refuse new files, even for root (for whom permission bits
// mean nothing): the immutable flag where the file system has it.
class NoNewFiles {
public:
    // Root ignores permission bits, so for root the immutable flag is set. Other users lose write
    // permission on the folder instead.
    explicit NoNewFiles(const std::string& folder) : folder_(folder) {
        if (geteuid() == 0)
            setImmutable(true);
        else
            chmod(folder_.c_str(), 0555);
    }
    // Restores 0755 rather than the folder's earlier mode.
    ~NoNewFiles() {
        if (geteuid() == 0)
            setImmutable(false);
        else
            chmod(folder_.c_str(), 0755);
    }
    // Tries to create a file exclusively and removes it again if that worked. The ioctl calls
    // ignore their failures, so this is the only proof that the lock holds.
    bool refuses() const {
        const std::string probe = folder_ + "/probe";
        const int fd = open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
        if (fd < 0) return true;
        close(fd);
        unlink(probe.c_str());
        return false;
    }

private:
    // Reads the folder's flags and sets or clears only the immutable bit. If the folder cannot be
    // opened or the flags cannot be read, nothing changes.
    void setImmutable(bool on) const {
        const int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) close(fd);
    }
    std::string folder_;
};

// Where the folder refuses new files, a backup name that leads elsewhere is
// left alone: the backup is skipped, with the message saying so, and the
// save itself goes into the file it loaded.
TEST(ProfileFile, BackupThroughAnotherNameIsSkippedWhereNoNewFileCanBeMade) {
    // symbolic chooses a link at the backup's name; otherwise the backup is a second name of
    // victim.
    struct Case {
        const char* name;
        bool symbolic;
    };
    const Case cases[] = {{"a link to another file", true}, {"an older backup with a second name", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameDir dir;
        const Bytes input = patterned(1540);
        dir.write("Profile.dat", input);
        const Bytes victim = patterned(2000, 0x22);
        dir.write("victim", victim);
        if (c.symbolic) {
            ASSERT_EQ(symlink("victim", dir.file("Profile.dat.bak").c_str()), 0);
        } else {
            ASSERT_EQ(link(dir.file("victim").c_str(), dir.file("Profile.dat.bak").c_str()), 0);
        }
        loadFresh();
        writeProfileByte(100, 1);
        // Locked only after loading and editing, so the load itself is unaffected.
        NoNewFiles locked(dir.path());
        // Skipped where the folder still accepts new files, since the case would then not apply.
        if (!locked.refuses()) GTEST_SKIP() << "this file system cannot refuse new files to this user";

        testing::internal::CaptureStderr();
        const bool saved = saveNow();
        const std::string report = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(saved) << "the save itself goes into the file it loaded" << report;
        Bytes expected = input;
        expected[100] = 1;
        EXPECT_TRUE(dir.read("Profile.dat") == expected);
        EXPECT_TRUE(dir.read("victim") == victim) << "written through the backup's name";
        EXPECT_NE(report.find("No Backup Kept"), std::string::npos) << report;
    }
}

// Run as root, another user's file at the backup's name is never written
// into: replaced by a new file, or where the folder refuses new files, left
// alone and the backup skipped.
TEST(ProfileFile, AnotherUsersBackupIsNeverWrittenInto) {
    // Only root can chown a file to another account.
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    for (bool newFilesRefused : {false, true}) {
        SCOPED_TRACE(newFilesRefused ? "in a folder that refuses new files" : "in an ordinary folder");
        TempGameDir dir;
        const Bytes input = patterned(2000);
        dir.write("Profile.dat", input);
        const Bytes theirs = patterned(100, 0x33);
        dir.write("Profile.dat.bak", theirs);
        // Gives the backup's name to another account's file.
        ASSERT_EQ(chown(dir.file("Profile.dat.bak").c_str(), 65534, 65534), 0);
        const ino_t theirInode = statOf(dir.file("Profile.dat.bak")).st_ino;
        loadFresh();
        writeProfileByte(100, 1);
        testing::internal::CaptureStderr();
        bool saved;
        {
            std::optional<NoNewFiles> locked;
            if (newFilesRefused) locked.emplace(dir.path());
            saved = saveNow();
        }
        const std::string report = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(saved) << report;
        if (newFilesRefused) {
            EXPECT_TRUE(dir.read("Profile.dat.bak") == theirs) << "their file was written into";
            EXPECT_NE(report.find("No Backup Kept"), std::string::npos) << report;
        } else {
            // A new inode shows the name was replaced, not written into.
            EXPECT_NE(statOf(dir.file("Profile.dat.bak")).st_ino, theirInode) << "a new file, not theirs written into";
            // The new backup takes the owner of the save, not that of the file it replaced.
            EXPECT_EQ(statOf(dir.file("Profile.dat.bak")).st_uid, statOf(dir.file("Profile.dat")).st_uid);
            EXPECT_TRUE(dir.read("Profile.dat.bak") == input);
        }
    }
}

// Another user replaces Profile.dat after the editor loaded it, by a link
// or by another name of their own file, with the same bytes and time. What
// the name now leads to is never written: a link is no save, so the save
// asks first (and here, with no box to ask in, saves nothing); another name
// of a file with the same bytes is replaced by a new file.
TEST(ProfileFile, SaveNeverWritesThroughANamePutInPlaceAfterLoading) {
    // saved tells whether saveNow is expected to succeed for this kind of replacement.
    struct Case {
        const char* name;
        bool symbolic;
        bool saved;
    };
    const Case cases[] = {
        {"a symbolic link to a file with two names", true, false},
        {"another name of a file", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameDir dir;
        const Bytes input = patterned(3000);
        dir.write("Profile.dat", input);
        loadFresh();
        mkdir(dir.file("elsewhere").c_str(), 0755);
        // The replacement has the same bytes and times as the loaded file, so a check of size,
        // time and content cannot tell it apart.
        dir.write("elsewhere/victim", input);
        const struct stat loaded = statOf(dir.file("Profile.dat"));
        const timespec times[2] = {loaded.st_atim, loaded.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, dir.file("elsewhere/victim").c_str(), times, 0), 0);
        // Profile.dat is removed first; the link or second name then takes its place.
        ASSERT_EQ(unlink(dir.file("Profile.dat").c_str()), 0);
        if (c.symbolic) {
            ASSERT_EQ(link(dir.file("elsewhere/victim").c_str(), dir.file("elsewhere/victim2").c_str()), 0);
            ASSERT_EQ(symlink(dir.file("elsewhere/victim").c_str(), dir.file("Profile.dat").c_str()), 0);
        } else {
            ASSERT_EQ(link(dir.file("elsewhere/victim").c_str(), dir.file("Profile.dat").c_str()), 0);
        }

        writeProfileByte(100, 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(saveNow(), c.saved);
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(dir.read("elsewhere/victim") == input) << "written through";
        struct stat save;
        // lstat, so a symbolic link at the name is seen as itself.
        ASSERT_EQ(lstat(dir.file("Profile.dat").c_str(), &save), 0);
        if (!c.saved) {
            EXPECT_NE(report.find("changed on disk"), std::string::npos) << report;
            // What Overwrite would keep: not the link's target, the save as loaded.
            EXPECT_NE(report.find("Overwrite keeps the file as the editor loaded or last saved it as Profile.dat.bak,\n"
                                  "then saves your changes in place of what is there now, which is not your save."),
                      std::string::npos)
                << report;
            EXPECT_TRUE(S_ISLNK(save.st_mode)) << "nothing replaced without asking";
            // For the link case nothing more is checked, since nothing was written.
            continue;
        }
        EXPECT_TRUE(S_ISREG(save.st_mode));
        EXPECT_EQ(save.st_nlink, 1u) << "a file of its own";
        Bytes expected = input;
        expected[100] = 1;
        EXPECT_TRUE(dir.read("Profile.dat") == expected);
        EXPECT_TRUE(dir.read("Profile.dat.bak") == input) << "the save as loaded is the backup";
    }
}

// Another file takes the save's name while the save is under way (while
// the backup is written): the save, which was to go into the loaded file
// itself (it has a second name), writes nothing into the newcomer.
TEST(ProfileFile, AFileThatTakesTheNameDuringTheSaveIsNotWrittenInto) {
    // The second name, slot1.dat, makes the save go into the loaded file in place, which is the
    // route this case needs.
    TempGameDir dir;
    const Bytes input = patterned(1540);
    dir.write("Profile.dat", input);
    ASSERT_EQ(link(dir.file("Profile.dat").c_str(), dir.file("slot1.dat").c_str()), 0);
    const Bytes victim = patterned(1540, 0x55);
    dir.write("victim", victim);
    loadFresh();
    // Fires on the fsync of the temporary backup, whose name starts with the editor's prefix.
    // rfind(..., 0) == 0 is a prefix test. While that sync runs, Profile.dat is swapped for
    // another name of victim.
    duringFsync = [&](const std::string& name) {
        if (name.rfind(".vellomar-Profile.dat.bak.", 0) != 0) return;
        ASSERT_EQ(unlink(dir.file("Profile.dat").c_str()), 0);
        ASSERT_EQ(link(dir.file("victim").c_str(), dir.file("Profile.dat").c_str()), 0);
    };
    writeProfileByte(100, 1);
    testing::internal::CaptureStderr();
    const bool saved = saveNow();
    const std::string report = testing::internal::GetCapturedStderr();
    // Cleared at once because the hook is global and would fire in later tests.
    duringFsync = nullptr;
    EXPECT_FALSE(saved);
    EXPECT_NE(report.find("another file took its name while the editor was saving"), std::string::npos) << report;
    EXPECT_TRUE(dir.read("victim") == victim) << "written into the newcomer";
    // The loaded file, still reachable as slot1.dat, keeps its bytes.
    EXPECT_TRUE(dir.read("slot1.dat") == input);
}

// A read that fails part-way is never taken for the end of the file: the
// save is reported unreadable, and nothing is saved from what was read.
TEST(ProfileFile, ReadErrorIsReportedNeverTakenForZeros) {
    // Failures start at byte 0, inside the 1540-byte image, or at 100000 in a 131104-byte file,
    // well past the image.
    struct Case {
        const char* name;
        std::size_t size;
        off_t failingFrom;
    };
    const Case cases[] = {
        {"from the first byte", 1540, 0},
        {"inside the save slot", 1540, 1000},
        {"after the slot, in another slot", 131104, 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameDir dir;
        dir.write("Profile.dat", patterned(c.size));
        // Armed for the load only and cleared right after, because the flag is global.
        failingFile = "Profile.dat";
        failingFrom = c.failingFrom;
        loadFresh();
        failingFile.clear();
        EXPECT_EQ(uiState.profileLoaded, 0);
        ASSERT_NE(unreadableProfileReason(), nullptr);
        EXPECT_STREQ(unreadableProfileReason(), "Input/output error");
        // The image stays all zero; nothing read before the failure is kept.
        EXPECT_EQ(imageBytes(), Bytes(ProfileImageSize, 0));
        EXPECT_EQ(dir.otherEntries("Profile.dat", ""), "");
    }
    // Here the file loads cleanly, and the same failures are armed only for the reads made during
    // the save.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("before a save, ") + c.name);
        TempGameDir dir;
        const Bytes input = patterned(c.size);
        dir.write("Profile.dat", input);
        loadFresh();
        writeProfileByte(100, 1);
        failingFile = "Profile.dat";
        failingFrom = c.failingFrom;
        testing::internal::CaptureStderr();
        const bool saved = saveNow();
        const std::string report = testing::internal::GetCapturedStderr();
        failingFile.clear();
        EXPECT_FALSE(saved);
        EXPECT_NE(report.find("Input/output error"), std::string::npos) << report;
        // No backup or temporary file is made when the save stops on the read error.
        EXPECT_TRUE(dir.read("Profile.dat") == input);
        EXPECT_EQ(dir.otherEntries("Profile.dat", ""), "");
    }
}

// The game saves in the very last instant, after the editor's last look and
// before its new file takes the name: that save becomes the backup, and the
// player is told.
TEST(ProfileFile, GameSaveInTheLastInstantBecomesTheBackup) {
    // Each case also runs as the run's first save and as a later one.
    struct Case {
        const char* name;
        bool namesSwap;    // the file system swaps two names at once
        bool gameRenames;  // the game writes a new file and renames it, instead of rewriting
    };
    const Case cases[] = {
        {"the game rewrites its file", true, false},
        {"the game rewrites its file, names cannot be swapped", false, false},
        {"the game renames a new file over it", true, true},
    };
    for (const Case& c : cases) {
        for (bool firstSave : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (firstSave ? ", first save" : ", a later save"));
            TempGameDir dir;
            dir.write("Profile.dat", patterned(3000));
            loadFresh();
            if (!firstSave) {
                writeProfileByte(100, 1);
                ASSERT_TRUE(saveNow());
            }
            Bytes gameSave = dir.read("Profile.dat");
            gameSave[8] ^= 0xFF;
            gameSave[2500] ^= 0xFF;
            bool gameSaved = false;
            // Fires once, on the first rename whose target is Profile.dat. That is the save's own
            // final rename; the backup's rename targets Profile.dat.bak and is skipped.
            beforeRename = [&](const std::string& to) {
                if (gameSaved || to != "Profile.dat") return;
                // Set before the game's own rename, so that if the hook is reached again it
                // returns at once.
                gameSaved = true;
                if (c.gameRenames) {
                    dir.write("game.tmp", gameSave);
                    ASSERT_EQ(std::rename(dir.file("game.tmp").c_str(), dir.file("Profile.dat").c_str()), 0);
                } else {
                    dir.write("Profile.dat", gameSave);
                }
            };
            // Without name swaps the save must still keep the game's file as the backup.
            nameSwapRefused = !c.namesSwap;
            writeProfileByte(100, 2);
            testing::internal::CaptureStderr();
            const bool saved = saveNow();
            const std::string report = testing::internal::GetCapturedStderr();
            // Both globals are reset before any assertion can end the case.
            beforeRename = nullptr;
            nameSwapRefused = false;
            ASSERT_TRUE(gameSaved);
            ASSERT_TRUE(saved);
            EXPECT_EQ(dir.read("Profile.dat")[100], 2);
            EXPECT_TRUE(dir.read("Profile.dat.bak") == gameSave) << "the game's last save is the backup";
            EXPECT_NE(report.find("Game Save Kept"), std::string::npos) << report;
            EXPECT_EQ(dir.otherEntries("Profile.dat", "Profile.dat.bak"), "");

            // After the game's save became the backup, a further save must be silent.
            writeProfileByte(100, 3);
            testing::internal::CaptureStderr();
            EXPECT_TRUE(saveNow()) << "the next save has nothing to ask";
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        }
    }
}

// A save of gigabytes with holes (the game's settings, far apart) keeps its
// holes in the save and in the backup, instead of filling the disk.
TEST(ProfileFile, HolesOfASparseSaveStayHoles) {
    // The file is 256 MiB, with data only near its start, at 100 MiB and in its last 4096 bytes.
    constexpr off_t Size = 256 << 20;
    constexpr off_t Island = 100 << 20;
    TempGameDir dir;
    // Writing 1540 + 4096 bytes and then writing far past them leaves holes between the islands.
    dir.write("Profile.dat", patterned(1540 + 4096));
    {
        const int fd = open(dir.file("Profile.dat").c_str(), O_WRONLY);
        const Bytes island = patterned(4096, 0x44);
        ASSERT_EQ(pwrite(fd, island.data(), island.size(), Island), 4096);
        ASSERT_EQ(pwrite(fd, island.data(), island.size(), Size - 4096), 4096);
        close(fd);
    }
    // st_blocks counts 512-byte units.
    const auto allocated = [&](const char* name) { return static_cast<off_t>(statOf(dir.file(name)).st_blocks) * 512; };
    // If the planted file already takes more than 1 MiB, the file system filled the holes, so the
    // case cannot apply.
    if (allocated("Profile.dat") > (1 << 20)) GTEST_SKIP() << "this file system keeps no holes";
    // The renamed route runs first. The second pass adds a hard link so the save goes in place.
    for (Route route : {Renamed, InPlace}) {
        SCOPED_TRACE(route == InPlace ? "in place" : "renamed");
        if (route == InPlace) {
            ASSERT_EQ(link(dir.file("Profile.dat").c_str(), dir.file("slot1.dat").c_str()), 0);
        }
        loadFresh();
        // A different value each pass keeps the reloaded byte an edit.
        writeProfileByte(100, route == InPlace ? 2 : 1);
        ASSERT_TRUE(saveNow());
        for (const char* name : {"Profile.dat", "Profile.dat.bak"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(statOf(dir.file(name)).st_size, Size);
            // Under 4 MiB for a 256 MiB file shows the holes stayed holes.
            EXPECT_LT(allocated(name), 4 << 20) << "the holes were filled";
            const int fd = open(dir.file(name).c_str(), O_RDONLY);
            unsigned char islandByte = 0, holeByte = 1, lastByte = 0;
            ASSERT_EQ(::pread(fd, &islandByte, 1, Island + 10), 1);
            // holeByte starts at 1, so reading 0 proves the hole reads as zeros.
            ASSERT_EQ(::pread(fd, &holeByte, 1, Island / 2), 1);
            ASSERT_EQ(::pread(fd, &lastByte, 1, Size - 1), 1);
            close(fd);
            EXPECT_EQ(islandByte, 0x44);
            EXPECT_EQ(holeByte, 0);
            EXPECT_EQ(lastByte, 0x44);
        }
        if (route == Renamed) {
            // The game writes its zeros out where the holes were: the same
            // bytes, so the next save has nothing to ask.
            const struct stat before = statOf(dir.file("Profile.dat"));
            const int fd = open(dir.file("Profile.dat").c_str(), O_WRONLY);
            const Bytes zeros(1 << 20, 0);
            // Writes 1 MiB of real zeros at 50 MiB and restores the times. Size, time and bytes
            // are then unchanged, and only the allocation differs.
            ASSERT_EQ(pwrite(fd, zeros.data(), zeros.size(), Island / 2), static_cast<ssize_t>(zeros.size()));
            const timespec times[2] = {before.st_atim, before.st_mtim};
            futimens(fd, times);
            close(fd);
            writeProfileByte(100, 3);
            testing::internal::CaptureStderr();
            EXPECT_TRUE(saveNow());
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a hole and its zeros read alike";
        }
    }
}

// Checks that a missing or unusable save leaves the image zeroed and creates nothing in the
// folder.
TEST(ProfileFile, MissingOrUnreadableSaveLeavesZeroImageAndWritesNothing) {
    struct Case {
        const char* name;
        std::function<void(const TempGameDir&)> setUp;
        const char* reason;  // null: the save is simply not there
    };
    const Case cases[] = {
        {"missing", [](const TempGameDir&) {}, nullptr},
        {"a dangling link",
         [](const TempGameDir& dir) { ASSERT_EQ(symlink("nowhere.dat", dir.file("Profile.dat").c_str()), 0); },
         nullptr},
        {"a directory", [](const TempGameDir& dir) { mkdir(dir.file("Profile.dat").c_str(), 0755); },
         "it is not a regular file"},
    };  // a save its player cannot read: profile_as_player_test.cpp
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameDir dir;
        c.setUp(dir);
        // A non-zero byte beforehand shows that the load clears the image.
        ProfileImage[5] = 9;
        loadFresh();
        EXPECT_EQ(uiState.profileLoaded, 0);
        EXPECT_EQ(imageBytes(), Bytes(ProfileImageSize, 0));
        if (c.reason) {
            ASSERT_NE(unreadableProfileReason(), nullptr);
            EXPECT_STREQ(unreadableProfileReason(), c.reason);
            // The path shown with the reason is the one where the save was looked for.
            EXPECT_EQ(std::string(profilePath()), dir.file("Profile.dat")) << "the message names where it is";
        } else {
            EXPECT_EQ(unreadableProfileReason(), nullptr);
        }
        EXPECT_EQ(dir.otherEntries("Profile.dat", ""), "");
    }
}

// Run as root in another account's folder, a save's name that account made a
// link leads nowhere: the file behind it is neither read nor written. The
// same link made by the player is the player's own, and followed.
TEST(ProfileFile, AnotherAccountsLinkAtTheSavesNameIsNotFollowed) {
    // Only root can give a link to another account.
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a link to another account";
    for (const bool theirs : {true, false}) {
        SCOPED_TRACE(theirs ? "a link another account owns" : "the player's own link");
        TempGameDir dir;
        const Bytes victim = patterned(2000, 0x21);
        ASSERT_EQ(mkdir(dir.file("elsewhere").c_str(), 0755), 0);
        dir.write("elsewhere/victim", victim);
        ASSERT_EQ(symlink(dir.file("elsewhere/victim").c_str(), dir.file("Profile.dat").c_str()), 0);
        if (theirs) {
            // lchown changes the owner of the link itself, not of the file it leads to.
            ASSERT_EQ(lchown(dir.file("Profile.dat").c_str(), 65534, 65534), 0);
        }
        loadFresh();
        if (theirs) {
            EXPECT_EQ(uiState.profileLoaded, 0);
            EXPECT_EQ(imageBytes(), Bytes(ProfileImageSize, 0));
            ASSERT_NE(unreadableProfileReason(), nullptr);
            EXPECT_STREQ(unreadableProfileReason(), "it is a link that another account owns");
            EXPECT_EQ(std::string(profilePath()), dir.file("Profile.dat")) << "the message names the link";
        } else {
            EXPECT_EQ(uiState.profileLoaded, 1);
            // The player's own link is followed, so the image holds the first bytes of victim.
            EXPECT_EQ(imageBytes(), Bytes(victim.begin(), victim.begin() + ProfileImageSize));
        }
        EXPECT_TRUE(dir.read("elsewhere/victim") == victim);
    }
}

TEST(ProfileFile, FindsTheSaveWhateverItsLetterCase) {
    TempGameDir dir;
    const Bytes input = patterned(1540);
    dir.write("PROFILE.DAT", input);
    loadFresh();
    ASSERT_EQ(uiState.profileLoaded, 1);
    writeProfileByte(56, 2);
    ASSERT_TRUE(saveNow());
    // The save must not create a second file under the usual spelling.
    EXPECT_FALSE(dir.exists("Profile.dat")) << "the save goes back to the file that was found";
    EXPECT_EQ(dir.read("PROFILE.DAT")[56], 2);
}

TEST(ProfileFile, SaveThroughSymbolicLinkWritesTargetAndKeepsLink) {
    TempGameDir dir;
    mkdir(dir.file("saves").c_str(), 0755);
    dir.write("saves/slot1.dat", patterned(1540));
    // A relative link. The save goes to its target, and the backup is made beside the target as
    // saves/slot1.dat.bak.
    ASSERT_EQ(symlink("saves/slot1.dat", dir.file("Profile.dat").c_str()), 0);
    loadFresh();
    writeProfileByte(216, 7);
    ASSERT_TRUE(saveNow());
    struct stat info;
    ASSERT_EQ(lstat(dir.file("Profile.dat").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(dir.read("saves/slot1.dat")[216], 7);
    EXPECT_EQ(dir.read("saves/slot1.dat.bak"), patterned(1540));
}

TEST(ProfileFile, SaveAndBackupKeepTheSavesOwnerAndPermissionBits) {
    TempGameDir dir;
    dir.write("Profile.dat", patterned(1540));
    // 0600 gives a mode that differs from a usual default, so that copying it can be seen.
    chmod(dir.file("Profile.dat").c_str(), 0600);
    // Run as root (sudo), the save and its backup stay the player's.
    const bool asRoot = geteuid() == 0;
    if (asRoot) {
        // Only root can chown; then both files must keep that owner and group.
        ASSERT_EQ(chown(dir.file("Profile.dat").c_str(), 65534, 65534), 0);
    }
    loadFresh();
    writeProfileByte(64, 3);
    ASSERT_TRUE(saveNow());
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
    // The read-only mode must make the save refuse, leave the file and its mode alone, and create
    // nothing.
    chmod(dir.file("Profile.dat").c_str(), 0444);
    loadFresh();
    writeProfileByte(56, 9);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(saveNow());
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
    // Lowers only the soft limit and keeps the hard one.
    explicit FileSizeLimit(rlim_t bytes) {
        // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of ending the
        // process.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit and then the old handler.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_;
    void (*previousHandler_)(int);
};

// Each case runs on both routes, with or without a backup already written, and the editor must
// leave the save as it was.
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
            // A save with no edit, only so that the backup exists before the failing save.
            ASSERT_TRUE(saveNow());
        }
        const Bytes before = dir.read("Profile.dat");
        writeProfileByte(100, 3);

        testing::internal::CaptureStderr();
        bool saved;
        {
            // 1000 bytes is below the 1540-byte save, so any write of a whole save or backup stops
            // part way.
            FileSizeLimit limit(1000);
            saved = saveNow();
        }
        const std::string report = testing::internal::GetCapturedStderr();

        EXPECT_FALSE(saved);
        EXPECT_NE(report.find("could not be saved"), std::string::npos) << report;
        // "large" comes from the system's text for EFBIG.
        EXPECT_NE(report.find("large"), std::string::npos) << "the system's reason is given: " << report;
        EXPECT_EQ(dir.read("Profile.dat"), before);
        if (c.route == InPlace) {
            EXPECT_EQ(dir.read("slot1.dat"), before) << "what was overwritten is put back";
            EXPECT_EQ(dir.otherEntries("Profile.dat", "Profile.dat.bak"), "slot1.dat ");
        } else {
            EXPECT_EQ(dir.otherEntries("Profile.dat", "Profile.dat.bak"), "") << "no temporary file is left";
        }
        // The failed save must not mark the edit as saved.
        EXPECT_TRUE(profileHasUnsavedEdits()) << "the edit is still to be saved";
    }
}

// The game saving meanwhile: `change` rewrites the file; each row would be
// missed by a check of the size and time alone, or of the first bytes alone.
TEST(ProfileFile, SaveChangedOnDiskIsRefusedWhenNoBoxCanAsk) {
    // changedByte is flipped after a first save; timeKept restores that save's times.
    struct Case {
        const char* name;
        std::size_t size;
        std::size_t changedByte;
        bool timeKept;
    };
    // The last row flips byte 127008, far past the 1540-byte image, with size and time unchanged.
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
        // This first save sets what the editor remembers of the file.
        ASSERT_TRUE(saveNow());
        const std::string path = dir.file("Profile.dat");
        const struct stat saved = statOf(path);
        Bytes newer = dir.read("Profile.dat");
        newer[c.changedByte] ^= 0xFF;
        dir.write("Profile.dat", newer);
        if (c.timeKept) {
            const timespec times[2] = {saved.st_atim, saved.st_mtim};
            ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
        // Taken now, to check that the refused save leaves the backup alone.
        const Bytes backup = dir.read("Profile.dat.bak");

        writeProfileByte(100, 4);
        testing::internal::CaptureStderr();
        const bool savedAgain = saveNow();  // no display here, so no box can ask
        const std::string report = testing::internal::GetCapturedStderr();

        EXPECT_FALSE(savedAgain);
        EXPECT_NE(report.find("changed on disk"), std::string::npos) << report;
        EXPECT_NE(report.find("not saved"), std::string::npos) << report;
        EXPECT_NE(report.find("Overwrite keeps the file as it is now as Profile.dat.bak,\n"
                              "then saves your changes over it."),
                  std::string::npos)
            << report;
        EXPECT_TRUE(dir.read("Profile.dat") == newer) << "the newer save stays";
        EXPECT_TRUE(dir.read("Profile.dat.bak") == backup);
        EXPECT_EQ(ProfileImage[100], 4) << "the edits stay in the editor";
    }
}

TEST(ProfileFile, SaveOfAnUnchangedFileAsksNothing) {
    TempGameDir dir;
    dir.write("Profile.dat", patterned(2000));
    loadFresh();
    // Three saves in a row, each after an edit, none of which may print anything.
    for (int value : {1, 2, 3}) {
        writeProfileByte(100, value);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(saveNow()) << "save " << value;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "save " << value;
    }
}

TEST(ProfileFile, NewContentIsSyncedBeforeItIsRenamedIntoPlace) {
    TempGameDir dir;
    dir.write("Profile.dat", patterned(1540));
    loadFresh();
    writeProfileByte(100, 1);
    std::vector<std::string> calls;
    // Calls are recorded only for the length of this one save.
    fileCalls = &calls;
    const bool saved = saveNow();
    fileCalls = nullptr;
    ASSERT_TRUE(saved);

    // Each renamed file was synced, under its temporary name, before the
    // rename: the backup first, then the save.
    std::vector<std::string> renames;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].rfind("rename ", 0) != 0) continue;
        renames.push_back(calls[i]);
        // The temporary name lies between "rename " (7 characters) and the next space.
        const std::string temporary = calls[i].substr(7, calls[i].find(' ', 7) - 7);
        // Looks for an fsync of that same temporary name among the calls made before the rename.
        EXPECT_NE(std::find(calls.begin(), calls.begin() + static_cast<long>(i), "fsync " + temporary),
                  calls.begin() + static_cast<long>(i))
            << temporary << " was renamed without being synced first";
    }
    // Exactly two renames, and the backup's comes first.
    ASSERT_EQ(renames.size(), 2u);
    EXPECT_NE(renames[0].find(" Profile.dat.bak"), std::string::npos) << renames[0];
    EXPECT_NE(renames[1].find(" Profile.dat"), std::string::npos) << renames[1];
    EXPECT_EQ(renames[1].find(".bak"), std::string::npos) << renames[1];
}

// The game saves while the editor writes: its newer save must end up in
// Profile.dat or in Profile.dat.bak, never in neither.
TEST(ProfileFile, GameSaveWhileSavingBecomesTheBackup) {
    // Covers the run's first save and a later one.
    for (bool firstSave : {true, false}) {
        SCOPED_TRACE(firstSave ? "first save of the run" : "a later save");
        TempGameDir dir;
        dir.write("Profile.dat", patterned(3000));
        loadFresh();
        if (!firstSave) {
            writeProfileByte(100, 1);
            ASSERT_TRUE(saveNow());
        }
        Bytes gameSave = dir.read("Profile.dat");
        gameSave[8] ^= 0xFF;     // the slot's counter
        gameSave[2500] ^= 0xFF;  // and a byte of another slot
        bool gameSaved = false;
        duringFsync = [&](const std::string& name) {
            // While the editor syncs its new Profile.dat, before the rename.
            if (gameSaved || name.rfind(".vellomar-Profile.dat.", 0) != 0 || name.find(".bak.") != std::string::npos)
                return;
            gameSaved = true;
            // Rewrites Profile.dat in its place, before the editor's rename replaces it.
            dir.write("Profile.dat", gameSave);
        };
        writeProfileByte(100, 2);
        const bool saved = saveNow();
        duringFsync = nullptr;
        ASSERT_TRUE(gameSaved);
        ASSERT_TRUE(saved);
        EXPECT_EQ(dir.read("Profile.dat")[100], 2);
        EXPECT_TRUE(dir.read("Profile.dat.bak") == gameSave) << "the game's save is the backup";
        EXPECT_EQ(dir.otherEntries("Profile.dat", "Profile.dat.bak"), "");
    }
}

// The unsaved state follows the bytes: writing back the value the file holds clears it.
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
    ASSERT_TRUE(saveNow());
    EXPECT_FALSE(profileHasUnsavedEdits()) << "after the save";
}

// 300 is 1 * 256 + 44, so byte 72 gets 44 and byte 73 gets 1. 32768 gives 0 and 128. 65536 + 5
// keeps only 5. 259 as a byte keeps 3. Bytes next to the written ones keep 0xEE.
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
