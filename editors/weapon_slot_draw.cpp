// Drawing of the weapon row, the selected slot's corner icon, experience bar
// and description, and the open slot's menu, chooser or stats form.
#include "editors/weapon_slot.h"

#include "editors/bar_fill.h"
#include "editors/number_entry.h"
#include "render/image_catalogue.h"
#include "render/layout.h"
#include "render/primitives.h"

#include <cstdio>

namespace {

// Size of the stack buffer drawTile lends to weaponTypeDescription for a description that is read
// by position.
constexpr int DescriptionCapacity = 500;
constexpr Colour FrameOrange{255, 181, 0};
// Pixels between digit positions in drawSlotNumber; numeralOffset steps left by the same 16 for
// each extra digit.
constexpr int DigitSpacing = 16;

// How drawSlotNumber sets the blend before each digit position: the tile's
// highlight ORs the digits in, in this pattern.
enum DigitBlend { Keep, Or, Off };

// On a selected tile, values up to 99 turn OR on before every digit, and values 100 to 999 only
// before position 1. Four-digit values turn it on before positions 0 and 2, and on the lower line
// they turn it off before position 1. Unselected tiles only change the blend for a four-digit
// lower-line value. Example: selected, 1234, lower line gives Or, Off, Or, Keep, so the digits 1,
// 3 and 4 are ORed and 2 is plain.
DigitBlend slotDigitBlend(int position, int32_t value, bool selected, bool lowerLine) {
    if (selected) {
        if (value <= 99) return Or;
        if (value <= 999) return position == 1 ? Or : Keep;
        if (position == 0 || position == 2) return Or;
        if (position == 1 && lowerLine) return Off;
        return Keep;
    }
    if (value >= 1000 && lowerLine) {
        if (position == 0) return Or;
        if (position == 1) return Off;
    }
    return Keep;
}

}  // namespace

// The blend left after position 3 carries into the next picture drawTile draws, which relies on
// that state.
void drawSlotNumber(int32_t x, int32_t y, int32_t value, bool selected, bool lowerLine) {
    char text[12];
    const int length = std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    for (int position = 0; position < 4; ++position) {
        switch (slotDigitBlend(position, value, selected, lowerLine)) {
            case Or: setBlend(Blend::Or); break;
            case Off: setBlend(Blend::Plain); break;
            case Keep: break;
        }
        // A position past the text's end, or holding the minus sign of a negative value, draws
        // nothing but still applies its blend change; digits past the fourth are never drawn.
        if (position < length && text[position] >= '0' && text[position] <= '9')
            drawImage(x + DigitSpacing * position, y, slotDigit(text[position] - '0'));
    }
}

// x offset that right-aligns a numeral of up to four digits to x + 62.
int32_t numeralOffset(int32_t value) {
    // For 250 the offset is 46 − 16 − 16 = 14, so the digits sit at x+14, x+30 and x+46. A value
    // below 10, including a negative one, stays at 46.
    int32_t dx = 46;
    if (value > 9) dx -= 16;
    if (value > 99) dx -= 16;
    if (value > 999) dx -= 16;
    return dx;
}

// The chooser's two columns, top to bottom.
constexpr int32_t ChooserFirstColumn[] = {0, 1, 2, 3, 4, 5, 7, 9};
// Entries are WeaponTypeTable indices; the k-th entry of either column is drawn 32 px below the
// one before.
constexpr int32_t ChooserSecondColumn[] = {10, 12, 13};

struct StatsRow {
    int32_t step;
    NumberField field;
};

// Row order must match the values array in drawEditForm: level, exp, current ammo, maximum ammo.
constexpr StatsRow StatsRows[] = {
    {StepLevel, {"Lv:", 200, 98, 250}},
    {StepExp, {"Exp:", 400, 98, 465}},
    {StepCurrentAmmo, {"Current Ammo:", 119, 74, 290}},
    {StepMaximumAmmo, {"Maximum Ammo:", 90, 50, 290}},
};

// Tiles 0 through ui.weaponSlotCount inclusive are drawn, so a count of 2 draws slots 0, 1 and 2,
// and never past index 4.
void drawWeaponPass(const UiState& ui) {
    const int32_t count = ui.weaponSlotCount;
    for (int i = 0; i <= count && i < WeaponSlotCount; ++i) {
        // drawTile can leave the colour at BackgroundColour, so each tile starts from white again.
        setWhite();
        weaponSlots[i].drawTile(i, ui);
        setBlend(Blend::Plain);
        if (i == ui.selectedWeaponSlot) weaponSlots[i].drawExpBar();
    }
}

void WeaponSlot::drawIcon(int32_t atX, int32_t atY) const { drawImage(atX, atY, icon); }

