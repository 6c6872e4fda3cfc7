/*
 * Tests readCommandLine by building an argv with a program path in front, capturing stdout and
 * stderr through gtest around the call, and checking the returned status, the filled LaunchOptions
 * and both outputs. The cases expect -1 when the options are to be used, 2 for a usage error, 0
 * after help or version text, and 1 when that text cannot be written. Relative save names are
 * expected under the TempGameDir path, and a file named where GAME_DIR would go is expected to be
 * taken as the save.
 */
#include "app/command_line.h"

#include "tools/temp_game_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int status;
    LaunchOptions options;
    std::string out, err;
};

// `words` is taken by value and argv points into its strings, so they stay alive until
// readCommandLine returns. argc counts the inserted program path, and the trailing null matches
// the argv a program receives.
Outcome run(std::vector<std::string> words) {
    words.insert(words.begin(), "/usr/games/vellomar");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    Outcome outcome{};
    // Both streams are captured around this one call only, so output from anywhere else is not
    // counted.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    outcome.status = readCommandLine(static_cast<int>(words.size()), argv.data(), outcome.options);
    outcome.out = testing::internal::GetCapturedStdout();
    outcome.err = testing::internal::GetCapturedStderr();
    return outcome;
}

const char UsageLine[] = "Usage: vellomar [OPTION]... [GAME_DIR | FILE]\n";
const char TryLine[] = "Try 'vellomar --help' for more.\n";

TEST(CommandLine, OptionsTakeTheirValueAfterAnEqualsSignOrAsTheNextArgument) {
    TempGameDir here;  // the starting folder, for relative saves
    here.write("slot2.dat", fixtures::Bytes(1540));
    struct Case {
        std::vector<std::string> words;
        std::string gameFolder, profilePath;
        bool saveInFolderPlace;
        int scale;
    };
    // `in` ends in a slash, so a relative name such as save.dat is expected as the folder path
    // plus that name. Absolute paths such as /saves/Profile.dat stay as given.
    const std::string in = here.path() + "/";
    const Case cases[] = {
        {{}, "", "", false, 0},
        {{"--scale=3"}, "", "", false, 3},
        {{"--scale", "8"}, "", "", false, 8},
        {{"--scale=2", "--scale=5"}, "", "", false, 5},  // the last one counts, as with GNU programs
        {{"--profile=save.dat"}, "", in + "save.dat", false, 0},
        {{"--profile", "/saves/Profile.dat"}, "", "/saves/Profile.dat", false, 0},
        {{"/games/cs", "--profile=a.dat", "--scale=1"}, "/games/cs", in + "a.dat", false, 1},
        {{"--", "--version"}, "--version", "", false, 0},
        {{"games"}, "games", "", false, 0},              // not there: still a game folder
        {{"data"}, "data", "", false, 0},                // a folder
        {{"slot2.dat"}, "", in + "slot2.dat", true, 0},  // a file in GAME_DIR's place is a save
        {{"--scale=2", "slot2.dat"}, "", in + "slot2.dat", true, 2},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& word : c.words) trace += word + " ";
        SCOPED_TRACE(trace);
        const Outcome outcome = run(c.words);
        // On a wrong status, the stderr text is printed to show what readCommandLine complained
        // about.
        EXPECT_EQ(outcome.status, -1) << outcome.err;
        EXPECT_EQ(outcome.options.gameFolder, c.gameFolder);
        EXPECT_EQ(outcome.options.profilePath, c.profilePath);
        EXPECT_EQ(outcome.options.saveInFolderPlace, c.saveInFolderPlace);
        EXPECT_EQ(outcome.options.scale, c.scale);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, "");
    }
}

