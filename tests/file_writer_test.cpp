// Saves whose kernel copy of the file's tail fails or copies nothing, and
// saves of a file whose group is not its owner's: the whole file and its
// backup are compared with what they must hold.
#include "app/saving.h"
#include "editors/ui_state.h"
#include "profile/profile_image.h"
#include "tools/temp_game_dir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

// How copy_file_range answers: as the kernel does, failing with `error`,
// or copying at most `piece` bytes in its first call and nothing after.
struct KernelCopy {
    bool real = true;
    int error = 0;
    long piece = 0;
    int calls = 0;
};
KernelCopy kernelCopy;

}  // namespace

extern "C" ssize_t copy_file_range(int inFd, loff_t* inOffset, int outFd, loff_t* outOffset, size_t length,
                                   unsigned int flags) {
    using Call = ssize_t (*)(int, loff_t*, int, loff_t*, size_t, unsigned int);
    static const auto real = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "copy_file_range"));
    ++kernelCopy.calls;
    if (kernelCopy.real) return real(inFd, inOffset, outFd, outOffset, length, flags);
    if (kernelCopy.error != 0) {
        errno = kernelCopy.error;
        return -1;
    }
    if (kernelCopy.calls > 1 || kernelCopy.piece == 0) return 0;
    return real(inFd, inOffset, outFd, outOffset, std::min<size_t>(length, kernelCopy.piece), flags);
}

namespace {

using fixtures::Bytes;

Bytes patterned(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 13 + i / 251);
    return bytes;
}

struct stat statOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info;
}

void loadFrom(const TempGameDir&) {
    uiState = UiState{};
    loadProfile();
}

struct RestoreKernelCopy {
    ~RestoreKernelCopy() { kernelCopy = KernelCopy{}; }
};

// A save of a file longer than the image copies everything after the image
// from the old file, and the backup copies the old file whole: through the
// kernel, or through a buffer where the kernel cannot or copies nothing.
TEST(FileWriter, TheTailAndTheBackupAreWholeWhateverTheKernelCopyAnswers) {
    struct Case {
        const char* name;
        KernelCopy copy;
    };
    const Case cases[] = {
        {"the kernel copies", {true, 0, 0, 0}},
        {"another file system (EXDEV)", {false, EXDEV, 0, 0}},
        {"not for these files (EINVAL)", {false, EINVAL, 0, 0}},
        {"no such call (ENOSYS)", {false, ENOSYS, 0, 0}},
        {"not supported (EOPNOTSUPP)", {false, EOPNOTSUPP, 0, 0}},
        {"nothing copied", {false, 0, 0, 0}},
        {"a piece, then nothing", {false, 0, 5000, 0}},
    };
    RestoreKernelCopy restore;
    for (const Case& c : cases) {
        for (std::size_t size : {std::size_t{1541}, std::size_t{131104}}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(size) + " bytes");
            TempGameDir dir;
            const Bytes original = patterned(size);
            dir.write("Profile.dat", original);
            loadFrom(dir);
            writeProfileByte(32, 0x5A);
            writeProfileByte(1539, 0xA5);
            kernelCopy = c.copy;
            ASSERT_TRUE(saveNow());
            kernelCopy = KernelCopy{};

            Bytes expected = original;
            expected[32] = 0x5A;
            expected[1539] = 0xA5;
            EXPECT_TRUE(dir.read("Profile.dat") == expected) << "the saved file is the image and the old tail";
            EXPECT_TRUE(dir.read("Profile.dat.bak") == original) << "the backup is the old file whole";
            EXPECT_EQ(dir.otherEntries("Profile.dat", "Profile.dat.bak"), "");
        }
    }
}

// Any other failure of the copy fails the save, which leaves the file as it
// was and says why.
TEST(FileWriter, ACopyThatFailsOtherwiseFailsTheSaveAndKeepsTheFile) {
    RestoreKernelCopy restore;
    TempGameDir dir;
    const Bytes original = patterned(4000);
    dir.write("Profile.dat", original);
    loadFrom(dir);
    writeProfileByte(32, 0x5A);
    kernelCopy = KernelCopy{false, EIO, 0, 0};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(saveNow());
    const std::string report = testing::internal::GetCapturedStderr();
    kernelCopy = KernelCopy{};
    EXPECT_TRUE(dir.read("Profile.dat") == original);
    EXPECT_NE(report.find("Save Failed: Your changes could not be saved to\n" + dir.file("Profile.dat") +
                          "\nInput/output error.\nThe file was left as it was. Free some space or fix its "
                          "permissions,\nthen save again.\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(dir.otherEntries("Profile.dat", "Profile.dat.bak"), "");
}

// Root saving a player's file hands it back with its owner and its group,
// also where the group is not the owner's own.
TEST(FileWriter, RootKeepsTheSavesOwnerAndGroupApart) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another owner and group";
    TempGameDir dir;
    dir.write("Profile.dat", patterned(3000));
    ASSERT_EQ(chown(dir.file("Profile.dat").c_str(), 65534, 100), 0);
    ASSERT_EQ(chmod(dir.file("Profile.dat").c_str(), 0640), 0);
    loadFrom(dir);
    writeProfileByte(64, 3);
    ASSERT_TRUE(saveNow());
    for (const char* name : {"Profile.dat", "Profile.dat.bak"}) {
        SCOPED_TRACE(name);
        const struct stat info = statOf(dir.file(name));
        EXPECT_EQ(info.st_uid, 65534u);
        EXPECT_EQ(info.st_gid, 100u);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
    }
}

}  // namespace
