// Places boxes left to right in rows of a sheet ("shelves"): a box that does
// not fit the row's remaining width starts a new row below the tallest box
// of the one before. Boxes given tallest first leave the least room unused.
#pragma once

#include <algorithm>

struct ShelfPacker {
    int sheetWidth, sheetHeight;
    int x = 0, y = 0, shelfHeight = 0;

    // Where a width x height box goes; false, placing nothing, when it
    // would reach below the sheet.
    bool place(int width, int height, int& placedX, int& placedY) {
        if (x + width > sheetWidth) {
            x = 0;
            y += shelfHeight;
            shelfHeight = 0;
        }
        if (y + height > sheetHeight) return false;
        placedX = x;
        placedY = y;
        x += width;
        shelfHeight = std::max(shelfHeight, height);
        return true;
    }

    // The rows the boxes placed so far take up.
    int usedHeight() const { return y + shelfHeight; }
};
