/*
 * Checks how loadEverything reads the game's armsitem.tsc into ArmsItemText, and how
 * descriptionText copies one description out of it. Each case writes a file into a fresh
 * TempGameDir, resets uiState and loads. It then checks the gameTextFound and gameTextMismatch
 * flags and the stored characters. Stored characters are the file's bytes less 32, with 0 ending
 * the text, so each check subtracts 32 from the byte it expects.
 */
#include "profile/game_text.h"
#include "app/startup.h"
#include "editors/item_types.h"
#include "editors/ui_state.h"
#include "editors/weapon_types.h"
#include "tools/temp_game_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using fixtures::Bytes;

// Copies the description at offset into a 600-byte buffer and returns it as a string. capacity
// counts the terminator and must not exceed 600, the buffer's size.
std::string description(int offset, std::size_t capacity = 500) {
    char text[600];
    return descriptionText(offset, text, capacity);
}

void loadFresh() {
    // Resetting uiState first stops a flag set by an earlier case from passing for one that this
    // load should have set.
    uiState = UiState{};
    loadEverything();
}

TEST(GameText, LoadsTextModeCharactersAndChecksTheLength) {
    struct Case {
        const char* name;
        std::function<Bytes()> file;
        int gameTextMismatch;
        std::function<void(const Bytes&)> check;
    };
    const Case cases[] = {
        {"the real length", [] { return fixtures::gameText(); }, 0,
         [](const Bytes& file) {
             EXPECT_EQ(ArmsItemText[0], static_cast<unsigned char>(file[0] - 32));
             EXPECT_EQ(ArmsItemText[9305], 0);
         }},
        {"one CR LF pair in 9306 bytes",
         [] {
             Bytes file = fixtures::gameText();
             // Turning byte 20 into CR and inserting an LF makes the file one byte longer. The
             // pair must still load as one '\n', so the description at 42 stays where the fixture
             // has it.
             file[20] = '\r';
             file.insert(file.begin() + 21, '\n');
             return file;
         },
         0,
         [](const Bytes&) {
             EXPECT_EQ(ArmsItemText[20], static_cast<unsigned char>('\n' - 32));
             EXPECT_EQ(description(42), fixtures::weaponDescription(0)) << "later text is not shifted";
         }},
        {"a lone CR stays a character",
         [] {
             Bytes file = fixtures::gameText();
             file[20] = '\r';
             return file;
         },
         0, [](const Bytes&) { EXPECT_EQ(ArmsItemText[20], static_cast<unsigned char>('\r' - 32)); }},
        {"Ctrl+Z at 9000 ends the text",
         [] {
             Bytes file = fixtures::gameText();
             // Byte 26 ends loading at 9000, which leaves the text short and so sets the mismatch
             // flag.
             file[9000] = 26;
             return file;
         },
         1, [](const Bytes&) { EXPECT_EQ(ArmsItemText[9000], 0); }},
        {"byte 255 is stored as 223",
         [] {
             Bytes file = fixtures::gameText();
             // 255 less 32 is 223, so the offset of 32 applies to bytes above the printable range
             // too.
             file[10] = 255;
             return file;
         },
         0, [](const Bytes&) { EXPECT_EQ(ArmsItemText[10], 223); }},
        {"20000 bytes fill the array and no further", [] { return Bytes(20000, 'a'); }, 1,
         [](const Bytes&) { EXPECT_EQ(ArmsItemText[ArmsItemTextSize - 1], 'a' - 32); }},
        {"9304 characters", [] { return fixtures::gameText(9304); }, 1, [](const Bytes&) {}},
        {"empty file", [] { return Bytes(); }, 1, [](const Bytes&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameDir dir;
        const Bytes file = c.file();
        dir.write("data/armsitem.tsc", file);
        loadFresh();
        EXPECT_EQ(uiState.gameTextFound, 1);
        EXPECT_EQ(uiState.gameTextMismatch, c.gameTextMismatch);
        c.check(file);
    }
}

TEST(GameText, MissingOrDirectoryIsNotFound) {
    for (bool asDirectory : {false, true}) {
        TempGameDir dir;
        // A directory under the file's name must count as not found, the same as no entry at all.
        if (asDirectory) mkdir(dir.file("data/armsitem.tsc").c_str(), 0755);
        loadFresh();
        EXPECT_EQ(uiState.gameTextFound, 0);
        EXPECT_EQ(uiState.gameTextMismatch, 0);
    }
}

TEST(GameText, FindsTheGamesOwnSpelling) {
    TempGameDir dir;
    // Removing the lower-case directory leaves only the capitalised path for the loader to find.
    rmdir(dir.file("data").c_str());
    mkdir(dir.file("Data").c_str(), 0755);
    dir.write("Data/ArmsItem.tsc", fixtures::gameText());
    loadFresh();
    EXPECT_EQ(uiState.gameTextFound, 1);
    EXPECT_EQ(uiState.gameTextMismatch, 0);
    EXPECT_EQ(description(WeaponTypeTable[1].textOffset), fixtures::weaponDescription(1));
}

TEST(GameText, EveryDescriptionComesOutWhole) {
    TempGameDir dir;
    dir.write("data/armsitem.tsc", fixtures::gameText());
    loadFresh();
    // Each description must come out whole from its table offset. Items use a capacity of 300 and
    // are checked for both the first and the alternate text.
    for (int type = 0; type < WeaponTypeCount; ++type)
        EXPECT_EQ(description(WeaponTypeTable[type].textOffset), fixtures::weaponDescription(type));
    for (int type = 0; type < ItemTypeCount; ++type) {
        EXPECT_EQ(description(ItemTypeTable[type].textOffset, 300), fixtures::itemDescription(type, false));
        // Item 14's second text runs through the unencoded key in the middle
        // of the file; it must not stop there.
        EXPECT_EQ(description(ItemTypeTable[type].altTextOffset, 300), fixtures::itemDescription(type, true));
    }
}

TEST(DescriptionText, StopsAtTheMarkerTheCapacityOrTheEnd) {
    std::memset(ArmsItemText, 'q', sizeof ArmsItemText);
    std::memcpy(ArmsItemText + 100, "TenLetters<", 11);
    ArmsItemText[200] = '<';

    EXPECT_EQ(description(100), "TenLetters");
    EXPECT_EQ(description(200), "");
    EXPECT_EQ(description(100, 5), "TenL") << "capacity includes the terminator";
    // Starting three characters before the end, with no '<' in the way, must stop at the end and
    // give exactly three letters.
    EXPECT_EQ(description(ArmsItemTextSize - 3), "qqq") << "no marker before the end of the text";
    char tiny[1] = {'x'};
    // A capacity of 1 leaves room for the terminator only.
    EXPECT_STREQ(descriptionText(100, tiny, 1), "");
}

}  // namespace
