#include "app/message_box.h"

#include "tests/support/environment_variable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>

namespace {

std::string shortened(const std::string& text) {
    char box[8192];
    shortenForBox(text.c_str(), box, sizeof box);
    return box;
}

// Every byte sequence is whole UTF-8: no character was cut in two.
bool wholeUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

TEST(MessageBoxText, ShortLinesStayWhole) {
    const std::string text = "Your changes could not be saved to\n/home/player/CaveStory/Profile.dat\nNo space left.";
    EXPECT_EQ(shortened(text), text);
}

TEST(MessageBoxText, LongLinesKeepTheirStartAndEndAroundAnEllipsis) {
    std::string deep = "/home/player";
    while (deep.size() < 4050) deep += "/folder";
    const std::string path = deep + "/CaveStory/Profile.dat";
    const std::string box = shortened("Your changes were saved to\n" + path + "\nbut no backup was kept.");

    const std::size_t first = box.find('\n'), last = box.rfind('\n');
    const std::string line = box.substr(first + 1, last - first - 1);
    EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(line.substr(0, 12), "/home/player");
    EXPECT_NE(line.find("..."), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - 22), "/CaveStory/Profile.dat");
    EXPECT_EQ(box.substr(0, first), "Your changes were saved to");
    EXPECT_EQ(box.substr(last + 1), "but no backup was kept.");
}

TEST(MessageBoxText, LongSentencesAreWrappedWithEveryWordKept) {
    std::string deep = "/home/player";
    while (deep.size() < 300) deep += "/games folder";
    const std::string sentence =
        "The file was left as it was. Free some space or fix its permissions, then save again, and then once more.";
    const std::string box = shortened("Your changes could not be saved to\n" + deep + "\n" + sentence);

    std::string words;  // the sentence's lines joined again
    std::size_t longest = 0;
    std::istringstream lines(box);
    for (std::string line; std::getline(lines, line);) {
        longest = std::max(longest, line.size());
        if (line.rfind("/home/player", 0) == 0) {
            EXPECT_NE(line.find("..."), std::string::npos) << "the path is shortened: " << line;
            EXPECT_EQ(line.substr(line.size() - 12), "games folder");
        } else if (line != "Your changes could not be saved to") {
            words += (words.empty() ? "" : " ") + line;
        }
    }
    EXPECT_LE(longest, 80u) << box;
    EXPECT_EQ(words, sentence) << "no word of the sentence is lost";
}

TEST(MessageBoxText, CutsFallBetweenWholeCharacters) {
    for (const char* letter : {"\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x90\x9F"}) {  // two, three and four bytes
        SCOPED_TRACE(letter);
        std::string line = "/";
        while (line.size() < 300) line += letter;
        const std::string box = shortened(line);
        EXPECT_LE(box.size(), 80u);
        EXPECT_TRUE(wholeUtf8(box)) << box;
    }
}

// The whole text, line for line: a sentence wrapped at its last space within
// 80 characters, the lines after it kept as they were, and a path cut to its
// first 24 and last 53 characters around "...".
TEST(MessageBoxText, WrappedSentencesAndShortenedPathsLeaveTheOtherLinesAsTheyWere) {
    std::string path = "/home/player/saves/";
    for (int i = 0; i < 8; ++i) path += "abcdefghij";
    path += "/CaveStory/Profile.dat";
    const std::string text = "Your changes could not be saved to\n" + path +
                             "\nThe file was left as it was. Free some space or fix its permissions, then save "
                             "again, and then once more, and a last time too.\nThen save again.\n\nBye.";
    EXPECT_EQ(shortened(text),
              "Your changes could not be saved to\n"
              "/home/player/saves/abcde...jabcdefghijabcdefghijabcdefghij/CaveStory/Profile.dat\n"
              "The file was left as it was. Free some space or fix its permissions, then save\n"
              "again, and then once more, and a last time too.\n"
              "Then save again.\n"
              "\n"
              "Bye.");
    // The sentence last, with nothing after it.
    EXPECT_EQ(shortened("The file was left as it was. Free some space or fix its permissions, then save again, "
                        "and then once more, and a last time too."),
              "The file was left as it was. Free some space or fix its permissions, then save\n"
              "again, and then once more, and a last time too.");
}

// No box can be seen without a display: the message goes to stderr, saying
// so, and a question counts as unanswered, never as Cancel. SDL, whose own box
// cannot open then, would try zenity, which fails too, and take that for a
// box closed without an answer. Where zenity is installed, the case of a
// display nobody serves may reach it: zenity can show nothing there.
TEST(MessageBoxShown, NoDisplayMeansNoBoxAndNoAnswer) {
    for (const char* display : {static_cast<const char*>(nullptr), ":64999"}) {  // unset; a display nobody serves
        SCOPED_TRACE(display ? display : "DISPLAY unset");
        const EnvironmentVariable displayVariable("DISPLAY", display);
        const EnvironmentVariable wayland("WAYLAND_DISPLAY", nullptr);
        const EnvironmentVariable path("PATH", "/usr/bin:/bin");
        const auto start = std::chrono::steady_clock::now();
        testing::internal::CaptureStderr();
        const bool shown = showMessageBox("Vellomar test", "A message.");
        const BoxAnswer answer = askInMessageBox("Vellomar test", "A question?", "Yes");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(shown);
        EXPECT_EQ(answer, AnswerNoBox);
        EXPECT_EQ(err.rfind("Vellomar test: A message.\n(no message box could be shown: ", 0), 0u) << err;
        EXPECT_NE(err.find("Vellomar test: A question?\n(no message box could be shown: "), std::string::npos) << err;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
}

}  // namespace
