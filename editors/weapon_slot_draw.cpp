// Drawing of the weapon row, the selected slot's corner icon, experience bar
// and description, and the open slot's menu, chooser or stats form.
#include "editors/weapon_slot.h"

#include "app/ui_state.h"
#include "profile/game_text.h"
#include "render/image_catalogue.h"
#include "render/primitives.h"

#include <GL/glut.h>

#include <cstdio>

namespace {

constexpr int DescriptionCapacity = 500;
constexpr Colour FrameOrange{255, 181, 0};

// x offset that right-aligns a numeral of up to four digits to x + 62.
int32_t numeralOffset(int32_t value) {
    int32_t dx = 46;
    if (value > 9) dx -= 16;
    if (value > 99) dx -= 16;
    if (value > 999) dx -= 16;
    return dx;
}

// The chooser's two columns, top to bottom.
constexpr int32_t ChooserFirstColumn[] = {0, 1, 2, 3, 4, 5, 7, 9};
constexpr int32_t ChooserSecondColumn[] = {10, 12, 13};

struct FormRow {
    const char* label;
    int32_t step;
    int32_t labelX, labelY;
    int32_t valueX;
};

constexpr FormRow StatsRows[] = {
    {"Lv:", StepLevel, 200, 98, 250},
    {"Exp:", StepExp, 400, 98, 465},
    {"Current Ammo:", StepCurrentAmmo, 119, 74, 290},
    {"Maximum Ammo:", StepMaximumAmmo, 90, 50, 290},
};

}  // namespace

void drawWeaponPass() {
    int32_t count = 0;
    while (count < WeaponSlotCount && weaponSlots[count].type != 0) ++count;
    uiState.weaponSlotCount = count;

    for (int i = 0; i <= count && i < WeaponSlotCount; ++i) {
        setWhite();
        weaponSlots[i].drawTile(i);
        disableLogicOp();
        if (i == uiState.selectedWeaponSlot) weaponSlots[i].drawExpBar();
    }
}

void WeaponSlot::drawIcon(int32_t atX, int32_t atY) const { drawImage(atX, atY, 16, 16, icon); }

void WeaponSlot::drawTile(int slotIndex) const {
    const bool selected = slotIndex == uiState.selectedWeaponSlot;
    const bool focused = uiState.focus == FocusWeapons;

    if (type == 0) drawText(SmallFont, "NO WEAPON", x + 10, y - 24);

    if (selected) {
        if (type == 0) {
            enableLogicOp(GL_OR);
            const bool bright = (focused && uiState.fastBlink) || menuChoice != MenuClosed;
            drawImage(x - 2, y - 22, bright ? slotFrameSolidBright : slotFrameSolidDim);
            disableLogicOp();
        } else if (menuChoice == MenuClosed && focused) {
            if (isKnownWeaponType(type)) {
                char description[DescriptionCapacity];
                setWhite();
                drawText(LargeFont, descriptionText(WeaponTypeTable[type].textOffset, description, sizeof description),
                         98, 95);
            }
            drawImage(x - 2, y - 22, uiState.fastBlink ? slotFrameBright : slotFrameDim);
        } else if (menuChoice != MenuClosed) {
            drawImage(x - 2, y - 22, slotFrameBright);
        }

        // The selected slot's icon in the corner, its edges cut clean by two
        // lines of the background colour.
        drawIcon(0, 411);
        setColour(BackgroundColour);
        drawLine(0, 397, 32, 397, 2.0f);
        drawLine(31, 397, 31, 428, 3.0f);
    }

    if (type == 0) return;

    // From here on each picture is drawn in the logic-operation state the
    // one before left: on a selected tile the numerals leave OR enabled.
    drawIcon(x, y);
    drawImage(x, y - 22, levelLabel);
    drawSlotNumber(x + 46, y - 22, level, selected, 0);

    if (maximumAmmo != 0) {
        drawSlotNumber(x + numeralOffset(currentAmmo), y - 38, currentAmmo, selected, 0);
        if (selected) enableLogicOp(GL_OR);
        drawSlotNumber(x + numeralOffset(maximumAmmo), y - 54, maximumAmmo, selected, 1);
        disableLogicOp();
    } else {
        drawImage(x + 30, y - 38, dashImage);
        drawImage(x + 46, y - 38, dashImage);
        if (selected) enableLogicOp(GL_OR);
        drawImage(x + 30, y - 54, dashImage);
        drawImage(x + 46, y - 54, dashImage);
        disableLogicOp();
    }

    if (selected) {
        enableLogicOp(GL_OR);
        if (currentAmmo < 1000) drawImage(x, y - 38, blankCell);
        if (currentAmmo < 100) drawImage(x + 14, y - 38, blankCell);
        if (maximumAmmo < 100) drawImage(x + 14, y - 54, blankCell);
    }
    drawImage(x - 2, y - 54, slashImage);
    disableLogicOp();
}