void WeaponSlot::drawTile(int slotIndex, const UiState& ui) const {
    const bool selected = slotIndex == ui.selectedWeaponSlot;
    const bool focused = ui.focus == FocusWeapons;

    if (type == 0) drawText(Font::Small, "NO WEAPON", x + 10, y - 24);

    if (selected) {
        if (type == 0) {
            setBlend(Blend::Or);
            // While the slot's menu is open the frame stays bright; otherwise it blinks only when
            // the weapon row has focus.
            const bool bright = (focused && ui.fastBlink) || menuChoice != MenuClosed;
            drawImage(x - 2, y - 22, bright ? slotFrameSolidBright : slotFrameSolidDim);
            setBlend(Blend::Plain);
        } else if (menuChoice == MenuClosed && focused) {
            if (isKnownWeaponType(type)) {
                char description[DescriptionCapacity];
                setWhite();
                drawDescription(weaponTypeDescription(type, ui.gameTextByEvents, description, sizeof description),
                                DescriptionOrigin.x, DescriptionOrigin.y, DescriptionRight);
            }
            drawImage(x - 2, y - 22, ui.fastBlink ? slotFrameBright : slotFrameDim);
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

    // An empty slot stops here, after its label and any selected-slot decoration: it gets no icon,
    // level or ammo.
    if (type == 0) return;

    // From here on each picture is drawn in the logic-operation state the
    // one before left: on a selected tile the numerals leave OR enabled.
    drawIcon(x, y);
    drawImage(x, y - 22, levelLabel);
    // The level is not right-aligned: its first digit always starts at x+46.
    drawSlotNumber(x + 46, y - 22, level, selected, false);

    // A maximum of 0 shows two dashes on each ammo line instead of numerals.
    if (maximumAmmo != 0) {
        drawSlotNumber(x + numeralOffset(currentAmmo), y - 38, currentAmmo, selected, false);
        // For a maximum of 100 to 999 slotDigitBlend keeps position 0's state, so this OR is what
        // that first digit is drawn with.
        if (selected) setBlend(Blend::Or);
        drawSlotNumber(x + numeralOffset(maximumAmmo), y - 54, maximumAmmo, selected, true);
        setBlend(Blend::Plain);
    } else {
        drawImage(x + 30, y - 38, dashImage);
        drawImage(x + 46, y - 38, dashImage);
        if (selected) setBlend(Blend::Or);
        drawImage(x + 30, y - 54, dashImage);
        drawImage(x + 46, y - 54, dashImage);
        setBlend(Blend::Plain);
    }

    if (selected) {
        setBlend(Blend::Or);
        // Blank cells ORed over the columns left of the digits: a current ammo of 50 starts at
        // x+30, so cells at x and x+14 cover the empty places.
        if (currentAmmo < 1000) drawImage(x, y - 38, blankCell);
        if (currentAmmo < 100) drawImage(x + 14, y - 38, blankCell);
        if (maximumAmmo < 100) drawImage(x + 14, y - 54, blankCell);
    }
    // The slash takes the blend set above, OR on a selected tile, before the blend is reset.
    drawImage(x - 2, y - 54, slashImage);
    setBlend(Blend::Plain);
}

// Example: exp 15 with a threshold of 20 gives a fill of 0.75; exp of at least the threshold
// clamps to 1.
void WeaponSlot::drawExpBar() const {
    const int32_t threshold = expThreshold();
    float fill = 0.0f;  // a type without a known threshold shows the empty bar
    if (threshold == 0) {
        // A threshold of 0 shows the maximum bar.
        fill = 1.0f;
    } else if (threshold > 0) {
        fill = static_cast<float>(exp) / static_cast<float>(threshold);
        if (fill > 1.0f) fill = 1.0f;
    }

    setBlend(Blend::Plain);
    // The empty bar is the base layer that both the maximum image and a partial fill are drawn
    // over.
    drawImage(0, 389, expBarEmpty);
    if (fill >= 1.0f) {
        drawImage(0, 389, expBarMax);
        return;
    }
    drawBarFill(expBarEmpty, 385, fill, FrameOrange);
}

void WeaponSlot::drawEditForm(const UiState& ui) const {
    if (editStep == StepMenu || editStep == StepChooser) {
        // The menu stays drawn under the chooser, but an entry is highlighted only while at
        // StepMenu.
        const auto entryColour = [this](int32_t entry) { setTextColour(menuChoice == entry && editStep == StepMenu); };
        entryColour(MenuChangeWeapon);
        drawText(Font::Large, "Change Weapon", 90, 98);
        entryColour(MenuChangeStats);
        drawText(Font::Large, "Change Stats", 90, 74);
        entryColour(MenuOk);
        drawText(Font::Large, "OK", FormOkOrigin.x, FormOkOrigin.y);
        if (editStep == StepChooser) drawWeaponChooser(ui);
        return;
    }

    // Indexed by the same row as StatsRows.
    const int32_t values[] = {level, exp, currentAmmo, maximumAmmo};
    for (int row = 0; row < 4; ++row) {
        const StatsRow& stats = StatsRows[row];
        // The maximum row shows "Infinite" for 0, with no caret then.
        drawNumberField(stats.field, values[row], editStep == stats.step, ui.slowBlink,
                        stats.step == StepMaximumAmmo ? "Infinite" : nullptr);
    }
    setTextColour(editStep == StepOk);
    drawText(Font::Large, "OK", FormOkOrigin.x, FormOkOrigin.y);
}

void WeaponSlot::drawWeaponChooser(const UiState& ui) const {
    char title[32];
    // The title is numbered from 1, so slot index 0 reads "Weapon Slot 1".
    std::snprintf(title, sizeof title, "-- Weapon Slot %d --", ui.selectedWeaponSlot + 1);
    setWhite();
    drawText(Font::Large, title, 94, 434);

    const auto drawEntry = [this](int32_t entry, int k, int32_t iconX) {
        // Entry 0 gets its name but no icon. Names sit 6 px below their icon, so for k = 2 the
        // icon is at y 352 and the name at 346. The current type is highlighted.
        if (entry != 0) drawImage(iconX, 416 - 32 * k, WeaponTypeTable[entry].icon);
        setTextColour(entry == type);
        drawText(Font::Large, WeaponTypeTable[entry].name, iconX + 32, 410 - 32 * k);
    };
    int k = 0;
    for (int32_t entry : ChooserFirstColumn) drawEntry(entry, k++, 94);
    k = 0;
    for (int32_t entry : ChooserSecondColumn) drawEntry(entry, k++, 350);
}
