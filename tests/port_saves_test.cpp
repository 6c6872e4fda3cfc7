/*
 * Tests how saves left by other ports are found: which file names each port uses, the order of the
 * places searched, the health and date shown for each, and which entries are skipped. Alongside it
 * tests the last-save memory kept per game folder under XDG_STATE_HOME, the chooser's highlight,
 * the --list-saves option and which save the start opens. writeSave builds saves with health
 * fields at fixed byte offsets, and found() runs a fresh find() on the shared portSaves list and
 * flattens it into one comparable string. Root-only cases check that links and files owned by
 * another account are ignored.
 */
#include "profile/port_saves.h"
#include "app/command_line.h"
#include "app/exit_status.h"
#include "app/last_game_folder.h"
#include "app/port_save_start.h"
#include "editors/save_chooser.h"
#include "profile/profile_image.h"

#include "tests/support/environment_variable.h"
#include "tools/temp_game_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A save whose health reads `current` of `maximum`, `size` bytes long.
void writeSave(const std::string& path, int current, int maximum, int size = 1540, time_t savedAt = 0) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Zero-filled; 1540 bytes is the default size, and WhenSavedAndHealth shows smaller sizes
    // reported as short or damaged.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size), 0);
    // Sizes of 33 or less leave no room for the health fields, as with the 20-byte and 0-byte
    // saves below.
    if (size > 33) {
        // Maximum health goes at bytes 28–29 and current health at 32–33, each a little-endian
        // 16-bit value: 1000 becomes 0xE8, 0x03.
        bytes[28] = static_cast<unsigned char>(maximum & 0xFF);
        bytes[29] = static_cast<unsigned char>(maximum >> 8);
        bytes[32] = static_cast<unsigned char>(current & 0xFF);
        bytes[33] = static_cast<unsigned char>(current >> 8);
    }
    fixtures::writeFile(path, bytes);
    // A savedAt of 0 keeps the time of writing; otherwise both access and modification times are
    // set to savedAt, in seconds since the epoch.
    if (savedAt) {
        const utimbuf times{savedAt, savedAt};
        utime(path.c_str(), &times);
    }
}

// The list as "path|place|health" lines, paths from `root` on.
std::string found(const std::string& root) {
    // find() rebuilds the shared list, so each call sees the files as they are now.
    portSaves.find();
    std::string text;
    for (int i = 0; i < portSaves.count; ++i) {
        std::string path = portSaves.saves[i].path;
        // Paths under root are shown as "~" plus the rest, so expectations do not depend on the
        // temporary folder's name.
        if (path.compare(0, root.size(), root) == 0) path = "~" + path.substr(root.size());
        text += path + "|" + portSaves.saves[i].place + "|" + portSaves.saves[i].health + "\n";
    }
    return text;
}

TEST(PortSaves, NamesOfEachPortsSaves) {
    struct Case {
        const char* name;
        bool doukutsu, nxEngine;
    };
    // The first kind takes Profile.dat, ProfileN.dat and ModN_ProfileN.dat, digits required after
    // Mod; the second takes lowercase profile.dat, profileN.dat and any non-empty prefix joined by
    // '_'. Case matters, and any suffix such as .bak or ~ disqualifies a name.
    const Case cases[] = {
        {"Profile.dat", true, false},        {"Profile2.dat", true, false},       {"Profile12.dat", true, false},
        {"Mod1_Profile1.dat", true, false},  {"Mod23_Profile4.dat", true, false}, {"Mod_Profile1.dat", false, false},
        {"ModA_Profile1.dat", false, false}, {"profile.dat", false, true},        {"profile2.dat", false, true},
        {"cs_profile.dat", false, true},     {"my mod_profile.dat", false, true}, {"_profile.dat", false, false},
        {"Profile.dat.bak", false, false},   {"profile.dat.bak", false, false},   {"ProfileX.dat", false, false},
        {"Profile2.dat~", false, false},     {"PROFILE.DAT", false, false},       {"Profile", false, false},
        {"settings.json", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isDoukutsuSaveName(c.name), c.doukutsu);
        EXPECT_EQ(isNxEngineSaveName(c.name), c.nxEngine);
    }
}

