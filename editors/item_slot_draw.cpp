// Drawing of the item grid, the selected slot's cursor and description, and
// the item-type chooser.
#include "editors/item_slot.h"

#include "render/image_catalogue.h"
#include "render/layout.h"
#include "render/primitives.h"

#include <cstdio>

namespace {

constexpr int DescriptionCapacity = 300;
constexpr int ChooserCells = 42;

// Types outside 0 to 39 return before drawing, so unknown bytes show no description; the 300-byte
// buffer serves the path that reads text by position.
void drawTypeDescription(int32_t type, const UiState& ui) {
    if (!isKnownItemType(type)) return;
    char description[DescriptionCapacity];
    setWhite();
    drawDescription(itemTypeDescription(type, ui.altText, ui.gameTextByEvents, description, sizeof description),
                    DescriptionOrigin.x, DescriptionOrigin.y, DescriptionRight);
}

}  // namespace

void drawItemPass(const UiState& ui) {
    // Draws slots 0 through itemSlotCount inclusive, the filled ones plus the first empty, and
    // stops at the last slot when all are filled: a count of 3 draws slots 0 to 3.
    for (int i = 0; i <= ui.itemSlotCount && i < ItemSlotCount; ++i) itemSlots[i].draw(i, ui);
}

void ItemSlot::draw(int index, const UiState& ui) const {
    const bool selected = index == ui.selectedItemSlot;
    // The cursor uses its bright image only while the items section has the keys and the fast
    // blink flag is set, so it flashes.
    const bool lit = ui.focus == FocusItems && ui.fastBlink;

    setWhite();
    if (type == 0) drawText(Font::Small, "NO ITEM", x + 10, y - 5);
    if (selected && type != 0) {
        if (ui.focus == FocusItems) drawTypeDescription(type, ui);
        drawImage(x, y, lit ? itemCursorBright : itemCursorDim);
    }
    if (selected && type == 0) {
        drawImage(x, y, lit ? emptyItemCursorBright : emptyItemCursorDim);
        // The text is drawn again after the cursor image so it is not covered by it.
        drawText(Font::Small, "NO ITEM", x + 10, y - 5);
    }
    // The icon is ORed into the black inside of the cursor under it; the
    // blend is chosen here rather than trusted to whatever was drawn before.
    if (selected) setBlend(Blend::Or);
    // Unknown types skip the icon, which was set to the no-item picture at load.
    if (type != 0 && isKnownItemType(type)) drawImage(x, y, icon);
    setBlend(Blend::Plain);
}

void ItemSlot::drawChooser(const UiState& ui) const {
    drawTypeDescription(type, ui);

    char title[32];
    // The slot number is shown counting from 1.
    std::snprintf(title, sizeof title, "-- Item Slot %d --", ui.selectedItemSlot + 1);
    setWhite();
    drawText(Font::Large, title, 94, 434);

    // The grid has 42 cells for 40 types, so cells 40 and 41 stay empty; cell 0 shows text instead
    // of an icon, and a type byte outside the grid lights no cell.
    for (int cell = 0; cell < ChooserCells; ++cell) {
        const Point at = itemCell(ItemChooserOrigin, cell);
        if (cell == 0) drawText(Font::Small, "NO ITEM", 102, 402);
        if (cell >= 1 && cell < ItemTypeCount) drawImage(at.x, at.y, ItemTypeTable[cell].icon);
        if (cell == type) {
            setBlend(Blend::Or);
            drawImage(at.x, at.y, ui.fastBlink ? itemCursorBright : itemCursorDim);
            setBlend(Blend::Plain);
        }
    }
}
