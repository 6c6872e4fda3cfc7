/*
 * Builds, for each case, a game folder that fails one start-up check, loads it and runs the checks
 * with stderr captured, then compares the whole captured text with the expected message. Every
 * case runs in order: a fresh TempGameDir, the chosen save cleared, the case's files written, a
 * fresh UiState, loadEverything, and only then passesStartupChecks, so the checks judge exactly
 * what this case put on disk. Each expected text ends with the NoBox line, because DISPLAY is
 * unset for the whole test.
 */
#include "app/startup.h"

#include "editors/ui_state.h"
#include "profile/profile_image.h"
#include "tests/support/environment_variable.h"
#include "tools/temp_game_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

// The whole message of each failed check, as stderr has it where no box can
// be shown: what is missing, the full path looked at, and what to do.
TEST(StartupChecks, MessagesSayWhatIsMissingWhereAndWhatToDo) {
    // DISPLAY stays unset while this object lives, which is why every expected message is followed
    // by NoBox.
    const EnvironmentVariable display("DISPLAY", nullptr);
    const std::string NoBox = "(no message box could be shown: there is no display (DISPLAY is not set))\n";
    const std::string TellWhere =
        "give its game folder (vellomar GAME_DIR),\n"
        "or the save itself (vellomar --profile FILE).\n";
    struct Case {
        const char* name;
        void (*prepare)(const TempGameDir& dir);
        // Each TempGameDir has its own path, so the folder is written as @DIR@ and filled in per
        // case.
        std::string expected;  // with @DIR@ for the game folder's path
    };
    const Case cases[] = {
        {"no Profile.dat", [](const TempGameDir& dir) { dir.write("data/armsitem.tsc", fixtures::gameText()); },
         "Profile.dat Not Found: No save was found at\n@DIR@/Profile.dat\n"
         "Play Cave Story and save once to make one, or tell Vellomar where your save is:\n" +
             TellWhere},
        {"Profile.dat is a folder",
         [](const TempGameDir& dir) {
             mkdir(dir.file("Profile.dat").c_str(), 0755);
             dir.write("data/armsitem.tsc", fixtures::gameText());
         },
         "Profile.dat Not Found: The save\n@DIR@/Profile.dat\ncannot be read: it is not a regular file.\n"
         "Make it readable, or tell Vellomar where your save is:\n" +
             TellWhere},
        {"a save given with --profile that is not there",
         [](const TempGameDir& dir) {
             dir.write("data/armsitem.tsc", fixtures::gameText());
             chooseProfileFile(dir.file("saves/slot2.dat").c_str());
         },
         "Profile.dat Not Found: The save\n@DIR@/saves/slot2.dat\ncannot be read: No such file or directory.\n"
         "Make it readable, or tell Vellomar where your save is:\n" +
             TellWhere},
        {"no script file", [](const TempGameDir& dir) { dir.write("Profile.dat", fixtures::demoProfile()); },
         "Cannot Find CaveStory: The game's script file was not found at\n@DIR@/data/armsitem.tsc\n"
         "Give Vellomar the Cave Story folder, the one that holds Profile.dat and data/:\n"
         "name it (vellomar GAME_DIR).\n"},
        {"a script file with no events, in its own letter case",
         [](const TempGameDir& dir) {
             dir.write("Profile.dat", fixtures::demoProfile());
             dir.write("data/ArmsItem.tsc", fixtures::gameText(9304));
         },
         "ERROR: The game's script file\n@DIR@/data/ArmsItem.tsc\n"
         "holds no events (no line starts with # and four digits), so it is no script\n"
         "of the game and its descriptions cannot be shown. Give Vellomar the Cave Story\n"
         "folder whose data/armsitem.tsc the game reads:\n"
         "vellomar GAME_DIR\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameDir dir;
        // Cleared before prepare, so a --profile save chosen by an earlier case does not carry
        // over; the --profile case sets its own inside prepare.
        chooseProfileFile("");
        c.prepare(dir);
        // State is reset and loaded after prepare, so that loadEverything reads the files this
        // case has just written.
        uiState = UiState{};
        loadEverything();
        testing::internal::CaptureStderr();
        const bool passed = passesStartupChecks();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(passed);
        std::string expected = c.expected + NoBox;
        // Every @DIR@ is replaced, searching from the start each time: "@DIR@/Profile.dat" becomes
        // the temp folder's path followed by "/Profile.dat".
        for (std::size_t at; (at = expected.find("@DIR@")) != std::string::npos;) expected.replace(at, 5, dir.path());
        EXPECT_EQ(err, expected);
    }
    // Leaves no chosen save behind for later tests.
    chooseProfileFile("");
}

}  // namespace
