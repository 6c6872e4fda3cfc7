// Drawing of the item grid, the selected slot's cursor and description, and
// the item-type chooser.
#include "editors/item_slot.h"

#include "app/ui_state.h"
#include "profile/game_text.h"
#include "render/image_catalogue.h"
#include "render/primitives.h"

#include <GL/glut.h>

#include <cstdio>

namespace {

constexpr int DescriptionCapacity = 300;
constexpr int ChooserCells = 42;


void drawDescription(int32_t type) {
    if (!isKnownItemType(type)) return;
    const ItemType& row = ItemTypeTable[type];
    char description[DescriptionCapacity];
    descriptionText(uiState.altText ? row.altTextOffset : row.textOffset, description, sizeof description);
    setWhite();
    drawText(LargeFont, description, 98, 95);
}

}  // namespace

void drawItemPass() {
    int32_t count = 0;
    while (count < ItemSlotCount && itemSlots[count].itemType() != 0) ++count;
    uiState.itemSlotCount = count;

    for (int i = 0; i <= count && i < ItemSlotCount; ++i) itemSlots[i].draw(i);
}

void ItemSlot::draw(int index) const {
    const bool selected = index == uiState.selectedItemSlot;
    const bool lit = uiState.focus == FocusItems && uiState.fastBlink;

    setWhite();
    if (type == 0) drawText(SmallFont, "NO ITEM", x + 10, y - 5);
    if (selected && type != 0) {
        if (uiState.focus == FocusItems) drawDescription(type);
        drawImage(x, y, lit ? itemCursorBright : itemCursorDim);
    }
    if (selected && type == 0) {
        drawImage(x, y, lit ? emptyItemCursorBright : emptyItemCursorDim);
        drawText(SmallFont, "NO ITEM", x + 10, y - 5);
    }
    // The icon is ORed into the black inside of the cursor under it; the mode
    // is chosen here rather than trusted to whatever was drawn before.
    if (selected) enableLogicOp(GL_OR);
    if (type != 0 && isKnownItemType(type)) drawImage(x, y, 32, 16, icon);
    disableLogicOp();
}

void ItemSlot::drawChooser() const {
    drawDescription(type);

    char title[32];
    std::snprintf(title, sizeof title, "-- Item Slot %d --", uiState.selectedItemSlot + 1);
    setWhite();
    drawText(LargeFont, title, 94, 434);

    for (int cell = 0; cell < ChooserCells; ++cell) {
        const int32_t cellX = 96 + 64 * (cell % 6);
        const int32_t cellY = 408 - 32 * (cell / 6);
        if (cell == 0) drawText(SmallFont, "NO ITEM", 102, 402);
        if (cell >= 1 && cell < ItemTypeCount) drawImage(cellX, cellY, 32, 16, ItemTypeTable[cell].icon);
        if (cell == type) {
            enableLogicOp(GL_OR);
            drawImage(cellX, cellY, uiState.fastBlink ? itemCursorBright : itemCursorDim);
            disableLogicOp();
        }
    }
}
