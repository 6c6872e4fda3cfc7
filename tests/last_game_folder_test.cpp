/*
 * Tests the store that remembers one absolute folder path between runs: where its state file lies
 * under XDG_STATE_HOME or ~/.local/state, that it is written with owner-only modes and replaced
 * whole, and which file contents are refused. Each test sets HOME and XDG_STATE_HOME for its own
 * scope, writes with writeLastGameFolder and reads back through remembered(), which turns a
 * refusal into "(none)". Links in the file's or its folder's place must be neither read nor
 * written through, and a root-only case checks that nothing is made in a home owned by another
 * account.
 */
#include "app/last_game_folder.h"

#include "tests/support/environment_variable.h"
#include "tools/temp_game_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads the file as raw bytes; a missing file gives an empty string, since the stream fails and
// the two iterators meet at once.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string remembered() {
    char folder[PATH_MAX];
    // A false return becomes "(none)", so one string comparison covers both a refusal and a wrong
    // path.
    return readLastGameFolder(folder, sizeof folder) ? folder : "(none)";
}

// The names in a folder, sorted, each followed by a space.
std::string listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    // Sorted so the expected text does not depend on the order directory_iterator yields, which is
    // unspecified.
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) text += name + " ";
    return text;
}

mode_t modeOf(const std::string& path) {
    struct stat info;
    // lstat rather than stat, so a link reports its own mode; a failed call gives 0, which fails
    // every mode check below instead of aborting the test.
    return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

TEST(LastGameFolder, IsWrittenWholeAndReadBack) {
    TempGameDir home;
    struct Case {
        const char* name;
        std::string stateHome;  // XDG_STATE_HOME, or "-" for unset
        std::string file;       // where the state file must be
    };
    // In the third case a relative XDG_STATE_HOME is treated as if unset, so the file lands under
    // $HOME/.local/state as in the second.
    const Case cases[] = {
        {"XDG_STATE_HOME", home.path() + "/state", home.path() + "/state/vellomar/last-game-folder"},
        {"XDG_STATE_HOME unset: ~/.local/state", "-", home.path() + "/.local/state/vellomar/last-game-folder"},
        {"a relative XDG_STATE_HOME is ignored", "relative/state",
         home.path() + "/.local/state/vellomar/last-game-folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EnvironmentVariable homeVariable("HOME", home.path().c_str());
        // A nullptr value unsets the variable for this iteration.
        const EnvironmentVariable stateVariable("XDG_STATE_HOME", c.stateHome == "-" ? nullptr : c.stateHome.c_str());
        // Each iteration must start with no state file; the remove_all calls at the loop's end
        // make that hold for the next case.
        EXPECT_EQ(remembered(), "(none)");
        ASSERT_TRUE(writeLastGameFolder("/home/player/Games/Cave Story"));
        EXPECT_EQ(contents(c.file), "/home/player/Games/Cave Story\n");
        // Masking with 07777 drops the file-type bits, so only permissions are compared: 0600 for
        // the file, 0700 for its folder.
        EXPECT_EQ(modeOf(c.file) & 07777, 0600u);
        // The folder is the file path cut at its last '/', e.g. .../state/vellomar.
        const std::string folder = c.file.substr(0, c.file.rfind('/'));
        EXPECT_EQ(modeOf(folder) & 07777, 0700u);
        EXPECT_EQ(remembered(), "/home/player/Games/Cave Story");

        ASSERT_TRUE(writeLastGameFolder("/mnt/games/CaveStory"));
        EXPECT_EQ(remembered(), "/mnt/games/CaveStory") << "the newer folder replaces the older";
        // A second write may go through a temporary; only the state file itself may remain
        // afterwards.
        EXPECT_EQ(listing(folder), "last-game-folder ") << "no temporary file is left";
        // All three roots any case could have used are removed, whichever this one used.
        std::filesystem::remove_all(home.path() + "/state");
        std::filesystem::remove_all(home.path() + "/.local");
        std::filesystem::remove_all(home.path() + "/relative");
    }
}

TEST(LastGameFolder, WhatIsNotOnePathIsNotRemembered) {
    TempGameDir home;
    const EnvironmentVariable stateVariable("XDG_STATE_HOME", home.path().c_str());
    // Made by hand so each case can plant file contents without a prior write.
    mkdir((home.path() + "/vellomar").c_str(), 0700);
    const std::string file = home.path() + "/vellomar/last-game-folder";
    // Each text breaks the form one absolute path, one line break, no zero byte, shorter than
    // PATH_MAX. The zero-byte case gives its length, 13, because construction from a C string
    // would stop at the \0; the last is '/' plus PATH_MAX letters, too long for remembered()'s
    // buffer.
    const std::string cases[] = {
        "",                                  // empty
        "relative/folder\n",                 // not absolute
        "/games/cave",                       // cut short before its line break
        std::string("/games\0/cave\n", 13),  // a zero byte inside
        "/" + std::string(PATH_MAX, 'a') + "\n",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        // trunc replaces the previous case's text; the temporary stream is closed at the end of
        // the statement, before the read.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        EXPECT_EQ(remembered(), "(none)");
    }
}

// A link in the state file's place, or in its folder's, is never followed:
// not to read, and not to write where it points.
TEST(LastGameFolder, LinksAreNeverFollowed) {
    TempGameDir home;
    const EnvironmentVariable stateVariable("XDG_STATE_HOME", home.path().c_str());
    mkdir((home.path() + "/vellomar").c_str(), 0700);
    const std::string target = home.path() + "/target";
    std::ofstream(target) << "/games/linked\n";
    // The link's target holds a valid path, so a reader that followed the link would succeed.
    ASSERT_EQ(symlink(target.c_str(), (home.path() + "/vellomar/last-game-folder").c_str()), 0);
    EXPECT_EQ(remembered(), "(none)") << "a linked state file is not read";
    // Writing still succeeds: the link is replaced by a regular file, not written through.
    ASSERT_TRUE(writeLastGameFolder("/games/cave"));
    EXPECT_EQ(contents(target), "/games/linked\n") << "the link's target is left as it was";
    EXPECT_FALSE(S_ISLNK(modeOf(home.path() + "/vellomar/last-game-folder"))) << "the link itself is replaced";
    EXPECT_EQ(remembered(), "/games/cave");

    TempGameDir elsewhere;
    std::filesystem::remove_all(home.path() + "/vellomar");
    // Now the state folder itself is a link; here the write fails rather than replacing anything.
    ASSERT_EQ(symlink(elsewhere.path().c_str(), (home.path() + "/vellomar").c_str()), 0);
    std::ofstream(elsewhere.path() + "/last-game-folder") << "/games/linked\n";
    EXPECT_EQ(remembered(), "(none)") << "a linked state folder is not read";
    EXPECT_FALSE(writeLastGameFolder("/games/cave"));
    EXPECT_EQ(contents(elsewhere.path() + "/last-game-folder"), "/games/linked\n");
    // The linked folder holds only its own "data" entry and the planted file, so no temporary was
    // left there either.
    EXPECT_EQ(listing(elsewhere.path()), "data last-game-folder ");
}

// Root whose HOME is still another user's (sudo, su) leaves no file there
// that the user could not remove, and no folder either.
TEST(LastGameFolder, RootWritesNothingIntoAnotherUsersHome) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root";
    TempGameDir home;
    // The home is handed to another uid, so root's HOME belongs to someone else.
    ASSERT_EQ(chown(home.path().c_str(), 65534, 65534), 0);
    const EnvironmentVariable homeVariable("HOME", home.path().c_str());
    const EnvironmentVariable stateVariable("XDG_STATE_HOME", nullptr);
    EXPECT_FALSE(writeLastGameFolder("/games/cave"));
    EXPECT_EQ(listing(home.path()), "data ") << "not even ~/.local is made";

    // Even with ~/.local/state already present and owned by the other uid, the write fails and
    // leaves that folder empty.
    mkdir((home.path() + "/.local").c_str(), 0700);
    mkdir((home.path() + "/.local/state").c_str(), 0700);
    ASSERT_EQ(chown((home.path() + "/.local").c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown((home.path() + "/.local/state").c_str(), 65534, 65534), 0);
    EXPECT_FALSE(writeLastGameFolder("/games/cave"));
    EXPECT_EQ(listing(home.path() + "/.local/state"), "");
}

}  // namespace