// Every place, in its order: the portable copy's user/ in the game folder,
// doukutsu-rs and NXEngine-evo in the data home, then each Flatpak app.
TEST(PortSaves, EveryPlaceInItsOrder) {
    TempGameDir home;  // also the game folder: the working folder
    const EnvironmentVariable homeVariable("HOME", home.path().c_str());
    const EnvironmentVariable dataVariable("XDG_DATA_HOME", (home.path() + "/data").c_str());
    const std::string h = home.path();
    writeSave(h + "/data/doukutsu-rs/Profile2.dat", 5, 9);
    writeSave(h + "/data/doukutsu-rs/Profile.dat", 3, 3);
    writeSave(h + "/data/doukutsu-rs/Mod1_Profile1.dat", 10, 12);
    writeSave(h + "/data/doukutsu-rs/settings.json", 0, 0, 40);
    writeSave(h + "/data/doukutsu-rs/Profile.dat.bak", 1, 1);
    writeSave(h + "/data/nxengine/profile.dat", 7, 8);
    writeSave(h + "/data/nxengine/cs_profile.dat", 2, 4);
    writeSave(h + "/data/nxengine/Profile.dat", 1, 1);  // not an NXEngine-evo name
    // The portable save in the game folder's user/ is listed first.
    writeSave(h + "/user/Profile.dat", 50, 55);
    writeSave(h + "/.var/app/org.example.Nxe/data/nxengine/profile2.dat", 6, 6);
    writeSave(h + "/.var/app/io.example.Drs/data/doukutsu-rs/Profile.dat", 20, 30);
    writeSave(h + "/.local/share/doukutsu-rs/Profile.dat", 1, 2);  // not the data home: XDG_DATA_HOME is set
    // Within each place the names come in byte order, so Mod1_Profile1.dat precedes Profile.dat
    // and '.' sorts before '2'; settings.json and the .bak copy are left out. The apps under
    // .var/app follow, in the order of their names.
    EXPECT_EQ(
        found(h),
        "~/user/Profile.dat|doukutsu-rs (portable)|health 50 of 55\n"
        "~/data/doukutsu-rs/Mod1_Profile1.dat|doukutsu-rs|health 10 of 12\n"
        "~/data/doukutsu-rs/Profile.dat|doukutsu-rs|health 3 of 3\n"
        "~/data/doukutsu-rs/Profile2.dat|doukutsu-rs|health 5 of 9\n"
        "~/data/nxengine/cs_profile.dat|NXEngine-evo|health 2 of 4\n"
        "~/data/nxengine/profile.dat|NXEngine-evo|health 7 of 8\n"
        "~/.var/app/io.example.Drs/data/doukutsu-rs/Profile.dat|doukutsu-rs, Flatpak io.example.Drs|health 20 of 30\n"
        "~/.var/app/org.example.Nxe/data/nxengine/profile2.dat|NXEngine-evo, Flatpak org.example.Nxe|health 6 of 6\n");
}

