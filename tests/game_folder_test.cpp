/*
 * Checks how the editor picks its game folder at start and how it remembers and offers one.
 * enterGameFolder takes GAME_DIR first, then the folder of a save given in GAME_DIR's place, the
 * current folder, or the remembered folder. When none fits and no display exists, it writes the
 * reasons to stderr and returns 1; success returns -1, and a GAME_DIR that cannot be entered
 * returns 2. XDG_STATE_HOME points at a temporary folder, so writeLastGameFolder,
 * rememberGameFolder and chooserStartFolder all use a remembered folder kept there.
 */
#include "app/game_folder.h"

#include "app/folder_chooser.h"
#include "app/last_game_folder.h"
#include "tests/support/environment_variable.h"
#include "tools/temp_game_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// A failed getcwd gives "?", which matches no temporary path, so the comparison fails rather than
// passing by accident.
std::string workingFolder() {
    char here[PATH_MAX];
    return getcwd(here, sizeof here) ? here : "?";
}

// What a folder holds of the game's files.
enum Holding { Nothing, SaveOnly, TextOnly, TextInOtherCase, WholeGame, NoGameLeft, Gone, RefusedText };

// WholeGame writes both the save and the script file, while RefusedText writes the save next to a
// script file with no events. Nothing, NoGameLeft and Gone leave the folder empty; Gone differs
// only in the path that gets remembered.
void fill(const TempGameDir& folder, Holding holding) {
    if (holding == SaveOnly || holding == WholeGame || holding == RefusedText)
        folder.write("Profile.dat", fixtures::demoProfile());
    // Words, and no event of the game's scripts in them.
    if (holding == RefusedText) {
        const char words[] = "Not the game's script.\n";
        // The length drops the string's terminating NUL, so the file holds only the words.
        folder.write("data/armsitem.tsc", fixtures::Bytes(words, words + sizeof words - 1));
    }
    if (holding == TextOnly || holding == WholeGame) folder.write("data/armsitem.tsc", fixtures::gameText());
    if (holding == TextInOtherCase) {
        std::filesystem::rename(folder.file("data"), folder.file("DATA"));
        folder.write("DATA/ArmsItem.TSC", fixtures::gameText());
    }
}

enum Expected { StaysHere, EntersSaveFolder, EntersRemembered, EntersGameDir, Asks };

const char* NoDisplay = "(no message box could be shown: there is no display (DISPLAY is not set))\n";

// The message when no game folder is found and none can be asked for.
std::string noGameFolderMessage(const std::string& lookedIn) {
    // lookedIn is the save's folder when a save was given in GAME_DIR's place, and otherwise the
    // current folder.
    return "Cannot Find CaveStory: Neither Profile.dat nor data/armsitem.tsc is in the folder Vellomar looked in:\n" +
           lookedIn +
           "\nand no folder chooser could be shown:\n"
           "there is no display to show one on (DISPLAY is not set).\n"
           "Name the Cave Story folder, the one that holds Profile.dat and data/:\n"
           "vellomar GAME_DIR\n" +
           NoDisplay;
}

// The message when the remembered folder does not load, before the chooser.
std::string notLoadedMessage(const std::string& folder, const std::string& reason) {
    // This message comes before the no-folder message when the remembered folder exists in the
    // state but fails its checks.
    return "Game Folder Not Loaded: The game folder Vellomar opened last time\n" + folder + "\ncannot be loaded: " +
           reason + ".\nChoose the Cave Story folder, the one that holds Profile.dat and data/.\n" + NoDisplay;
}

