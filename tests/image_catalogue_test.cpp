/*
 * Checks the picture data the drawing code uses. It covers each named Picture's width, height and
 * pixel pointer, the frame counts of the icon and glyph sets in imageCatalogue, and how
 * WeaponTypeTable and ItemTypeTable take their icons from those sets. The black-icon and
 * side-piece checks size their byte ranges at three bytes per pixel. The dash and slash pictures
 * are checked against frames of the slot glyph set by comparing pixel pointers.
 */
#include "render/image_catalogue.h"
#include "editors/item_types.h"
#include "editors/weapon_types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

namespace {

// The sizes of the very records the drawing code draws, as the pictures'
// list gives them.
TEST(ImageCatalogue, EveryPictureDrawnHasItsListedSize) {
    struct Named {
        const char* name;
        Picture picture;
        int width, height;
    };
    const Named pictures[] = {
        {"frameTopLeft", frameTopLeft, 8, 12},
        {"frameTop", frameTop, 232, 12},
        {"frameTopRight", frameTopRight, 4, 12},
        {"frameLeft", frameLeft, 8, 24},
        {"frameRight", frameRight, 4, 24},
        {"frameBottomLeft", frameBottomLeft, 8, 12},
        {"frameBottom", frameBottom, 232, 12},
        {"frameBottomRight", frameBottomRight, 4, 12},
        {"armsBanner", armsBanner, 64, 8},
        {"itemBanner", itemBanner, 64, 8},
        {"dashImage", dashImage, 8, 8},
        {"slashImage", slashImage, 8, 8},
        {"levelLabel", levelLabel, 16, 8},
        {"blankCell", blankCell, 8, 8},
        {"slotFrameBright", slotFrameBright, 40, 40},
        {"slotFrameDim", slotFrameDim, 40, 40},
        {"slotFrameSolidBright", slotFrameSolidBright, 40, 40},
        {"slotFrameSolidDim", slotFrameSolidDim, 40, 40},
        {"itemCursorBright", itemCursorBright, 32, 16},
        {"itemCursorDim", itemCursorDim, 32, 16},
        {"emptyItemCursorBright", emptyItemCursorBright, 32, 16},
        {"emptyItemCursorDim", emptyItemCursorDim, 32, 16},
        {"heartIcon", heartIcon, 8, 8},
        {"healthBarBack", healthBarBack, 40, 8},
        {"healthBlankCell", healthBlankCell, 8, 8},
        {"expBarEmpty", expBarEmpty, 40, 8},
        {"expBarMax", expBarMax, 40, 8},
        {"a weapon icon", weaponIcon(9), 16, 16},
        {"no weapon icon", noWeaponIcon, 16, 16},
        {"an item icon", itemIcon(38), 32, 16},
        {"no item icon", noItemIcon, 32, 16},
        {"a slot digit", slotDigit(9), 8, 8},
        {"a health digit", healthDigit(9), 8, 8},
    };
    for (const Named& p : pictures) {
        EXPECT_EQ(p.picture.width(), p.width) << p.name;
        EXPECT_EQ(p.picture.height(), p.height) << p.name;
        EXPECT_NE(p.picture.pixels(), nullptr) << p.name;
    }
    struct Set {
        const char* name;
        PictureSet set;
        int frames;
    };
    const Set sets[] = {
        {"weaponIconSheet", PictureSet::WeaponIcons, 10},
        {"itemIconSheet", PictureSet::ItemIcons, 39},
        {"slotDigits", PictureSet::SlotGlyphs, 12},      // the ten digits, the dash and the slash
        {"healthDigits", PictureSet::HealthGlyphs, 11},  // and the empty cell
    };
    // frames is the frameCount of the set's images, looked up by casting the PictureSet value to
    // int.
    for (const Set& s : sets) EXPECT_EQ(imageCatalogue[static_cast<int>(s.set)].images.frameCount, s.frames) << s.name;
    // The frames that stand for pictures of their own are the listed ones.
    EXPECT_EQ(dashImage.pixels(), imageCatalogue[static_cast<int>(PictureSet::SlotGlyphs)].images.frame(10));
    EXPECT_EQ(slashImage.pixels(), imageCatalogue[static_cast<int>(PictureSet::SlotGlyphs)].images.frame(11));
}

// The picture sheet lists every set with rows that suit OpenGL's default
// unpack alignment.
TEST(ImageCatalogue, EveryListedSetHasRowsOfWholeWords) {
    // A width that is a multiple of 4 gives a row length in bytes that is also a multiple of 4. At
    // three bytes per pixel, 232 pixels make 696 bytes, which suits OpenGL's default unpack
    // alignment of 4.
    for (int i = 0; i < imageCatalogueSize; ++i)
        EXPECT_EQ(imageCatalogue[i].images.width % 4, 0) << imageCatalogue[i].name;
    EXPECT_EQ(imageCatalogueSize, 22) << "every picture file is listed once";
}

// True when every one of the given bytes is zero; an empty range counts as all black.
bool allBlack(const unsigned char* pixels, int bytes) {
    return std::all_of(pixels, pixels + bytes, [](unsigned char b) { return b == 0; });
}

TEST(ImageCatalogue, IconTablesAreFilledFromTheSheets) {
    // Weapon rows 0, 6, 8 and 11 take no frame from the weapon sheet, so they show noWeaponIcon,
    // whose pixels must all be zero.
    for (int row : {0, 6, 8, 11}) {
        EXPECT_EQ(WeaponTypeTable[row].icon, noWeaponIcon) << row;
        EXPECT_TRUE(allBlack(WeaponTypeTable[row].icon.pixels(), 16 * 16 * 3)) << row;
    }
    EXPECT_EQ(ItemTypeTable[0].icon, noItemIcon);
    EXPECT_TRUE(allBlack(ItemTypeTable[0].icon.pixels(), 32 * 16 * 3));
    std::set<int> framesUsed;
    // Each item row from 1 on must name a frame of the item sheet. Finding 39 distinct frames
    // among them shows that no two rows share one.
    for (int row = 1; row < ItemTypeCount; ++row) {
        EXPECT_EQ(ItemTypeTable[row].icon.set, PictureSet::ItemIcons) << row;
        framesUsed.insert(ItemTypeTable[row].icon.frame);
    }
    EXPECT_EQ(framesUsed.size(), 39u) << "every item frame is used exactly once";
}

TEST(ImageCatalogue, EveryIconRowTakesItsListedFrame) {
    struct WeaponFrame {
        int frame, row;
    };
    // Frames 0 to 9 go to weapon rows in order, skipping the rows that have no icon. Row 5 takes
    // frame 4, and the next frame, 5, goes to row 7.
    const WeaponFrame weaponFrames[] = {{0, 1}, {1, 2}, {2, 3},  {3, 4},  {4, 5},
                                        {5, 7}, {6, 9}, {7, 10}, {8, 12}, {9, 13}};
    for (const WeaponFrame& w : weaponFrames)
        EXPECT_EQ(WeaponTypeTable[w.row].icon, weaponIcon(w.frame))
            << "weapon row " << w.row << " takes frame " << w.frame;

    struct ItemFrame {
        int row, frame;
    };
    // Item frames follow no order of rows; for example row 21 takes frame 0 and row 1 takes frame
    // 3.
    const ItemFrame itemFrames[] = {
        {1, 3},   {2, 25},  {3, 33},  {4, 23},  {5, 15},  {6, 8},   {7, 18},  {8, 20},  {9, 32},  {10, 17},
        {11, 16}, {12, 9},  {13, 4},  {14, 14}, {15, 30}, {16, 13}, {17, 11}, {18, 5},  {19, 2},  {20, 37},
        {21, 0},  {22, 28}, {23, 6},  {24, 27}, {25, 36}, {26, 21}, {27, 12}, {28, 7},  {29, 35}, {30, 31},
        {31, 10}, {32, 24}, {33, 34}, {34, 26}, {35, 29}, {36, 1},  {37, 22}, {38, 38}, {39, 19},
    };
    for (const ItemFrame& i : itemFrames)
        EXPECT_EQ(ItemTypeTable[i.row].icon, itemIcon(i.frame)) << "item row " << i.row << " takes frame " << i.frame;
}

TEST(ImageCatalogue, SidePiecesRepeatEveryEightRows) {
    struct Piece {
        const char* name;
        Picture image;
    };
    for (const Piece& p : {Piece{"frameLeft", frameLeft}, Piece{"frameRight", frameRight}}) {
        // Each row holds width × 3 bytes. Comparing row r with row r+8 for every r whose partner
        // exists checks a period of eight, so for the 24-row side pieces rows 0 to 15 are
        // compared.
        const int rowBytes = p.image.width() * 3;
        for (int row = 0; row + 8 < p.image.height(); ++row)
            EXPECT_EQ(std::memcmp(p.image.pixels() + row * rowBytes, p.image.pixels() + (row + 8) * rowBytes, rowBytes),
                      0)
                << p.name << " rows " << row << " and " << row + 8;
    }
}

}  // namespace
