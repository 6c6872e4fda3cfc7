// The descriptions of scripts other than the English release's, drawn in a
// real window and read back: a mod's words as the English ones, accented
// letters from Times Roman's own Latin-1, Japanese and Chinese as FreeType
// draws them from the font fontconfig picks, and long lines wrapped at the
// lower panel's width. The expected pictures are plain GLUT calls, or
// FreeType's own bitmaps placed by this test.
#include "app/startup.h"
#include "editors/item_slot.h"
#include "editors/ui_state.h"
#include "editors/weapon_slot.h"
#include "profile/field_map.h"
#include "render/primitives.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/reference_drawing.h"
#include "tools/temp_game_dir.h"

#include <GL/glut.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using reference::Area;
using reference::largeTexts;
using reference::picture;

// The lower panel's inside, where descriptions stand; compared whole.
constexpr Area Description{86, 3, 470, 128};

Region grab(const Area& a) { return capture(a.x, a.y, a.width, a.height); }

// Our own words.
const std::string JapanesePolarStar =
    "\xE3\x83\x9D\xE3\x83\xBC\xE3\x83\xA9\xE3\x83\xBC\xE3\x82\xB9\xE3\x82\xBF\xE3\x83\xBC";  // ポーラースター
const std::string JapaneseSmallGun = "\xE5\xB0\x8F\xE3\x81\x95\xE3\x81\xAA\xE9\x8A\x83";     // 小さな銃
const std::string ChineseStarGun = "\xE5\x8C\x97\xE6\x9E\x81\xE6\x98\x9F\xE6\x89\x8B\xE6\x9E\xAA";  // 北极星手枪
const std::string RussianPistol = "\xD0\x9F\xD0\xB8\xD1\x81\xD1\x82\xD0\xBE\xD0\xBB\xD0\xB5\xD1\x82";  // Пистолет

class Descriptions : public testing::Test {
protected:
    void SetUp() override {
        openTestWindow();
        startEditorOn(fixtures::demoProfile());
    }

    // Loads a script in place of the English one, the save left as it is.
    void loadScript(const fixtures::Bytes& script) {
        fixtures::writeFile("data/armsitem.tsc", script);
        uiState = UiState{};
        for (WeaponSlot& slot : weaponSlots) slot = WeaponSlot{};
        for (ItemSlot& slot : itemSlots) slot = ItemSlot{};
        loadEverything();
        ASSERT_EQ(uiState.gameTextMismatch, 0);
    }

    // The selected weapon slot's tile with the focus on the weapons: the
    // description is drawn with it. Only the lower panel is read back.
    Region weaponDescription(int slot) {
        uiState.focus = FocusWeapons;
        uiState.selectedWeaponSlot = slot;
        fillScreen(PanelBlue);
        weaponSlots[slot].drawTile(slot, uiState);
        return grab(Description);
    }

    Region itemDescription(int slot, bool second) {
        uiState.focus = FocusItems;
        uiState.selectedItemSlot = slot;
        uiState.altText = second ? 1 : 0;
        fillScreen(PanelBlue);
        itemSlots[slot].draw(slot, uiState);
        return grab(Description);
    }

    TempGameDir dir_;
};

// The demo save: weapon slot 0 holds type 2, slot 2 type 3; item slot 1
// holds type 2.
constexpr int PolarStarSlot = 0, FireballSlot = 2, MapSystemSlot = 1;

TEST_F(Descriptions, AModsUnchangedWordsAreDrawnAsTheEnglishAndAChangedWordDifferently) {
    const Region englishPolarStar = weaponDescription(PolarStarSlot);
    const Region englishFireball = weaponDescription(FireballSlot);
    const Region englishMapSystem = itemDescription(MapSystemSlot, true);
    ASSERT_FALSE(englishPolarStar == englishFireball);

    std::vector<fixtures::ScriptEvent> events = fixtures::englishEvents();
    events[3].text = "Fireball\r\nBouncing balls of fire.";  // one word changed: flame
    loadScript(fixtures::eventScript(events, 13));
    ASSERT_EQ(uiState.gameTextByEvents, 1);
    EXPECT_PIXELS(weaponDescription(PolarStarSlot), englishPolarStar);
    EXPECT_PIXELS(itemDescription(MapSystemSlot, true), englishMapSystem);
    EXPECT_FALSE(weaponDescription(FireballSlot) == englishFireball);
    EXPECT_PIXELS(weaponDescription(FireballSlot), picture(Description, PanelBlue, [] {
                      largeTexts({{"Fireball\r\nBouncing balls of fire.", 98, 95, reference::White}});
                  }));
}

