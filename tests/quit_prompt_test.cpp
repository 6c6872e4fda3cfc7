/*
 * Tests for the exit prompt. Some check how its choices cycle and what Enter returns. Others route
 * a real Enter key through the editor in a forked death test. Save and Don't Save must end the
 * process with code 0 and leave the profile saved or untouched. A failed save must leave the
 * editor running with Save still chosen.
 */
#include "editors/quit_prompt.h"
#include "app/keyboard.h"
#include "editors/ui_state.h"
#include "profile/profile_image.h"
#include "tools/temp_game_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

namespace {

TEST(QuitPrompt, ChoicesWrapBothWays) {
    struct Case {
        int32_t from;
        // A pointer to a member function, so one table covers both directions of movement.
        void (QuitPrompt::*move)();
        int32_t to;
    };
    const Case cases[] = {
        {ChoiceSave, &QuitPrompt::choosePrevious, ChoiceCancel},
        {ChoiceDontSave, &QuitPrompt::choosePrevious, ChoiceSave},
        {ChoiceCancel, &QuitPrompt::choosePrevious, ChoiceDontSave},
        {ChoiceSave, &QuitPrompt::chooseNext, ChoiceDontSave},
        {ChoiceCancel, &QuitPrompt::chooseNext, ChoiceSave},
    };
    // Each case starts from a fresh prompt, so the moves never build on one another.
    for (const Case& c : cases) {
        QuitPrompt prompt{c.from};
        (prompt.*c.move)();
        EXPECT_EQ(prompt.choice, c.to) << "from " << c.from;
    }
}

TEST(QuitPrompt, CancelClosesAndTheNextOpenStartsAtSave) {
    QuitPrompt prompt;
    // On a prompt built with no choice, the first Enter only opens it on Save and asks nothing of
    // the caller.
    EXPECT_EQ(prompt.enter(), QuitAction::None);
    EXPECT_EQ(prompt.choice, ChoiceSave);
    // Two steps from Save land on Cancel.
    prompt.chooseNext();
    prompt.chooseNext();
    EXPECT_EQ(prompt.enter(), QuitAction::None);
    EXPECT_FALSE(prompt.isOpen());
    prompt.enter();
    EXPECT_EQ(prompt.choice, ChoiceSave);
}

TEST(QuitPrompt, SaveAndDontSaveAreLeftToTheShell) {
    EXPECT_EQ(QuitPrompt{ChoiceSave}.enter(), QuitAction::SaveAndQuit);
    EXPECT_EQ(QuitPrompt{ChoiceDontSave}.enter(), QuitAction::Quit);
}

// 13 is the carriage return code that Enter delivers as a key.
constexpr unsigned char Enter = 13;

// Enter on the exit prompt, as the keys reach it.
void enterOnExitPrompt(int32_t choice) {
    // The focus must be on the exit prompt, or routeKey would send Enter to another editor.
    uiState.focus = FocusExit;
    quitPrompt.choice = choice;
    routeKey(Enter, 0);
}

class QuitPromptEnding : public testing::Test {
protected:
    // Forked, so that the ending process saves into this test's directory.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
};

TEST_F(QuitPromptEnding, SaveAndDontSaveEndWithZero) {
    struct Case {
        const char* name;
        int32_t choice;
        bool saved;
    };
    for (const Case& c : {Case{"Save writes the image", 1, true}, Case{"Don't Save leaves the file", 2, false}}) {
        SCOPED_TRACE(c.name);
        TempGameDir dir;
        startEditorOn(fixtures::demoProfile());
        // A changed byte lets the parent tell a written image from the untouched fixture.
        writeProfileByte(33, 1);
        EXPECT_EXIT(enterOnExitPrompt(c.choice), testing::ExitedWithCode(0), "");
        fixtures::Bytes expected = fixtures::demoProfile();
        if (c.saved) expected[33] = 1;
        EXPECT_EQ(dir.read("Profile.dat"), expected);
    }
}

TEST_F(QuitPromptEnding, FailedSaveKeepsTheEditorRunningAtSave) {
    TempGameDir dir;
    startEditorOn(fixtures::demoProfile());
    // A read-only file makes the save fail.
    chmod(dir.file("Profile.dat").c_str(), 0444);
    writeProfileByte(33, 1);
    // Run in a child process: should the failed save end the program, the
    // child ends, not this test program.
    EXPECT_EXIT(
        {
            enterOnExitPrompt(ChoiceSave);
            std::fprintf(stderr, "still running: choice %d, byte 33 is %d\n", quitPrompt.choice, ProfileImage[33]);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "read-only.*still running: choice 1, byte 33 is 1");
    // Back in the parent, the file on disk must still be the fixture.
    EXPECT_EQ(dir.read("Profile.dat"), fixtures::demoProfile());
}

}  // namespace