TEST(PortSaves, DataHomeIsLocalShareUnlessSetAbsolute) {
    TempGameDir home;
    const EnvironmentVariable homeVariable("HOME", home.path().c_str());
    writeSave(home.path() + "/.local/share/nxengine/profile.dat", 3, 3);
    writeSave(home.path() + "/relative/nxengine/profile2.dat", 3, 3);
    // Unset, empty and relative values all fall back to ~/.local/share, so the profile2.dat under
    // "relative" is never found.
    for (const char* dataHome : {static_cast<const char*>(nullptr), "", "relative"}) {
        SCOPED_TRACE(dataHome ? dataHome : "(unset)");
        const EnvironmentVariable dataVariable("XDG_DATA_HOME", dataHome);
        EXPECT_EQ(found(home.path()), "~/.local/share/nxengine/profile.dat|NXEngine-evo|health 3 of 3\n");
    }
    const EnvironmentVariable noHome("HOME", nullptr);
    const EnvironmentVariable dataVariable("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(found(home.path()), "") << "no home, no data home";
}

// When a save was written, and a health that tells a whole save from a
// damaged one.
TEST(PortSaves, WhenSavedAndHealth) {
    TempGameDir home;
    const EnvironmentVariable homeVariable("HOME", home.path().c_str());
    const EnvironmentVariable dataVariable("XDG_DATA_HOME", nullptr);
    // UTC for this test only: the zone the C library read is read again after.
    struct UtcZone {
        EnvironmentVariable zone{"TZ", "UTC"};
        UtcZone() { tzset(); }
        ~UtcZone() { tzset(); }
    };
    // Held for the whole test, so formatSavedAt renders the stored time in UTC whatever the
    // machine's zone.
    const UtcZone utc;
    const std::string folder = home.path() + "/.local/share/doukutsu-rs/";
    writeSave(folder + "Profile.dat", 300, 1000, 1540, 1767323040);  // 2026-01-02 03:04 UTC
    // 20 bytes cannot hold the fields at bytes 28–33, so that save reads as damaged; 1000 bytes
    // holds them but is below 1540 and is flagged short.
    writeSave(folder + "Profile2.dat", 3, 3, 20);
    writeSave(folder + "Profile3.dat", 4, 6, 1000);
    writeSave(folder + "Profile4.dat", 0, 0, 0);
    EXPECT_EQ(found(home.path()),
              "~/.local/share/doukutsu-rs/Profile.dat|doukutsu-rs|health 300 of 1000\n"
              "~/.local/share/doukutsu-rs/Profile2.dat|doukutsu-rs|damaged: only 20 bytes\n"
              "~/.local/share/doukutsu-rs/Profile3.dat|doukutsu-rs|health 4 of 6, short: 1000 bytes\n"
              "~/.local/share/doukutsu-rs/Profile4.dat|doukutsu-rs|damaged: only 0 bytes\n");
    // saves[0] is Profile.dat, the only save given a time.
    char text[32];
    formatSavedAt(portSaves.saves[0].savedAt, text, sizeof text);
    EXPECT_STREQ(text, "2026-01-02 03:04");
}

// Only regular files: the player's own link to one counts, once; a folder,
// a FIFO (never waited on) or a dangling link does not.
TEST(PortSaves, OnlyRegularFilesOnce) {
    TempGameDir home;
    const EnvironmentVariable homeVariable("HOME", home.path().c_str());
    const EnvironmentVariable dataVariable("XDG_DATA_HOME", nullptr);
    const std::string folder = home.path() + "/.local/share/doukutsu-rs/";
    writeSave(home.path() + "/kept/real.dat", 8, 9);
    // A folder carrying a save's name.
    std::filesystem::create_directories(folder + "Profile.dat");
    ASSERT_EQ(mkfifo((folder + "Profile2.dat").c_str(), 0600), 0);
    // A dangling link.
    ASSERT_EQ(symlink("/nonexistent/save.dat", (folder + "Profile3.dat").c_str()), 0);
    // Two links reach the same file, yet only Profile4.dat is listed: a file reached twice counts
    // once, under the first name.
    ASSERT_EQ(symlink((home.path() + "/kept/real.dat").c_str(), (folder + "Profile4.dat").c_str()), 0);
    ASSERT_EQ(symlink((home.path() + "/kept/real.dat").c_str(), (folder + "Profile5.dat").c_str()), 0);
    EXPECT_EQ(found(home.path()), "~/.local/share/doukutsu-rs/Profile4.dat|doukutsu-rs|health 8 of 9\n");
}

TEST(PortSaves, AFixedNumberAtMost) {
    TempGameDir home;
    const EnvironmentVariable homeVariable("HOME", home.path().c_str());
    const EnvironmentVariable dataVariable("XDG_DATA_HOME", nullptr);
    // Forty valid saves, against a list that stops at 32.
    for (int i = 1; i <= 40; ++i)
        writeSave(home.path() + "/.local/share/doukutsu-rs/Profile" + std::to_string(i) + ".dat", i, 50);
    portSaves.find();
    EXPECT_EQ(portSaves.count, 32);
}

// Another account's link is never a save: root in a home another user can
// write must not be led to a file of its own.
TEST(PortSaves, AnotherAccountsLinkIsNoSave) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a link to another account";
    TempGameDir home;
    const EnvironmentVariable homeVariable("HOME", home.path().c_str());
    const EnvironmentVariable dataVariable("XDG_DATA_HOME", nullptr);
    const std::string folder = home.path() + "/.local/share/doukutsu-rs/";
    writeSave(home.path() + "/secret", 1, 1);
    std::filesystem::create_directories(folder);
    ASSERT_EQ(symlink((home.path() + "/secret").c_str(), (folder + "Profile.dat").c_str()), 0);
    EXPECT_EQ(found(home.path()), "~/.local/share/doukutsu-rs/Profile.dat|doukutsu-rs|health 1 of 1\n")
        << "root's own link counts";
    // lchown changes the link's own owner, not its target's; once the link belongs to another uid,
    // the same save is no longer listed.
    ASSERT_EQ(lchown((folder + "Profile.dat").c_str(), 65534, 65534), 0);
    EXPECT_EQ(found(home.path()), "");
}

