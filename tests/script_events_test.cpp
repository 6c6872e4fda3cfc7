/*
 * Tests for reading item and weapon descriptions out of the game's event script. decodeScript
 * undoes the byte key, holdsEvents decides whether a buffer has any "#dddd" event line, and
 * eventText finds the shown text of one event. weaponEvent, itemEvent and itemSecondEvent map type
 * numbers to event numbers. The last tests write a script into a temporary game folder, run
 * loadEverything, then read the descriptions and the gameText flags in uiState.
 */
#include "profile/script_events.h"
#include "app/startup.h"
#include "editors/item_types.h"
#include "editors/ui_state.h"
#include "editors/weapon_types.h"
#include "profile/game_text.h"
#include "tools/temp_game_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace {

using fixtures::Bytes;

// Slices the script at the offsets eventText returns. found is filled only when a pointer is
// given, so callers that only want the text can omit it.
std::string textOf(const std::string& script, int event, bool* found = nullptr) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(script.data());
    const EventText text = eventText(bytes, script.size(), event);
    if (found) *found = text.found;
    return script.substr(text.start, text.length);
}

TEST(ScriptEvents, DecodingLowersEveryByteButTheMiddleOneByItsValue) {
    struct Case {
        const char* name;
        int key;
    };
    // The English release's key, the Japanese original's, and two of
    // translations and mods.
    const Case cases[] = {{"key 32", 32}, {"key 57", 57}, {"key 10", 10}, {"key 13", 13}, {"plain", -1}};
    // The first event's text spans two lines, so the CR LF pair inside a text must survive
    // encoding and decoding.
    const std::vector<fixtures::ScriptEvent> events = {{1002, "Polar Star\r\nA trusty pistol."},
                                                       {5001, "Arthur's Key"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = fixtures::eventScript(events, c.key);
        const Bytes plain = fixtures::eventScript(events, -1);
        // Encoding must not change the size, or the byte-by-byte comparison below would be
        // meaningless.
        ASSERT_EQ(file.size(), plain.size());
        decodeScript(file.data(), file.size());
        for (std::size_t i = 0; i < file.size(); ++i)
            if (i != file.size() / 2) {
                ASSERT_EQ(file[i], plain[i]) << "byte " << i;
            }
        // The middle byte is the key itself, left as it is.
        EXPECT_EQ(file[file.size() / 2], c.key < 0 ? ' ' : c.key);
    }
}

TEST(ScriptEvents, APlainScriptStartsWithEventZeroAndIsLeftAlone) {
    Bytes file = {'#', '0', '0', '0', '0', '\r', '\n', 'A', 'B', 'C', 'D'};
    const Bytes before = file;
    decodeScript(file.data(), file.size());
    EXPECT_EQ(file, before);
    // The same start raised by a key is decoded.
    Bytes encoded = {'#' + 5, '0' + 5, 5, '0' + 5, '0' + 5};
    decodeScript(encoded.data(), encoded.size());
    EXPECT_EQ(encoded, (Bytes{'#', '0', 5, '0', '0'}));
}

// Each case shows where the text starts and stops. It starts after the leading run of commands, or
// at the line start when there is none (5001). It stops at the next command (1003 stops at <WAI)
// or at the next event line (5003 keeps its CR LF). An event with only commands is found but empty
// (5002).
TEST(ScriptEvents, TheTextIsWhatTheMessageShowsFirstUpToTheNextCommand) {
    const std::string script =
        "#0000\r\n<END\r\n"
        "#1002\r\n<MSG<TURPolar Star\r\nSmall.<NOD<END\r\n"
        "#1003\r\n<MSG<FL+1563<TRA0012:0091:0016:0011Fire <3 ball<WAI0010 more<END\r\n"
        "#5001\r\nNo command first<END\r\n"
        "#5002\r\n<MSG<END\r\n"
        "#5003\r\n<MSG<TURRuns to the next event\r\n"
        "#5004 a comment on the number line\r\n<MSG<TURAfter the comment<END\r\n"
        "x#5005\r\n<MSG<TURNot an event: the line does not start with it<END\r\n"
        "#6007\r\n<MSG<TURLast, without an end";
    struct Case {
        int event;
        bool found;
        const char* text;
    };
    // 5004 shows that anything after the four digits on the number line is skipped. 5005 shows
    // that an event must start its line. 1000 is absent from the script.
    const Case cases[] = {
        {1002, true, "Polar Star\r\nSmall."},
        {1003, true, "Fire <3 ball"},  // "<3 b" is no command: three capitals make one
        {5001, true, "No command first"},
        {5002, true, ""},
        {5003, true, "Runs to the next event\r\n"},
        {5004, true, "After the comment"},
        {5005, false, ""},
        {6007, true, "Last, without an end"},
        {1000, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        bool found = false;
        EXPECT_EQ(textOf(script, c.event, &found), c.text);
        EXPECT_EQ(found, c.found);
    }
}

TEST(ScriptEvents, AFileWithoutAnEventLineHoldsNone) {
    struct Case {
        const char* name;
        std::string text;
        bool events;
    };
    // An event line needs '#' and four digits at the file's start or just after a newline. Three
    // digits or a leading character do not count.
    const Case cases[] = {
        {"an event", "#1234\r\n<END", true},
        {"an event after a line", "text\n#0001", true},
        {"a number of three digits", "#123\r\n", false},
        {"not at a line's start", "x#1234\r\n", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(holdsEvents(reinterpret_cast<const unsigned char*>(c.text.data()), c.text.size()), c.events);
    }
    // The English release's generated file, cut one short, is no script.
    Bytes plain = fixtures::gameText(9304);
    decodeScript(plain.data(), plain.size());
    EXPECT_FALSE(holdsEvents(plain.data(), plain.size()));
}

TEST(ScriptEvents, WeaponsAndItemsShowTheirEvents) {
    EXPECT_EQ(weaponEvent(0), 1000);
    EXPECT_EQ(weaponEvent(2), 1002);
    EXPECT_EQ(weaponEvent(13), 1013);
    // The placeholder weapon numbers fall back to event 1000, the one used for weapon 0.
    for (int placeholder : {6, 8, 11}) EXPECT_EQ(weaponEvent(placeholder), 1000);
    // Items use two event blocks, 5000+n and 6000+n, so item 24 gives 5024 and 6024.
    EXPECT_EQ(itemEvent(24), 5024);
    EXPECT_EQ(itemSecondEvent(24), 6024);
}

// Creates "data" and then the file's own folder, so nested places like data/base exist before the
// write. uiState is reset so flags from the previous case cannot leak into this one.
void loadScript(const std::string& path, const Bytes& file) {
    TempGameDir dir;
    mkdir(dir.file("data").c_str(), 0755);
    const std::string folder = path.substr(0, path.rfind('/'));
    mkdir(dir.file(folder).c_str(), 0755);
    dir.write(path, file);
    uiState = UiState{};
    loadEverything();
}

TEST(ScriptEvents, AnyScriptOfTheGameLoadsItsDescriptionsByEvent) {
    struct Case {
        const char* name;
        const char* path;
        int key;
    };
    const Case cases[] = {
        {"the Japanese original's key", "data/armsitem.tsc", 57},
        {"a translation's key", "data/ArmsItem.tsc", 10},
        {"a mod's key", "data/armsitem.tsc", 13},
        {"plain text", "data/armsitem.tsc", -1},
        {"the + edition's place", "data/base/armsitem.tsc", 32},
        {"the + edition's place, its own spelling", "data/Base/ArmsItem.tsc", 32},
    };
    std::vector<fixtures::ScriptEvent> events = fixtures::englishEvents();
    // Index 2 holds weapon 2's event. It is reworded so the check can tell text read by event from
    // the English positions.
    events[2].text = "POLAR STAR\r\nA pistol.";  // weapon 2, as the + edition words it
    // Index 14+24 is item 24's first text, which assumes the fixture lists the 14 weapon events
    // first.
    events.erase(events.begin() + 14 + 24);      // item 24's first text is missing
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadScript(c.path, fixtures::eventScript(events, c.key));
        EXPECT_EQ(uiState.gameTextFound, 1);
        EXPECT_EQ(uiState.gameTextMismatch, 0);
        EXPECT_EQ(uiState.gameTextByEvents, 1);
        EXPECT_STREQ(gameTextPath(), c.path);
        char buffer[500];
        EXPECT_STREQ(weaponTypeDescription(2, true, buffer, sizeof buffer), "POLAR STAR\r\nA pistol.");
        EXPECT_EQ(weaponTypeDescription(13, true, buffer, sizeof buffer), fixtures::weaponDescription(13));
        // Weapon 8 is a placeholder, so it reads event 1000 and shows weapon 0's description.
        EXPECT_EQ(weaponTypeDescription(8, true, buffer, sizeof buffer), fixtures::weaponDescription(0));
        EXPECT_EQ(itemTypeDescription(39, false, true, buffer, sizeof buffer), fixtures::itemDescription(39, false));
        EXPECT_EQ(itemTypeDescription(24, true, true, buffer, sizeof buffer), fixtures::itemDescription(24, true));
        // A missing event yields an empty string rather than a neighbour's text.
        EXPECT_STREQ(itemTypeDescription(24, false, true, buffer, sizeof buffer), "") << "a missing event";
    }
}

TEST(ScriptEvents, TheEnglishReleasesFileKeepsItsPositions) {
    loadScript("data/armsitem.tsc", fixtures::gameText());
    // The English file is read by position, so gameTextByEvents stays 0 even though the file loads
    // without a mismatch.
    EXPECT_EQ(uiState.gameTextByEvents, 0);
    EXPECT_EQ(uiState.gameTextMismatch, 0);
    char buffer[500];
    EXPECT_EQ(weaponTypeDescription(2, false, buffer, sizeof buffer), fixtures::weaponDescription(2));
    EXPECT_EQ(itemTypeDescription(14, true, false, buffer, sizeof buffer), fixtures::itemDescription(14, true));
}

TEST(ScriptEvents, AFileWithNoEventsIsRefused) {
    // A truncated English file, a buffer of plain letters and an empty file all hold no event
    // line. The file is still found, but it is flagged as a mismatch and is not read by event.
    for (const Bytes& file : {fixtures::gameText(9304), Bytes(20000, 'a'), Bytes()}) {
        loadScript("data/armsitem.tsc", file);
        EXPECT_EQ(uiState.gameTextFound, 1);
        EXPECT_EQ(uiState.gameTextMismatch, 1);
        EXPECT_EQ(uiState.gameTextByEvents, 0);
    }
}

}  // namespace
