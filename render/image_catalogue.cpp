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

using pixmap::decodePixmap;

constexpr auto frameTopLeftPixels = decodePixmap<8, 12, 1>(frameTopLeftXpm);
constexpr auto frameTopPixels = decodePixmap<232, 12, 1>(frameTopXpm);
constexpr auto frameTopRightPixels = decodePixmap<4, 12, 1>(frameTopRightXpm);
constexpr auto frameLeftPixels = decodePixmap<8, 24, 1>(frameLeftXpm);
constexpr auto frameRightPixels = decodePixmap<4, 24, 1>(frameRightXpm);
constexpr auto frameBottomLeftPixels = decodePixmap<8, 12, 1>(frameBottomLeftXpm);
constexpr auto frameBottomPixels = decodePixmap<232, 12, 1>(frameBottomXpm);
constexpr auto frameBottomRightPixels = decodePixmap<4, 12, 1>(frameBottomRightXpm);
constexpr auto armsBannerPixels = decodePixmap<64, 8, 1>(armsBannerXpm);
constexpr auto itemBannerPixels = decodePixmap<64, 8, 1>(itemBannerXpm);
constexpr auto weaponIconPixels = decodePixmap<16, 16, 10>(weaponIconSheetXpm);
constexpr auto itemIconPixels = decodePixmap<32, 16, 39>(itemIconSheetXpm);
constexpr auto slotGlyphPixels = decodePixmap<8, 8, 12>(slotGlyphsXpm);
constexpr auto levelLabelPixels = decodePixmap<16, 8, 1>(levelLabelXpm);
constexpr auto blankCellPixels = decodePixmap<8, 8, 1>(blankCellXpm);
constexpr auto slotFramePixels = decodePixmap<40, 40, 4>(slotFramesXpm);
constexpr auto itemCursorPixels = decodePixmap<32, 16, 4>(itemCursorsXpm);
constexpr auto heartIconPixels = decodePixmap<8, 8, 1>(heartIconXpm);
constexpr auto barPixels = decodePixmap<40, 8, 3>(barSetXpm);
constexpr auto healthGlyphPixels = decodePixmap<8, 8, 11>(healthGlyphsXpm);

constexpr ImageSet single(int width, int height, const unsigned char* pixels) {
    return ImageSet{width, height, 1, pixels};
}

const ImageSet slotFrames{40, 40, 4, slotFramePixels.data()};
const ImageSet itemCursors{32, 16, 4, itemCursorPixels.data()};
const ImageSet bars{40, 8, 3, barPixels.data()};
const ImageSet healthGlyphs{8, 8, 11, healthGlyphPixels.data()};

// Which WeaponTypeTable row each frame of weaponIconSheet belongs to.
constexpr int WeaponIconRows[10] = {1, 2, 3, 4, 5, 7, 9, 10, 12, 13};

// Which frame of itemIconSheet each ItemTypeTable row 1 to 39 takes.
constexpr int ItemIconFrames[ItemTypeCount] = {
    -1, 3,  25, 33, 23, 15, 8,  18, 20, 32, 17, 16, 9,  4,  14, 30, 13, 11, 5,  2,
    37, 0,  28, 6,  27, 36, 21, 12, 7,  35, 31, 10, 24, 34, 26, 29, 1,  22, 38, 19,
};

}  // namespace

const PixelImage frameTopLeft{8, 12, frameTopLeftPixels.data()};
const PixelImage frameTop{232, 12, frameTopPixels.data()};
const PixelImage frameTopRight{4, 12, frameTopRightPixels.data()};
const PixelImage frameLeft{8, 24, frameLeftPixels.data()};
const PixelImage frameRight{4, 24, frameRightPixels.data()};
const PixelImage frameBottomLeft{8, 12, frameBottomLeftPixels.data()};
const PixelImage frameBottom{232, 12, frameBottomPixels.data()};
const PixelImage frameBottomRight{4, 12, frameBottomRightPixels.data()};
const PixelImage armsBanner{64, 8, armsBannerPixels.data()};
const PixelImage itemBanner{64, 8, itemBannerPixels.data()};

