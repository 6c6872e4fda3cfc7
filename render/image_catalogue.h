// Every picture the editor draws, by name. The pixel data lives in
// render/images/ as XPM text and is decoded during compilation.
#pragma once

#include "render/primitives.h"

// Panel frame pieces and the two section banners.
extern const PixelImage frameTopLeft, frameTop, frameTopRight;
extern const PixelImage frameLeft, frameRight;
extern const PixelImage frameBottomLeft, frameBottom, frameBottomRight;
extern const PixelImage armsBanner, itemBanner;

// Icons, copied into the type tables at start-up.
extern const ImageSet weaponIconSheet;  // 16 x 16, 10 frames
extern const ImageSet itemIconSheet;    // 32 x 16, 39 frames

// Weapon tile pieces. slotDigits holds the digits 0 to 9, then the dash and
// the slash.
extern const ImageSet slotDigits;
extern const PixelImage dashImage, slashImage, levelLabel, blankCell;
extern const PixelImage slotFrameBright, slotFrameDim, slotFrameSolidBright, slotFrameSolidDim;

// Item cursors, black (or panel blue) inside so an icon ORed over shows.
extern const PixelImage itemCursorBright, itemCursorDim, emptyItemCursorBright, emptyItemCursorDim;

// Health and experience displays.
extern const PixelImage heartIcon, healthBarBack, healthBlankCell, expBarEmpty, expBarMax;
extern const ImageSet healthDigits;

// The catalogue as a list, for the picture sheet and the size checks.
struct CatalogueEntry {
    const char* name;
    ImageSet images;
};
extern const CatalogueEntry imageCatalogue[];
extern const int imageCatalogueSize;

// Fill the icon columns of WeaponTypeTable and ItemTypeTable from the sheets.
void assembleWeaponIcons();
void assembleItemIcons();
