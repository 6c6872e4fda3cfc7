// The game's files found in any letter case, among names that share their
// start: a backup, an older copy, a longer folder name.
#include "profile/file_lookup.h"
#include "app/saving.h"
#include "app/startup.h"
#include "editors/ui_state.h"
#include "profile/profile_image.h"
#include "tools/temp_game_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace {

using fixtures::Bytes;

std::string found(const char* relativePath) {
    char path[4096];
    if (!findCaseInsensitive(relativePath, path, sizeof path)) return "(none: " + std::string(path) + ")";
    return path;
}

// Names that start like the wanted one in another case, made before and
// after it, so that whatever order the folder lists them in, most come
// first.
void makeLookalikes(const TempGameDir& dir) {
    for (const char* name : {"profile.dat.bak", "PROFILE.DAT~", "Profile.dat.old", "profile.da", "PROFILE.DATA"})
        dir.write(name, Bytes(10, 1));
    mkdir(dir.file("DATA.old").c_str(), 0755);
    mkdir(dir.file("dat").c_str(), 0755);
    for (const char* name : {"data/ArmsItem.tsc.bak", "data/armsitem.ts", "data/ARMSITEM.TSCX", "DATA.old/armsitem.tsc",
                             "dat/armsitem.tsc"})
        dir.write(name, Bytes(10, 2));
}

TEST(FileLookup, TheNameInAnotherCaseIsFoundNotALongerOneSharingItsStart) {
    TempGameDir dir;
    makeLookalikes(dir);
    dir.write("PROFILE.DAT", Bytes(1540, 7));
    dir.write("data/ArmsItem.TSC", Bytes(10, 3));
    for (const char* name : {"Profile.dat.orig", "pRoFiLe.DaT.2"}) dir.write(name, Bytes(10, 4));

    EXPECT_EQ(found("Profile.dat"), "PROFILE.DAT");
    EXPECT_EQ(found("data/armsitem.tsc"), "data/ArmsItem.TSC");
    EXPECT_EQ(found("Data/ArmsItem.tsc"), "data/ArmsItem.TSC");
    EXPECT_EQ(found("profile.dat.bak"), "profile.dat.bak") << "an exact name is taken as it is";
    EXPECT_EQ(found("Profile.da"), "profile.da");
}

TEST(FileLookup, NothingIsFoundWhenOnlyLongerOrShorterNamesExist) {
    TempGameDir dir;
    makeLookalikes(dir);
    EXPECT_EQ(found("Profile.dat"), "(none: Profile.dat)");
    EXPECT_EQ(found("data/armsitem.tsc"), "(none: data/armsitem.tsc)");
}

// The editor loads the one file whose name matches, and saves back into it.
TEST(FileLookup, TheEditorLoadsAndSavesTheMatchingFile) {
    TempGameDir dir;
    makeLookalikes(dir);
    Bytes save(1540);
    for (std::size_t i = 0; i < save.size(); ++i) save[i] = static_cast<unsigned char>(i * 5 + 1);
    dir.write("PROFILE.DAT", save);
    uiState = UiState{};
    loadEverything();
    ASSERT_EQ(uiState.profileLoaded, 1);
    EXPECT_EQ(std::string(profilePath()), dir.file("PROFILE.DAT"));
    EXPECT_TRUE(Bytes(ProfileImage, ProfileImage + ProfileImageSize) == save);
    writeProfileByte(216, 9);
    ASSERT_TRUE(saveNow());
    save[216] = 9;
    EXPECT_TRUE(dir.read("PROFILE.DAT") == save);
    for (const char* name : {"profile.dat.bak", "PROFILE.DAT~", "Profile.dat.old", "profile.da", "PROFILE.DATA"})
        EXPECT_TRUE(dir.read(name) == Bytes(10, 1)) << name << " is left alone";
}

}  // namespace