TEST(GameFolder, IsTheFirstOfGameDirTheSavesFolderTheCurrentTheRememberedOrAChosenOne) {
    struct Case {
        const char* name;
        Holding here;        // the folder the editor starts in
        Holding remembered;  // the folder remembered from an earlier start (Nothing: none remembered)
        bool gameDir;        // a GAME_DIR is given
        bool profileOption;  // a save is given with --profile
        Holding saveFolder;  // the folder of a save given in GAME_DIR's place (Nothing: none given)
        Expected expected;
        const char* notLoaded = nullptr;  // why the remembered folder does not load, when it is told
    };
    const Case cases[] = {
        {"a save in the current folder", SaveOnly, WholeGame, false, false, Nothing, StaysHere},
        {"the script file in the current folder", TextOnly, WholeGame, false, false, Nothing, StaysHere},
        {"... in another letter case", TextInOtherCase, WholeGame, false, false, Nothing, StaysHere},
        {"--profile: the current folder, as ever", Nothing, WholeGame, false, true, Nothing, StaysHere},
        {"GAME_DIR before all", WholeGame, WholeGame, true, false, Nothing, EntersGameDir},
        {"nothing here: the remembered folder", Nothing, WholeGame, false, false, Nothing, EntersRemembered},
        {"nothing here, nothing remembered: asks", Nothing, Nothing, false, false, Nothing, Asks},
        {"the remembered folder is gone: says so, asks", Nothing, Gone, false, false, Nothing, Asks,
         "No such file or directory"},
        {"the remembered folder holds the game no more: says so, asks", Nothing, NoGameLeft, false, false, Nothing,
         Asks, "it holds no Profile.dat"},
        {"... holds only its save", Nothing, SaveOnly, false, false, Nothing, Asks,
         "it holds no data/armsitem.tsc, the game's script file"},
        {"... holds only the script file", Nothing, TextOnly, false, false, Nothing, Asks, "it holds no Profile.dat"},
        {"... holds a script file the checks refuse", Nothing, RefusedText, false, false, Nothing, Asks,
         "its script file data/armsitem.tsc holds no events (no line starts with # and four digits), so it is no "
         "script of the game"},
        {"a save alone, its folder with the script file", WholeGame, WholeGame, false, false, TextInOtherCase,
         EntersSaveFolder},
        {"a save alone, its folder without it: the remembered folder", WholeGame, WholeGame, false, false, SaveOnly,
         EntersRemembered},
        {"a save alone, nothing remembered: asks", WholeGame, Nothing, false, false, SaveOnly, Asks},
        {"a save alone: the remembered folder need hold only the script file", WholeGame, TextOnly, false, false,
         SaveOnly, EntersRemembered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The working folder is made last, as the later comment says; state, remembered,
        // saveFolder and gameDir come first.
        TempGameDir state, remembered, saveFolder, gameDir;
        fill(remembered, c.remembered);
        fill(saveFolder, c.saveFolder);
        fill(gameDir, WholeGame);
        const EnvironmentVariable stateHome("XDG_STATE_HOME", state.path().c_str());
        // With both display variables unset, no chooser or box can show, so every outcome has to
        // be told on stderr.
        const EnvironmentVariable display("DISPLAY", nullptr);
        const EnvironmentVariable wayland("WAYLAND_DISPLAY", nullptr);
        // A remembered path under "/moved" names a folder that was never made, which gives the "No
        // such file or directory" reason.
        if (c.remembered == Gone) {
            ASSERT_TRUE(writeLastGameFolder((remembered.path() + "/moved").c_str()));
        } else if (c.remembered != Nothing) {
            ASSERT_TRUE(writeLastGameFolder(remembered.path().c_str()));
        }
        TempGameDir here;  // made last: the working folder
        fill(here, c.here);

        LaunchOptions options;
        if (c.gameDir) std::snprintf(options.gameFolder, sizeof options.gameFolder, "%s", gameDir.path().c_str());
        // A --profile path keeps the current folder, even when that folder holds nothing of the
        // game.
        if (c.profileOption) std::snprintf(options.profilePath, sizeof options.profilePath, "/saves/Profile.dat");
        if (c.saveFolder != Nothing) {
            std::snprintf(options.profilePath, sizeof options.profilePath, "%s/slot.dat", saveFolder.path().c_str());
            // This marks the save as standing in GAME_DIR's place, so its folder is tried before
            // the current one.
            options.saveInFolderPlace = true;
        }
        testing::internal::CaptureStderr();
        const int status = enterGameFolder(options);
        const std::string err = testing::internal::GetCapturedStderr();

        switch (c.expected) {
            case StaysHere: EXPECT_EQ(workingFolder(), here.path()); break;
            case EntersSaveFolder: EXPECT_EQ(workingFolder(), saveFolder.path()); break;
            case EntersRemembered: EXPECT_EQ(workingFolder(), remembered.path()); break;
            case EntersGameDir: EXPECT_EQ(workingFolder(), gameDir.path()); break;
            // Asking must leave the working folder where it started.
            case Asks: EXPECT_EQ(workingFolder(), here.path()) << "no folder was entered"; break;
        }
        if (c.expected == Asks) {
            EXPECT_EQ(status, 1);
            const std::string rememberedPath = remembered.path() + (c.remembered == Gone ? "/moved" : "");
            // The expected stderr is the not-loaded message, when a reason is given, followed by
            // the no-folder message naming where the editor looked.
            EXPECT_EQ(err, (c.notLoaded ? notLoadedMessage(rememberedPath, c.notLoaded) : "") +
                               noGameFolderMessage(c.saveFolder != Nothing ? saveFolder.path() : here.path()));
        } else {
            // On success, stderr is printed with the failure so any unexpected message can be
            // seen.
            EXPECT_EQ(status, -1) << err;
            EXPECT_EQ(err, "");
        }
    }
}

TEST(GameFolder, AGameDirThatCannotBeEnteredIsAUsageError) {
    TempGameDir here;
    const EnvironmentVariable display("DISPLAY", nullptr);
    LaunchOptions options;
    std::snprintf(options.gameFolder, sizeof options.gameFolder, "no-such-folder");
    testing::internal::CaptureStderr();
    const int status = enterGameFolder(options);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    // The relative name is reported joined to the working folder, so "no-such-folder" appears as
    // here.path() + "/no-such-folder".
    EXPECT_EQ(err, "Game Folder Not Found: The game folder\n" + here.path() +
                       "/no-such-folder\ncannot be opened: No such file or directory.\n"
                       "Give the Cave Story folder, the one that holds Profile.dat and data/:\n"
                       "vellomar GAME_DIR\n" +
                       NoDisplay);
    EXPECT_EQ(workingFolder(), here.path());
}

// Only a folder whose game loaded is remembered: main calls this after the
// start-up checks passed. It remembers the folder the editor is in.
TEST(GameFolder, RememberingKeepsTheWorkingFolder) {
    // game is made after state, so it is the working folder when rememberGameFolder runs, and that
    // is the folder read back.
    TempGameDir state, game;
    const EnvironmentVariable stateHome("XDG_STATE_HOME", state.path().c_str());
    testing::internal::CaptureStderr();
    rememberGameFolder();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    char folder[PATH_MAX];
    ASSERT_TRUE(readLastGameFolder(folder, sizeof folder));
    EXPECT_EQ(std::string(folder), game.path());
}

// A chooser's own first view is its list of recent files, where no folder is.
TEST(GameFolder, TheChooserStartsInTheRememberedFolderElseTheHomeFolder) {
    TempGameDir state, remembered, home;
    const EnvironmentVariable stateHome("XDG_STATE_HOME", state.path().c_str());
    struct Case {
        const char* name;
        std::string remembered;  // empty: nothing remembered
        std::string home;
        std::string expected;
    };
    // The remembered path wins only when it names an existing folder. Otherwise HOME is used when
    // it names an existing absolute folder, and in every other case the result is empty.
    const Case cases[] = {
        {"the remembered folder", remembered.path(), home.path(), remembered.path()},
        {"... gone: the home folder", remembered.path() + "/moved", home.path(), home.path()},
        {"... a file, not a folder: the home folder", remembered.file("Profile.dat"), home.path(),
         home.path()},
        {"nothing remembered: the home folder", "", home.path(), home.path()},
        {"no home folder either: none", "", home.path() + "/gone", ""},
        {"a home that is not a path: none", "", "home", ""},
    };
    remembered.write("Profile.dat", fixtures::demoProfile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what earlier cases stored under the state folder, so a case meant to have nothing
        // remembered really has nothing.
        std::filesystem::remove_all(state.file("vellomar"));
        if (!c.remembered.empty()) {
            ASSERT_TRUE(writeLastGameFolder(c.remembered.c_str()));
        }
        const EnvironmentVariable homeVariable("HOME", c.home.c_str());
        // The buffer starts as "?", so an expected empty result proves chooserStartFolder wrote an
        // empty string rather than leaving the buffer alone.
        char folder[PATH_MAX] = "?";
        chooserStartFolder(folder, sizeof folder);
        EXPECT_EQ(std::string(folder), c.expected);
    }
}

}  // namespace