// Latin-1 text as GLUT draws it when given the codes 160 to 255 themselves.
void latin1Text(const std::string& latin1, int x, int y) {
    usePlainGl();
    glColor3f(1, 1, 1);
    glRasterPos2i(x, y);
    for (unsigned char c : latin1) {
        if (c == '\r' || c == '\n') glRasterPos2i(x, y -= 16);
        glutBitmapCharacter(GLUT_BITMAP_TIMES_ROMAN_24, c);
    }
}

TEST_F(Descriptions, AccentedLettersAreTimesRomansOwn) {
    struct Case {
        const char* name;
        const char* encoding;
    };
    // "Espasa\r\nÉs lleugera i molt àgil; també talla ñ."
    const std::string words = "Espasa\r\n\xC3\x89s lleugera, \xC3\xA0gil; tamb\xC3\xA9 \xC3\xB1 \xC3\xBC.";
    const Case cases[] = {{"UTF-8", "UTF-8"}, {"Windows-1252", "WINDOWS-1252"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<fixtures::ScriptEvent> events = fixtures::englishEvents();
        events[2].text = fixtures::encodeText(words, c.encoding);
        loadScript(fixtures::eventScript(events, 10));
        EXPECT_PIXELS(weaponDescription(PolarStarSlot), picture(Description, PanelBlue, [&] {
                          latin1Text(fixtures::encodeText(words, "ISO-8859-1"), 98, 95);
                      }));
    }
}

// The oracle for letters outside Latin-1: FreeType's one-bit bitmaps at 24
// pixels from the font fontconfig picks for each letter, placed along the
// baseline by their own advances, in white.
class FreeTypeOracle {
public:
    FreeTypeOracle() {
        FcInit();
        FT_Init_FreeType(&library_);
    }

    // Draws one line of UTF-8 text with its baseline at (x, y), into the
    // window with glBitmap-free pixel writes. Fails the test for a letter
    // the font has no glyph for: that would be an empty box.
    void draw(const std::string& utf8, int x, int y) {
        usePlainGl();
        glColor3f(1, 1, 1);
        glPointSize(1);
        int pen = x;
        glBegin(GL_POINTS);
        for (char32_t code : codePoints(utf8)) {
            FT_Face face = faceFor(code);
            ASSERT_TRUE(face) << "no font for U+" << std::hex << static_cast<unsigned>(code);
            ASSERT_NE(FT_Get_Char_Index(face, code), 0u)
                << "the font has no glyph for U+" << std::hex << static_cast<unsigned>(code);
            ASSERT_EQ(FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
            const FT_GlyphSlot glyph = face->glyph;
            const FT_Bitmap& bitmap = glyph->bitmap;
            for (unsigned row = 0; row < bitmap.rows; ++row)
                for (unsigned column = 0; column < bitmap.width; ++column)
                    if (bitmap.buffer[row * bitmap.pitch + column / 8] & (0x80 >> (column % 8)))
                        glVertex2f(pen + glyph->bitmap_left + static_cast<float>(column) + 0.5f,
                                   y + glyph->bitmap_top - 1 - static_cast<float>(row) + 0.5f);
            pen += static_cast<int>(glyph->advance.x >> 6);
        }
        glEnd();
    }

private:
    static std::u32string codePoints(const std::string& utf8) {
        std::u32string result;
        for (std::size_t i = 0; i < utf8.size();) {
            const unsigned char c = utf8[i];
            const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            char32_t code = length == 1 ? c : c & (0x3F >> (length - 1));
            for (int k = 1; k < length; ++k) code = (code << 6) | (utf8[i + k] & 0x3F);
            result += code;
            i += length;
        }
        return result;
    }

    FT_Face faceFor(char32_t code) {
        FcPattern* wanted = FcPatternCreate();
        FcCharSet* letters = FcCharSetCreate();
        FcCharSetAddChar(letters, code);
        FcPatternAddCharSet(wanted, FC_CHARSET, letters);
        FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
        FcDefaultSubstitute(wanted);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, wanted, &result);
        FT_Face face = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            const std::string key = reinterpret_cast<const char*>(file) + std::string("#") + std::to_string(index);
            if (!faces_.count(key) &&
                FT_New_Face(library_, reinterpret_cast<const char*>(file), index, &faces_[key]) == 0)
                FT_Set_Pixel_Sizes(faces_[key], 0, 24);
            face = faces_[key];
        }
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(wanted);
        FcCharSetDestroy(letters);
        return face;
    }

    FT_Library library_ = nullptr;
    std::map<std::string, FT_Face> faces_;
};

