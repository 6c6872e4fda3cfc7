/*
 * Decodes every picture set's XPM text into RGB bytes during compilation and lists the sets by
 * name, in the order PICTURE_SETS gives them. Picture::pixels reaches a frame through that list,
 * so the list's order must match PictureSet.
 */
#include "render/image_catalogue.h"

#include "render/pixmap.h"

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
#include "render/images/no_item_icon.xpm"
#include "render/images/no_weapon_icon.xpm"
#include "render/images/slot_frames.xpm"
#include "render/images/slot_glyphs.xpm"
#include "render/images/weapon_icons.xpm"

// Expanded once per row of PICTURE_SETS, giving each set a constant of decoded pixels named after
// it, such as FrameTopPixels.
#define DECODE(set, name, xpm, width, height, frames) \
    constexpr auto set##Pixels = pixmap::decodePixmap<width, height, frames>(xpm);
PICTURE_SETS(DECODE)
#undef DECODE

}  // namespace

// The rows come in PICTURE_SETS order, so an entry's index equals its PictureSet value.
#define LIST(set, name, xpm, width, height, frames) {name, ImageSet{width, height, frames, set##Pixels.data()}},
const CatalogueEntry imageCatalogue[] = {PICTURE_SETS(LIST)};
#undef LIST
const int imageCatalogueSize = static_cast<int>(std::size(imageCatalogue));

// The set's value is the index into the catalogue, and ImageSet::frame skips earlier frames:
// slashImage, frame 11 of 8x8 SlotGlyphs, starts 11 * 8 * 8 * 3 = 2112 bytes in.
const unsigned char* Picture::pixels() const { return imageCatalogue[static_cast<int>(set)].images.frame(frame); }