TEST(CommandLine, WrongArgumentsAreUsageErrorsWithStatusTwo) {
    TempGameDir here;
    here.write("a.dat", fixtures::Bytes(1540));
    struct Case {
        std::vector<std::string> words;
        std::string complaint;  // the first line on stderr
    };
    const Case cases[] = {
        {{"--scale=0"}, "vellomar: --scale takes a whole number from 1 to 8, not '0'"},
        {{"--scale=9"}, "vellomar: --scale takes a whole number from 1 to 8, not '9'"},
        {{"--scale=12"}, "vellomar: --scale takes a whole number from 1 to 8, not '12'"},
        {{"--scale="}, "vellomar: --scale takes a whole number from 1 to 8, not ''"},
        {{"--scale", "two"}, "vellomar: --scale takes a whole number from 1 to 8, not 'two'"},
        {{"--scale"}, "vellomar: option '--scale' requires an argument"},
        {{"--profile"}, "vellomar: option '--profile' requires an argument"},
        {{"--profile="}, "vellomar: no file given to '--profile'"},
        {{"--profile=a.dat", "--profile", "b.dat"}, "vellomar: only one save can be given; also got 'b.dat'"},
        {{"--profile=b.dat", "a.dat"}, "vellomar: only one save can be given; also got 'a.dat'"},
        {{"first", "second"}, "vellomar: only one game folder can be given; also got 'second'"},
        {{"--frobnicate"}, "vellomar: unrecognized option '--frobnicate'"},
        {{"-x"}, "vellomar: invalid option -- 'x'"},
        {{"--help=yes"}, "vellomar: option '--help' doesn't allow an argument"},
        {{"--text-encoding=NO-SUCH-ENCODING"},
         "vellomar: --text-encoding takes an encoding iconv knows, not 'NO-SUCH-ENCODING'"},
        {{"--text-encoding="}, "vellomar: --text-encoding takes an encoding iconv knows, not ''"},
        {{"--text-encoding"}, "vellomar: option '--text-encoding' requires an argument"},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& word : c.words) trace += word + " ";
        SCOPED_TRACE(trace);
        const Outcome outcome = run(c.words);
        EXPECT_EQ(outcome.status, 2);
        // stderr must hold exactly the complaint, then the usage line, then the try line, each
        // ending in a newline.
        EXPECT_EQ(outcome.err, c.complaint + "\n" + UsageLine + TryLine);
        EXPECT_EQ(outcome.out, "");
    }
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        const Outcome outcome = run({"--scale=2", option, "--frobnicate"});  // help wins over what follows
        EXPECT_EQ(outcome.status, 0);
        // rfind with position 0 returns 0 only when the output starts with the usage line.
        EXPECT_EQ(outcome.out.rfind(UsageLine, 0), 0u) << outcome.out;
        EXPECT_NE(outcome.out.find("  --profile=FILE "), std::string::npos);
        EXPECT_NE(outcome.out.find("  --scale=N "), std::string::npos);
        EXPECT_NE(outcome.out.find("  --text-encoding=NAME "), std::string::npos);
        EXPECT_NE(outcome.out.find("Escape"), std::string::npos);
        EXPECT_EQ(outcome.err, "");
    }
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out,
              "vellomar 1.22.0\n"
              "Copyright (C) 2026 Vellomar developers\n"
              "License Expat: you may use, copy, change and pass it on, with this notice.\n"
              "There is NO WARRANTY, to the extent permitted by law.\n");
    EXPECT_EQ(version.err, "");
}

TEST(CommandLine, TextEncodingTakesAnyIconvName) {
    struct Case {
        std::vector<std::string> words;
        std::string encoding;
    };
    const Case cases[] = {
        {{}, ""},
        {{"--text-encoding=WINDOWS-1251"}, "WINDOWS-1251"},
        {{"--text-encoding", "GBK", "/games/cs"}, "GBK"},
        {{"--text-encoding=cp932"}, "cp932"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        const Outcome outcome = run(c.words);
        EXPECT_EQ(outcome.status, -1) << outcome.err;
        EXPECT_EQ(outcome.options.textEncoding, c.encoding);
    }
}

// `vellomar --help >/dev/full`: what could not be written is an error.
TEST(CommandLine, HelpOrVersionThatCannotBeWrittenFails) {
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        // stdout is flushed before the redirect, so text buffered earlier is not written to
        // /dev/full. The real descriptor is saved with dup and restored with dup2 afterwards.
        std::fflush(stdout);
        const int savedOut = dup(STDOUT_FILENO);
        // Every write to /dev/full fails with ENOSPC, so the help or version text cannot be
        // flushed.
        const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(full, 0);
        dup2(full, STDOUT_FILENO);
        close(full);
        std::string word = option;
        char program[] = "vellomar";
        char* argv[] = {program, word.data(), nullptr};
        LaunchOptions options;
        testing::internal::CaptureStderr();
        const int status = readCommandLine(2, argv, options);
        const std::string err = testing::internal::GetCapturedStderr();
        // __fpurge drops whatever readCommandLine left in stdout's buffer, and clearerr resets the
        // stream's error flag before the real descriptor returns. Without these, the failed text
        // or the error would carry into later output.
        __fpurge(stdout);
        clearerr(stdout);
        dup2(savedOut, STDOUT_FILENO);
        close(savedOut);
        EXPECT_EQ(status, 1);
        // The message ends with strerror's text for ENOSPC.
        EXPECT_EQ(err, "vellomar: write error: No space left on device\n");
    }
}

}  // namespace