const ImageSet weaponIconSheet{16, 16, 10, weaponIconPixels.data()};
const ImageSet itemIconSheet{32, 16, 39, itemIconPixels.data()};

const ImageSet slotDigits{8, 8, 12, slotGlyphPixels.data()};
const PixelImage dashImage = slotDigits.image(10);
const PixelImage slashImage = slotDigits.image(11);
const PixelImage levelLabel{16, 8, levelLabelPixels.data()};
const PixelImage blankCell{8, 8, blankCellPixels.data()};
const PixelImage slotFrameBright = slotFrames.image(0);
const PixelImage slotFrameDim = slotFrames.image(1);
const PixelImage slotFrameSolidBright = slotFrames.image(2);
const PixelImage slotFrameSolidDim = slotFrames.image(3);

const PixelImage itemCursorBright = itemCursors.image(0);
const PixelImage itemCursorDim = itemCursors.image(1);
const PixelImage emptyItemCursorBright = itemCursors.image(2);
const PixelImage emptyItemCursorDim = itemCursors.image(3);

const PixelImage heartIcon{8, 8, heartIconPixels.data()};
const PixelImage healthBarBack = bars.image(0);
const PixelImage expBarEmpty = bars.image(1);
const PixelImage expBarMax = bars.image(2);
const ImageSet healthDigits{8, 8, 10, healthGlyphPixels.data()};
const PixelImage healthBlankCell = healthGlyphs.image(10);

const CatalogueEntry imageCatalogue[] = {
    {"frameTopLeft", single(8, 12, frameTopLeftPixels.data())},
    {"frameTop", single(232, 12, frameTopPixels.data())},
    {"frameTopRight", single(4, 12, frameTopRightPixels.data())},
    {"frameLeft", single(8, 24, frameLeftPixels.data())},
    {"frameRight", single(4, 24, frameRightPixels.data())},
    {"frameBottomLeft", single(8, 12, frameBottomLeftPixels.data())},
    {"frameBottom", single(232, 12, frameBottomPixels.data())},
    {"frameBottomRight", single(4, 12, frameBottomRightPixels.data())},
    {"armsBanner", single(64, 8, armsBannerPixels.data())},
    {"itemBanner", single(64, 8, itemBannerPixels.data())},
    {"weaponIconSheet", ImageSet{16, 16, 10, weaponIconPixels.data()}},
    {"itemIconSheet", ImageSet{32, 16, 39, itemIconPixels.data()}},
    {"slotDigits", ImageSet{8, 8, 12, slotGlyphPixels.data()}},
    {"levelLabel", single(16, 8, levelLabelPixels.data())},
    {"blankCell", single(8, 8, blankCellPixels.data())},
    {"slotFrames", ImageSet{40, 40, 4, slotFramePixels.data()}},
    {"itemCursors", ImageSet{32, 16, 4, itemCursorPixels.data()}},
    {"heartIcon", single(8, 8, heartIconPixels.data())},
    {"healthBarBack, expBarEmpty, expBarMax", ImageSet{40, 8, 3, barPixels.data()}},
    {"healthDigits, healthBlankCell", ImageSet{8, 8, 11, healthGlyphPixels.data()}},
};
const int imageCatalogueSize = static_cast<int>(std::size(imageCatalogue));

void assembleWeaponIcons() {
    for (int frame = 0; frame < weaponIconSheet.frameCount; ++frame)
        std::memcpy(WeaponTypeTable[WeaponIconRows[frame]].icon, weaponIconSheet.frame(frame), WeaponIconBytes);
}

void assembleItemIcons() {
    for (int row = 1; row < ItemTypeCount; ++row)
        std::memcpy(ItemTypeTable[row].icon, itemIconSheet.frame(ItemIconFrames[row]), ItemIconBytes);
}
