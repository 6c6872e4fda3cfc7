/*
 * Checks how game scripts' text is decoded: guessTextEncoding tries UTF-8, then CP932, and falls
 * back to WINDOWS-1252; convertToUtf8 writes a bounded, terminated UTF-8 buffer and reports its
 * length; knownTextEncoding checks a name; and a full load through loadEverything shows a weapon
 * description read in the guessed or the chosen encoding. The samples are UTF-8 and are re-encoded
 * with fixtures::encodeText, so each case expects the sample it started from.
 */
#include "profile/text_encoding.h"
#include "app/startup.h"
#include "editors/ui_state.h"
#include "editors/weapon_types.h"
#include "profile/game_text.h"
#include "tools/temp_game_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The encoding functions take unsigned bytes; this only reinterprets the string's storage, so the
// pointer lasts as long as the string does.
const unsigned char* bytesOf(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// Our own words, in each of the encodings players' scripts come in.
const std::string Japanese =
    "\xE3\x83\x9D\xE3\x83\xBC\xE3\x83\xA9\xE3\x83\xBC\xE3\x82\xB9\xE3\x82\xBF\xE3\x83\xBC"
    "\r\n\xE5\xB0\x8F\xE3\x81\x95\xE3\x81\xAA\xE9\x8A\x83";  // ポーラースター 小さな銃
const std::string Catalan =
    "Pistola polar\r\nPetita i fi\xC3\xA0"
    "ble, amb can\xC3\xB3.";                                                                     // fiable, canó
const std::string Russian = "\xD0\x9F\xD0\xB8\xD1\x81\xD1\x82\xD0\xBE\xD0\xBB\xD0\xB5\xD1\x82";  // Пистолет

TEST(TextEncoding, TheGuessIsUtf8ThenShiftJisThenWindows1252) {
    struct Case {
        const char* name;
        std::string text;
        const char* encoding;
    };
    // The last three cases all fall back to WINDOWS-1252: bytes that break Shift-JIS pairs,
    // half-width katakana alone, and a valid CP932 text cut off after a lead byte are not taken as
    // Shift-JIS.
    const Case cases[] = {
        {"ASCII", "Polar Star\r\nA pistol.", "UTF-8"},
        {"UTF-8 Catalan", Catalan, "UTF-8"},
        {"UTF-8 Japanese", Japanese, "UTF-8"},
        {"Shift-JIS Japanese", fixtures::encodeText(Japanese, "CP932"), "CP932"},
        {"Windows-1252 Catalan", fixtures::encodeText(Catalan, "WINDOWS-1252"), "WINDOWS-1252"},
        // Windows-1252's accented capitals are Shift-JIS lead bytes; a text
        // that breaks the pairs is no Shift-JIS.
        {"Windows-1252 with lead bytes", fixtures::encodeText("\xC3\x89s \xC3\xA0 \xC3\xA9.", "WINDOWS-1252"),
         "WINDOWS-1252"},
        {"Shift-JIS half-width katakana only", "\xB1\xB2\xB3", "WINDOWS-1252"},
        {"a lone Shift-JIS lead byte at the end", fixtures::encodeText(Japanese, "CP932") + "\x82", "WINDOWS-1252"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(guessTextEncoding(bytesOf(c.text), c.text.size()), c.encoding);
    }
}

TEST(TextEncoding, ConvertsToUtf8LeavingOutBytesWithoutACharacter) {
    char result[200];
    const std::string sjis = fixtures::encodeText(Japanese, "CP932");
    // The return value counts the UTF-8 bytes written, so a full round trip reports the sample's
    // whole length.
    EXPECT_EQ(convertToUtf8("CP932", bytesOf(sjis), sjis.size(), result, sizeof result), Japanese.size());
    EXPECT_EQ(std::string(result), Japanese);

    const std::string cp1252 =
        "caf\xE9 \x81"
        "ok";  // 0x81 has no character in Windows-1252
    // The unmapped byte is dropped and conversion goes on past it, which is why the space and "ok"
    // end up adjacent.
    convertToUtf8("WINDOWS-1252", bytesOf(cp1252), cp1252.size(), result, sizeof result);
    EXPECT_STREQ(result, "caf\xC3\xA9 ok");

    // Full: the text ends with the last whole character.
    EXPECT_EQ(convertToUtf8("UTF-8", bytesOf(Japanese), Japanese.size(), result, 8), 6u);
    EXPECT_EQ(std::string(result), Japanese.substr(0, 6));

    // An unknown encoding writes nothing but still leaves an empty, terminated result.
    EXPECT_EQ(convertToUtf8("NO-SUCH-ENCODING", bytesOf(Catalan), Catalan.size(), result, sizeof result), 0u);
    EXPECT_STREQ(result, "");
}

TEST(TextEncoding, KnownEncodingsAreIconvs) {
    EXPECT_TRUE(knownTextEncoding("WINDOWS-1251"));
    EXPECT_TRUE(knownTextEncoding("GBK"));
    EXPECT_TRUE(knownTextEncoding("cp932"));
    EXPECT_FALSE(knownTextEncoding("NO-SUCH-ENCODING"));
}

// Writes the script into a temporary game directory, loads it with the given encoding (nullptr
// means guess), and returns the description of weapon type 2 from the loaded event text.
std::string weaponTwoAfterLoading(const fixtures::Bytes& script, const char* encoding) {
    TempGameDir dir;
    dir.write("data/armsitem.tsc", script);
    useTextEncoding(encoding);
    uiState = UiState{};
    loadEverything();
    // Reset before returning so a later load guesses again instead of inheriting this case's
    // choice.
    useTextEncoding(nullptr);
    char buffer[500];
    return weaponTypeDescription(2, uiState.gameTextByEvents, buffer, sizeof buffer);
}

TEST(TextEncoding, EachScriptIsReadInItsGuessedOrChosenEncoding) {
    struct Case {
        const char* name;
        std::string text;
        const char* chosen;
        std::string expected;
    };
    const std::string russian1251 = fixtures::encodeText(Russian, "WINDOWS-1251");
    const Case cases[] = {
        {"Shift-JIS guessed", fixtures::encodeText(Japanese, "CP932"), nullptr, Japanese},
        {"UTF-8 guessed", Catalan, nullptr, Catalan},
        {"Windows-1252 guessed", fixtures::encodeText(Catalan, "WINDOWS-1252"), nullptr, Catalan},
        // Windows-1251 is not guessed: its bytes read as Windows-1252...
        {"Windows-1251 unchosen", russian1251, nullptr,
         "\xC3\x8F\xC3\xA8\xC3\xB1\xC3\xB2\xC3\xAE\xC3\xAB\xC3\xA5\xC3\xB2"},  // Ïèñòîëåò
        // ...until it is chosen.
        {"Windows-1251 chosen", russian1251, "WINDOWS-1251", Russian},
        {"GBK chosen", fixtures::encodeText("\xE6\x89\x8B\xE6\x9E\xAA", "GBK"), "GBK", "\xE6\x89\x8B\xE6\x9E\xAA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh copy of the English events and swaps only event 2's text,
        // so any difference comes from its encoding.
        std::vector<fixtures::ScriptEvent> events = fixtures::englishEvents();
        events[2].text = c.text;
        EXPECT_EQ(weaponTwoAfterLoading(fixtures::eventScript(events, 13), c.chosen), c.expected);
    }
}

}  // namespace
