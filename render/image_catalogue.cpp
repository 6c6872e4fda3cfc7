#include "render/image_catalogue.h"

#include "editors/item_types.h"
#include "editors/weapon_types.h"
#include "render/pixmap.h"

#include <cstring>
#include <iterator>

namespace {

#include "render/images/arms_banner.xpm"
#include "render/images/bars.xpm"
#include "render/images/blank_cell.xpm"
#include "render/images/frame_bottom.xpm"
#include "render/images/frame_bottom_left.xpm"
#include "render/images/frame_bottom_right.xpm"
#include "render/images/frame_left.xpm"
#include "render/images/frame_right.xpm"
#include "render/images/frame_top.xpm"
#include "render/images/frame_top_left.xpm"
#include "render/images/frame_top_right.xpm"
#include "render/images/health_glyphs.xpm"
#include "render/images/heart_icon.xpm"
#include "render/images/item_banner.xpm"
#include "render/images/item_cursors.xpm"
#include "render/images/item_icons.xpm"
#include "render/images/level_label.xpm"
#include "render/images/slot_frames.xpm"
#include "render/images/slot_glyphs.xpm"
#include "render/images/weapon_icons.xpm"

// Every picture once: the set it is decoded into, the name the catalogue
// lists it by, its XPM, and the width, height and number of frames of the
// set. Decoding, the image records and the catalogue list below all come
// from this table; no size is written anywhere else.
#define PICTURES(ROW)                                                           \
    ROW(frameTopLeftSet, "frameTopLeft", frameTopLeftXpm, 8, 12, 1)             \
    ROW(frameTopSet, "frameTop", frameTopXpm, 232, 12, 1)                       \
    ROW(frameTopRightSet, "frameTopRight", frameTopRightXpm, 4, 12, 1)          \
    ROW(frameLeftSet, "frameLeft", frameLeftXpm, 8, 24, 1)                      \
    ROW(frameRightSet, "frameRight", frameRightXpm, 4, 24, 1)                   \
    ROW(frameBottomLeftSet, "frameBottomLeft", frameBottomLeftXpm, 8, 12, 1)    \
    ROW(frameBottomSet, "frameBottom", frameBottomXpm, 232, 12, 1)              \
    ROW(frameBottomRightSet, "frameBottomRight", frameBottomRightXpm, 4, 12, 1) \
    ROW(armsBannerSet, "armsBanner", armsBannerXpm, 64, 8, 1)                   \
    ROW(itemBannerSet, "itemBanner", itemBannerXpm, 64, 8, 1)                   \
    ROW(weaponIconSet, "weaponIconSheet", weaponIconSheetXpm, 16, 16, 10)       \
    ROW(itemIconSet, "itemIconSheet", itemIconSheetXpm, 32, 16, 39)             \
    ROW(slotGlyphSet, "slotDigits", slotGlyphsXpm, 8, 8, 12)                    \
    ROW(levelLabelSet, "levelLabel", levelLabelXpm, 16, 8, 1)                   \
    ROW(blankCellSet, "blankCell", blankCellXpm, 8, 8, 1)                       \
    ROW(slotFrameSet, "slotFrames", slotFramesXpm, 40, 40, 4)                   \
    ROW(itemCursorSet, "itemCursors", itemCursorsXpm, 32, 16, 4)                \
    ROW(heartIconSet, "heartIcon", heartIconXpm, 8, 8, 1)                       \
    ROW(barSet, "healthBarBack, expBarEmpty, expBarMax", barSetXpm, 40, 8, 3)   \
    ROW(healthGlyphSet, "healthDigits, healthBlankCell", healthGlyphsXpm, 8, 8, 11)

#define DECODE(set, name, xpm, width, height, frames)                              \
    constexpr auto set##Pixels = pixmap::decodePixmap<width, height, frames>(xpm); \
    constexpr ImageSet set{width, height, frames, set##Pixels.data()};
PICTURES(DECODE)
#undef DECODE

// Which WeaponTypeTable row each frame of weaponIconSheet belongs to.
constexpr int WeaponIconRows[10] = {1, 2, 3, 4, 5, 7, 9, 10, 12, 13};

// Which frame of itemIconSheet each ItemTypeTable row 1 to 39 takes.
constexpr int ItemIconFrames[ItemTypeCount] = {
    -1, 3, 25, 33, 23, 15, 8,  18, 20, 32, 17, 16, 9,  4,  14, 30, 13, 11, 5,  2,
    37, 0, 28, 6,  27, 36, 21, 12, 7,  35, 31, 10, 24, 34, 26, 29, 1,  22, 38, 19,
};

}  // namespace

#define LIST(set, name, xpm, width, height, frames) {name, set},
const CatalogueEntry imageCatalogue[] = {PICTURES(LIST)};
#undef LIST
const int imageCatalogueSize = static_cast<int>(std::size(imageCatalogue));

const PixelImage frameTopLeft = frameTopLeftSet.image(0);
const PixelImage frameTop = frameTopSet.image(0);
const PixelImage frameTopRight = frameTopRightSet.image(0);
const PixelImage frameLeft = frameLeftSet.image(0);
const PixelImage frameRight = frameRightSet.image(0);
const PixelImage frameBottomLeft = frameBottomLeftSet.image(0);
const PixelImage frameBottom = frameBottomSet.image(0);
const PixelImage frameBottomRight = frameBottomRightSet.image(0);
const PixelImage armsBanner = armsBannerSet.image(0);
const PixelImage itemBanner = itemBannerSet.image(0);

const ImageSet weaponIconSheet = weaponIconSet;
const ImageSet itemIconSheet = itemIconSet;

const ImageSet slotDigits = slotGlyphSet;
const PixelImage dashImage = slotGlyphSet.image(10);
const PixelImage slashImage = slotGlyphSet.image(11);
const PixelImage levelLabel = levelLabelSet.image(0);
const PixelImage blankCell = blankCellSet.image(0);
const PixelImage slotFrameBright = slotFrameSet.image(0);
const PixelImage slotFrameDim = slotFrameSet.image(1);
const PixelImage slotFrameSolidBright = slotFrameSet.image(2);
const PixelImage slotFrameSolidDim = slotFrameSet.image(3);

const PixelImage itemCursorBright = itemCursorSet.image(0);
const PixelImage itemCursorDim = itemCursorSet.image(1);
const PixelImage emptyItemCursorBright = itemCursorSet.image(2);
const PixelImage emptyItemCursorDim = itemCursorSet.image(3);

const PixelImage heartIcon = heartIconSet.image(0);
const PixelImage healthBarBack = barSet.image(0);
const PixelImage expBarEmpty = barSet.image(1);
const PixelImage expBarMax = barSet.image(2);
const ImageSet healthDigits{healthGlyphSet.width, healthGlyphSet.height, 10, healthGlyphSet.pixels};
const PixelImage healthBlankCell = healthGlyphSet.image(10);

void assembleWeaponIcons() {
    for (int frame = 0; frame < weaponIconSheet.frameCount; ++frame)
        std::memcpy(WeaponTypeTable[WeaponIconRows[frame]].icon, weaponIconSheet.frame(frame), WeaponIconBytes);
}

void assembleItemIcons() {
    for (int row = 1; row < ItemTypeCount; ++row)
        std::memcpy(ItemTypeTable[row].icon, itemIconSheet.frame(ItemIconFrames[row]), ItemIconBytes);
}
