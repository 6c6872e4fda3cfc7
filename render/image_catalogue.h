// Every picture the editor draws, by name. The pixel data lives in
// render/images/ as XPM text and is decoded during compilation; the records
// that show a picture hold which one it is, never its pixels.
#pragma once

#include <cstdint>

// Every set of pictures once: its name in the catalogue's list, its XPM, and
// the width, height and number of frames each picture of it has. The
// catalogue, the picture names below and the atlas all come from this
// table; no size is written anywhere else.
#define PICTURE_SETS(ROW)                                                    \
    ROW(FrameTopLeft, "frameTopLeft", frameTopLeftXpm, 8, 12, 1)             \
    ROW(FrameTop, "frameTop", frameTopXpm, 232, 12, 1)                       \
    ROW(FrameTopRight, "frameTopRight", frameTopRightXpm, 4, 12, 1)          \
    ROW(FrameLeft, "frameLeft", frameLeftXpm, 8, 24, 1)                      \
    ROW(FrameRight, "frameRight", frameRightXpm, 4, 24, 1)                   \
    ROW(FrameBottomLeft, "frameBottomLeft", frameBottomLeftXpm, 8, 12, 1)    \
    ROW(FrameBottom, "frameBottom", frameBottomXpm, 232, 12, 1)              \
    ROW(FrameBottomRight, "frameBottomRight", frameBottomRightXpm, 4, 12, 1) \
    ROW(ArmsBanner, "armsBanner", armsBannerXpm, 64, 8, 1)                   \
    ROW(ItemBanner, "itemBanner", itemBannerXpm, 64, 8, 1)                   \
    ROW(WeaponIcons, "weaponIconSheet", weaponIconSheetXpm, 16, 16, 10)      \
    ROW(ItemIcons, "itemIconSheet", itemIconSheetXpm, 32, 16, 39)            \
    ROW(NoWeaponIcon, "noWeaponIcon", noWeaponIconXpm, 16, 16, 1)            \
    ROW(NoItemIcon, "noItemIcon", noItemIconXpm, 32, 16, 1)                  \
    ROW(SlotGlyphs, "slotDigits", slotGlyphsXpm, 8, 8, 12)                   \
    ROW(LevelLabel, "levelLabel", levelLabelXpm, 16, 8, 1)                   \
    ROW(BlankCell, "blankCell", blankCellXpm, 8, 8, 1)                       \
    ROW(SlotFrames, "slotFrames", slotFramesXpm, 40, 40, 4)                  \
    ROW(ItemCursors, "itemCursors", itemCursorsXpm, 32, 16, 4)               \
    ROW(HeartIcon, "heartIcon", heartIconXpm, 8, 8, 1)                       \
    ROW(Bars, "healthBarBack, expBarEmpty, expBarMax", barSetXpm, 40, 8, 3)  \
    ROW(HealthGlyphs, "healthDigits, healthBlankCell", healthGlyphsXpm, 8, 8, 11)

enum class PictureSet : uint8_t {
#define ENUM(set, name, xpm, width, height, frames) set,
    PICTURE_SETS(ENUM)
#undef ENUM
};

// Several pictures of one size, stored one after another as RGB bytes, top
// row first, rows packed (every width is a multiple of 4, so OpenGL's
// default unpack alignment fits).
struct ImageSet {
    int32_t width;
    int32_t height;
    int32_t frameCount;
    const unsigned char* pixels;

    constexpr const unsigned char* frame(int index) const { return pixels + index * width * height * 3; }
};

// The width, height and number of frames of every set, in PictureSet order.
struct PictureSetSize {
    int32_t width, height, frameCount;
};
inline constexpr PictureSetSize PictureSetSizes[] = {
#define SIZE(set, name, xpm, width, height, frames) {width, height, frames},
    PICTURE_SETS(SIZE)
#undef SIZE
};

// One picture: a frame of a set of the catalogue. This is what records hold
// and what drawImage draws.
struct Picture {
    PictureSet set;
    uint8_t frame;

    constexpr int32_t width() const { return PictureSetSizes[static_cast<int>(set)].width; }
    constexpr int32_t height() const { return PictureSetSizes[static_cast<int>(set)].height; }
    const unsigned char* pixels() const;  // for the atlas, the picture sheet and the tests
};

constexpr bool operator==(Picture a, Picture b) { return a.set == b.set && a.frame == b.frame; }
constexpr bool operator!=(Picture a, Picture b) { return !(a == b); }

// Panel frame pieces and the two section banners.
constexpr Picture frameTopLeft{PictureSet::FrameTopLeft, 0}, frameTop{PictureSet::FrameTop, 0},
    frameTopRight{PictureSet::FrameTopRight, 0};
constexpr Picture frameLeft{PictureSet::FrameLeft, 0}, frameRight{PictureSet::FrameRight, 0};
constexpr Picture frameBottomLeft{PictureSet::FrameBottomLeft, 0}, frameBottom{PictureSet::FrameBottom, 0},
    frameBottomRight{PictureSet::FrameBottomRight, 0};
constexpr Picture armsBanner{PictureSet::ArmsBanner, 0}, itemBanner{PictureSet::ItemBanner, 0};

// Icons: frame `frame` of each sheet, and black for a type that has none.
constexpr Picture weaponIcon(int frame) { return Picture{PictureSet::WeaponIcons, static_cast<uint8_t>(frame)}; }
constexpr Picture itemIcon(int frame) { return Picture{PictureSet::ItemIcons, static_cast<uint8_t>(frame)}; }
constexpr Picture noWeaponIcon{PictureSet::NoWeaponIcon, 0};
constexpr Picture noItemIcon{PictureSet::NoItemIcon, 0};

// Weapon tile pieces: the digits 0 to 9, then the dash and the slash.
constexpr Picture slotDigit(int digit) { return Picture{PictureSet::SlotGlyphs, static_cast<uint8_t>(digit)}; }
constexpr Picture dashImage{PictureSet::SlotGlyphs, 10}, slashImage{PictureSet::SlotGlyphs, 11};
constexpr Picture levelLabel{PictureSet::LevelLabel, 0}, blankCell{PictureSet::BlankCell, 0};
constexpr Picture slotFrameBright{PictureSet::SlotFrames, 0}, slotFrameDim{PictureSet::SlotFrames, 1},
    slotFrameSolidBright{PictureSet::SlotFrames, 2}, slotFrameSolidDim{PictureSet::SlotFrames, 3};

// Item cursors, black (or panel blue) inside so an icon ORed over shows.
constexpr Picture itemCursorBright{PictureSet::ItemCursors, 0}, itemCursorDim{PictureSet::ItemCursors, 1},
    emptyItemCursorBright{PictureSet::ItemCursors, 2}, emptyItemCursorDim{PictureSet::ItemCursors, 3};

// Health and experience displays: the digits 0 to 9, then an empty cell.
constexpr Picture heartIcon{PictureSet::HeartIcon, 0};
constexpr Picture healthBarBack{PictureSet::Bars, 0}, expBarEmpty{PictureSet::Bars, 1}, expBarMax{PictureSet::Bars, 2};
constexpr Picture healthDigit(int digit) { return Picture{PictureSet::HealthGlyphs, static_cast<uint8_t>(digit)}; }
constexpr Picture healthBlankCell{PictureSet::HealthGlyphs, 10};

// The catalogue as a list, in PictureSet order: for the atlas, the picture
// sheet and the size checks.
struct CatalogueEntry {
    const char* name;
    ImageSet images;
};
extern const CatalogueEntry imageCatalogue[];
extern const int imageCatalogueSize;