void WeaponSlot::drawExpBar() const {
    const int32_t threshold = expThreshold();
    float fill = 0.0f;  // a type without a known threshold shows the empty bar
    if (threshold == 0) {
        fill = 1.0f;
    } else if (threshold > 0) {
        fill = static_cast<float>(exp) / static_cast<float>(threshold);
        if (fill > 1.0f) fill = 1.0f;
    }

    disableLogicOp();
    drawImage(0, 389, expBarEmpty);
    if (fill >= 1.0f) {
        drawImage(0, 389, expBarMax);
        return;
    }
    drawBarFill(385, fill, FrameOrange);
}

void WeaponSlot::drawEditForm() const {
    if (editStep == StepMenu || editStep == StepChooser) {
        const auto entryColour = [this](int32_t entry) { setTextColour(menuChoice == entry && editStep == StepMenu); };
        entryColour(MenuChangeWeapon);
        drawText(LargeFont, "Change Weapon", 90, 98);
        entryColour(MenuChangeStats);
        drawText(LargeFont, "Change Stats", 90, 74);
        entryColour(MenuOk);
        drawText(LargeFont, "OK", 320, 26);
        if (editStep == StepChooser) drawWeaponChooser();
        return;
    }

    const int32_t values[] = {level, exp, currentAmmo, maximumAmmo};
    for (int row = 0; row < 4; ++row) {
        const FormRow& form = StatsRows[row];
        const int32_t value = values[row];
        const bool edited = editStep == form.step;
        char text[16];
        const int length = std::snprintf(text, sizeof text, "%d", value);
        const bool maximumRow = form.step == StepMaximumAmmo;

        if (edited) {
            // The maximum row shows "Infinite" for 0, so it has no caret then.
            if (value != 0) drawCaret(form.valueX + 12 * length, form.labelY);
            else if (!maximumRow) drawCaret(form.valueX, form.labelY);
            setWhite();
        } else {
            setGrey();
        }
        drawText(LargeFont, form.label, form.labelX, form.labelY);
        if (maximumRow && value == 0)
            drawText(LargeFont, "Infinite", form.valueX, form.labelY);
        else if (!(edited && value == 0))
            drawText(LargeFont, text, form.valueX, form.labelY);
    }
    setTextColour(editStep == StepOk);
    drawText(LargeFont, "OK", 320, 26);
}

void WeaponSlot::drawWeaponChooser() const {
    char title[32];
    std::snprintf(title, sizeof title, "-- Weapon Slot %d --", uiState.selectedWeaponSlot + 1);
    setWhite();
    drawText(LargeFont, title, 94, 434);

    const auto drawEntry = [this](int32_t entry, int k, int32_t iconX) {
        if (entry != 0) drawImage(iconX, 416 - 32 * k, 16, 16, WeaponTypeTable[entry].icon);
        setTextColour(entry == type);
        drawText(LargeFont, WeaponTypeTable[entry].name, iconX + 32, 410 - 32 * k);
    };
    int k = 0;
    for (int32_t entry : ChooserFirstColumn) drawEntry(entry, k++, 94);
    k = 0;
    for (int32_t entry : ChooserSecondColumn) drawEntry(entry, k++, 350);
}