// Looks up the save remembered for gameFolder; "(none)" when readLastSave refuses.
std::string rememberedSave(const char* gameFolder) {
    char save[PATH_MAX];
    return readLastSave(gameFolder, save, sizeof save) ? save : "(none)";
}

TEST(LastSave, RememberedWithItsGameFolderOnly) {
    TempGameDir state;
    const EnvironmentVariable stateVariable("XDG_STATE_HOME", state.path().c_str());
    EXPECT_EQ(rememberedSave("/games/cave"), "(none)");
    ASSERT_TRUE(writeLastSave("/games/cave", "/home/p/.local/share/doukutsu-rs/Profile2.dat"));
    std::ifstream in(state.path() + "/vellomar/last-save");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Two lines, the game folder and then the save path, each ending in a line break.
    EXPECT_EQ(text, "/games/cave\n/home/p/.local/share/doukutsu-rs/Profile2.dat\n");
    EXPECT_EQ(rememberedSave("/games/cave"), "/home/p/.local/share/doukutsu-rs/Profile2.dat");
    EXPECT_EQ(rememberedSave("/games/other"), "(none)") << "another game folder has none";
    // A relative folder, a relative save and a folder holding a line break, which would break the
    // two-line form, are all refused, and none of them overwrites the stored pair.
    EXPECT_FALSE(writeLastSave("relative", "/save.dat"));
    EXPECT_FALSE(writeLastSave("/games/cave", "save.dat"));
    EXPECT_FALSE(writeLastSave("/games/cave\n/x", "/save.dat"));
    EXPECT_EQ(rememberedSave("/games/cave"), "/home/p/.local/share/doukutsu-rs/Profile2.dat");
}

TEST(LastSave, WhatIsNotTwoPathsIsNotBelieved) {
    TempGameDir state;
    const EnvironmentVariable stateVariable("XDG_STATE_HOME", state.path().c_str());
    mkdir((state.path() + "/vellomar").c_str(), 0700);
    const std::string file = state.path() + "/vellomar/last-save";
    // Each text fails the two-line form: empty, one line, a relative save, no final break, a third
    // line, or a zero byte, kept by giving the length 20.
    const std::string cases[] = {
        "",
        "/games/cave\n",
        "/games/cave\nrelative.dat\n",
        "/games/cave\n/a.dat",
        "/games/cave\n/a.dat\n/b.dat\n",
        std::string("/games/cave\n/a\0.dat\n", 20),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        EXPECT_EQ(rememberedSave("/games/cave"), "(none)");
    }
    std::filesystem::remove(file);
    // A valid pair behind a link is still refused.
    std::ofstream(state.path() + "/target") << "/games/cave\n/a.dat\n";
    ASSERT_EQ(symlink((state.path() + "/target").c_str(), file.c_str()), 0);
    EXPECT_EQ(rememberedSave("/games/cave"), "(none)") << "a link is not followed";
}

// Root whose HOME is another user's believes nothing that user left: the
// save would be opened for writing.
TEST(LastSave, AnotherAccountsFileIsNotBelieved) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another account";
    TempGameDir state;
    const EnvironmentVariable stateVariable("XDG_STATE_HOME", state.path().c_str());
    // Root writes a valid pair; the steps below hand the file, and then its folder, to another
    // uid.
    ASSERT_TRUE(writeLastSave("/games/cave", "/etc/some.dat"));
    const std::string file = state.path() + "/vellomar/last-save";
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
    EXPECT_EQ(rememberedSave("/games/cave"), "(none)") << "another account's file";
    // The file goes back to root, so in the second check only the folder's owner differs.
    ASSERT_EQ(chown(file.c_str(), 0, 0), 0);
    ASSERT_EQ(chown((state.path() + "/vellomar").c_str(), 65534, 65534), 0);
    EXPECT_EQ(rememberedSave("/games/cave"), "(none)") << "another account's folder";
}

}  // namespace