TEST_F(Descriptions, JapaneseChineseAndCyrillicAreTheFontsOwnGlyphs) {
    struct Case {
        const char* name;
        std::string words;  // UTF-8
        const char* encoding;
        int key;
    };
    const Case cases[] = {
        {"Japanese in Shift-JIS, the original's key", JapanesePolarStar, "CP932", 57},
        {"Chinese in UTF-8", ChineseStarGun, "UTF-8", 10},
        {"Cyrillic in UTF-8, plain", RussianPistol, "UTF-8", -1},
    };
    FreeTypeOracle oracle;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<fixtures::ScriptEvent> events = fixtures::englishEvents();
        events[2].text = fixtures::encodeText(c.words, c.encoding);
        loadScript(fixtures::eventScript(events, c.key));
        const Region drawn = weaponDescription(PolarStarSlot);
        const Region expected = picture(Description, PanelBlue, [&] { oracle.draw(c.words, 98, 95); });
        EXPECT_PIXELS(drawn, expected);
        EXPECT_TRUE(anyPixelDiffers(98, 88, 300, 110, PanelBlue)) << "nothing drawn";
        // Drawn again, from the letters already in the atlas.
        EXPECT_PIXELS(weaponDescription(PolarStarSlot), expected);
    }
}

TEST_F(Descriptions, SystemLettersSurviveANewWindow) {
    std::vector<fixtures::ScriptEvent> events = fixtures::englishEvents();
    events[2].text = fixtures::encodeText(JapaneseSmallGun, "CP932");
    loadScript(fixtures::eventScript(events, 57));
    const Region before = weaponDescription(PolarStarSlot);
    reopenTestWindow();
    EXPECT_PIXELS(weaponDescription(PolarStarSlot), before);
}

TEST_F(Descriptions, ALongLineWrapsAtThePanelsWidthAfterItsLastSpace) {
    // The line fits up to "rapides" (under 444 pixels from x 98); with
    // " mortals" it would not.
    const std::string first = "Pistola petita i fiable que dispara rapides";
    const std::string second = "mortals curtes.";
    const int firstWidth =
        glutBitmapLength(GLUT_BITMAP_TIMES_ROMAN_24, reinterpret_cast<const unsigned char*>(first.c_str()));
    const int longerWidth = glutBitmapLength(GLUT_BITMAP_TIMES_ROMAN_24,
                                             reinterpret_cast<const unsigned char*>((first + " mortals").c_str()));
    ASSERT_LE(98 + firstWidth, 542);
    ASSERT_GT(98 + longerWidth, 542);

    struct Case {
        const char* name;
        std::string text;
        std::vector<reference::Text> lines;
    };
    const Case cases[] = {
        {"one long line",
         first + " " + second,
         {{first, 98, 95, reference::White}, {second, 98, 63, reference::White}}},
        {"after a line end",
         "Pistola\r\n" + first + " " + second,
         {{"Pistola\r\n" + first, 98, 95, reference::White}, {second, 98, 31, reference::White}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<fixtures::ScriptEvent> events = fixtures::englishEvents();
        events[2].text = c.text;
        loadScript(fixtures::eventScript(events, 13));
        EXPECT_PIXELS(weaponDescription(PolarStarSlot), picture(Description, PanelBlue, [&] { largeTexts(c.lines); }));
    }
}

TEST_F(Descriptions, ALongLineWithoutSpacesWrapsBeforeTheLetterThatDoesNotFit) {
    // Twenty-five 24-pixel letters reach past the panel's width; the oracle
    // finds where the first line must end by FreeType's advances.
    std::string words;
    for (int i = 0; i < 5; ++i) words += JapanesePolarStar.substr(0, 15);  // ポーラース, five times
    std::vector<fixtures::ScriptEvent> events = fixtures::englishEvents();
    events[2].text = words;
    loadScript(fixtures::eventScript(events, 13));
    const Region drawn = weaponDescription(PolarStarSlot);

    FreeTypeOracle oracle;
    // Every letter of these is 24 pixels wide in the font: 18 fit in 444.
    const std::size_t fits = 18 * 3;
    const Region expected = picture(Description, PanelBlue, [&] {
        oracle.draw(words.substr(0, fits), 98, 95);
        oracle.draw(words.substr(fits), 98, 63);
    });
    EXPECT_PIXELS(drawn, expected);
}

}  // namespace
