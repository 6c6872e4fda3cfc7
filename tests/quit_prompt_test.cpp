#include "app/ui_state.h"
#include "editors/quit_prompt.h"
#include "profile/profile_image.h"
#include "tools/temp_game_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(QuitPrompt, ChoicesWrapBothWays) {
    struct Case {
        int32_t from;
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
    for (const Case& c : cases) {
        QuitPrompt prompt{c.from};
        (prompt.*c.move)();
        EXPECT_EQ(prompt.choice, c.to) << "from " << c.from;
    }
}

TEST(QuitPrompt, CancelClosesAndTheNextOpenStartsAtSave) {
    QuitPrompt prompt;
    prompt.enter();
    EXPECT_EQ(prompt.choice, ChoiceSave);
    prompt.chooseNext();
    prompt.chooseNext();
    prompt.enter();
    EXPECT_FALSE(prompt.isOpen());
    prompt.enter();
    EXPECT_EQ(prompt.choice, ChoiceSave);
}

class QuitPromptEnding : public testing::Test {
protected:
    // Forked, so that the ending process saves into this test's directory.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
};

TEST_F(QuitPromptEnding, SaveWritesTheImageAndEndsWithZero) {
    TempGameDir dir;
    startEditorOn(fixtures::demoProfile());
    writeProfileByte(33, 1);
    QuitPrompt prompt{ChoiceSave};
    EXPECT_EXIT(prompt.enter(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(dir.read("Profile.dat")[33], 1);
}

TEST_F(QuitPromptEnding, DontSaveLeavesTheFileAndEndsWithZero) {
    TempGameDir dir;
    startEditorOn(fixtures::demoProfile());
    writeProfileByte(33, 1);
    QuitPrompt prompt{ChoiceDontSave};
    EXPECT_EXIT(prompt.enter(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(dir.read("Profile.dat"), fixtures::demoProfile());
}

TEST_F(QuitPromptEnding, FailedSaveKeepsTheEditorRunningAtSave) {
    TempGameDir dir;
    startEditorOn(fixtures::demoProfile());
    chmod(dir.file("Profile.dat").c_str(), 0444);
    writeProfileByte(33, 1);
    QuitPrompt prompt{ChoiceSave};
    testing::internal::CaptureStderr();
    prompt.enter();  // returns: the program goes on
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("read-only"), std::string::npos) << report;
    EXPECT_EQ(prompt.choice, ChoiceSave);
    EXPECT_EQ(ProfileImage[33], 1) << "the edit is still there";
    EXPECT_EQ(dir.read("Profile.dat"), fixtures::demoProfile());
}

}  // namespace