namespace {

// The highlight stops at both ends.
TEST(SaveChooser, HighlightStopsAtTheEnds) {
    SaveChooser chooser;
    // The highlight starts at 0; Up at the first entry and Down at the last leave it where it is.
    chooser.start(3);
    struct Step {
        char key;  // 'u' Up, 'd' Down
        int choice;
    };
    const Step steps[] = {{'u', 0}, {'d', 1}, {'d', 2}, {'d', 2}, {'u', 1}, {'u', 0}, {'u', 0}};
    for (const Step& step : steps) {
        step.key == 'u' ? chooser.choosePrevious() : chooser.chooseNext();
        EXPECT_EQ(chooser.choice, step.choice);
    }
    chooser.start(1);
    chooser.chooseNext();
    EXPECT_EQ(chooser.choice, 0) << "one save: nothing below it";
}

TEST(PortSaveStart, ListSavesIsAnOption) {
    LaunchOptions options;
    // Writable char arrays, because argv is char*, not const char*.
    char program[] = "vellomar", option[] = "--list-saves", folder[] = "/games/cave";
    char* argv[] = {program, option, folder, nullptr};
    // The option does not end the start, and the folder after it is still taken as the game
    // folder.
    ASSERT_EQ(readCommandLine(3, argv, options), StartGoesOn);
    EXPECT_TRUE(options.listSaves);
    EXPECT_STREQ(options.gameFolder, "/games/cave");
}

// Which save the start opens, in a game folder that has none of its own.
TEST(PortSaveStart, WhichSaveTheStartOpens) {
    TempGameDir game;  // the working folder
    const EnvironmentVariable homeVariable("HOME", game.path().c_str());
    const EnvironmentVariable dataVariable("XDG_DATA_HOME", nullptr);
    const EnvironmentVariable stateVariable("XDG_STATE_HOME", (game.path() + "/state").c_str());
    const std::string first = game.path() + "/.local/share/doukutsu-rs/Profile.dat";
    const std::string second = game.path() + "/.local/share/nxengine/profile.dat";
    // Runs the start's lookup, tries to load the resulting profile path, then resets the choice
    // with chooseProfileFile(""), so each call begins from the default Profile.dat.
    const auto opened = [](const LaunchOptions& options) {
        findPortSaveForGameFolder(options);
        const bool loaded = loadProfile();
        const std::string path = profilePath();
        chooseProfileFile("");
        return loaded ? path : "(none: " + path + ")";
    };
    LaunchOptions none;
    EXPECT_EQ(opened(none), "(none: Profile.dat)") << "no save anywhere";

    writeSave(first, 3, 3);
    EXPECT_EQ(opened(none), first) << "the one save found";

    writeSave(second, 4, 4);
    // With two saves and none remembered, no choice is made and the default path fails to load.
    EXPECT_EQ(opened(none), "(none: Profile.dat)") << "several: the player chooses";
    EXPECT_EQ(portSaves.count, 2);

    // The save remembered with this game folder breaks the tie.
    ASSERT_TRUE(writeLastSave(game.path().c_str(), second.c_str()));
    EXPECT_EQ(opened(none), second) << "the one remembered with this folder";

    writeSave(game.file("Profile.dat"), 5, 5);
    EXPECT_EQ(opened(none), game.file("Profile.dat")) << "the game folder's own save comes first";

    LaunchOptions given;
    // snprintf copies the path and cuts it to the buffer's size.
    std::snprintf(given.profilePath, sizeof given.profilePath, "%s", first.c_str());
    std::filesystem::remove(game.file("Profile.dat"));
    // With the game folder's own save removed, the given path is the only one that can win.
    chooseProfileFile(given.profilePath);
    EXPECT_EQ(opened(given), first) << "a save given is the one opened";
}

}  // namespace
