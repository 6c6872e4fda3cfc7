/*
 * Mirrors the player's current and maximum health from the profile image, draws them as the heart
 * bar and numeral, and runs a three-step form: the current field, the maximum field, then OK.
 * begin opens the form on a cleared current field, advance walks the steps, and at OK commit
 * writes both words back and closes the form. Typed values stay in the struct until commit, so
 * cancel only has to reload. Current is cut down to maximum whenever the form leaves the maximum
 * field or confirms OK.
 */
#include "editors/health_editor.h"

#include "editors/bar_fill.h"
#include "editors/number_entry.h"
#include "profile/field_map.h"
#include "profile/profile_image.h"
#include "render/image_catalogue.h"
#include "render/layout.h"
#include "render/primitives.h"

#include <cstdio>

HealthEditor healthEditor;

namespace {

// The game reads both values as signed 16-bit numbers: 32768 would come
// back as -32768.
constexpr int32_t HealthLimit = 32767;
constexpr Colour HeartRed{234, 25, 62};
constexpr int MaximumDigits = 5;
constexpr int DigitSpacing = 16;

}  // namespace

// Each digit sits 16 pixels right of the last, and a blank cell goes under it and one more just
// left of x, so a shorter number clears what a longer one left. For 120 the digits land at x, x+16
// and x+32. The blend stays as set for the last digit, so the caller puts it back, as drawBar does
// after this call.
void drawHealthNumber(int32_t x, int32_t y, int32_t value, bool highlighted) {
    char text[12];
    const int length = std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    drawImage(x - DigitSpacing, y, healthBlankCell);
    for (int position = 0; position < length; ++position) {
        drawImage(x + DigitSpacing * position, y, healthBlankCell);
        setBlend(highlighted ? Blend::Xor : Blend::Plain);
        // A leading '-' of a negative value gets its blank cell but no digit image.
        if (text[position] >= '0' && text[position] <= '9')
            drawImage(x + DigitSpacing * position, y, healthDigit(text[position] - '0'));
    }
}

void HealthEditor::loadFromProfile() {
    current = readProfileWord(CurrentHealthLow, CurrentHealthHigh);
    maximum = readProfileWord(MaximumHealthLow, MaximumHealthHigh);
}

void HealthEditor::begin() {
    step = 1;
    current = 0;
}

void HealthEditor::advance() {
    if (step == 1) {
        step = 2;
        maximum = 0;  // the maximum is always typed afresh
    } else if (step == 2) {
        step = 3;
        // Leaving the maximum field clamps current: current 50 with maximum 30 reaches OK as 30.
        if (current > maximum) current = maximum;
    } else {
        // stepUp can reach OK from the current field without clamping, so OK clamps again before
        // writing.
        if (current > maximum) current = maximum;
        commit();
    }
}

void HealthEditor::commit() {
    writeProfileWord(CurrentHealthLow, CurrentHealthHigh, current);
    writeProfileWord(MaximumHealthLow, MaximumHealthHigh, maximum);
    step = 0;
}

void HealthEditor::cancel() {
    step = 0;
    loadFromProfile();  // the form never writes the image before OK
}

void HealthEditor::stepUp() {
    --step;
    // Wraps from the current field up to OK, without clamping.
    if (step == 0) step = 3;
}

void HealthEditor::stepDown() {
    ++step;
    if (current > maximum) current = maximum;
    // Every downward move clamps, then wraps from OK back to the current field.
    if (step == 4) step = 1;
}

int32_t* HealthEditor::editedField() { return step == 1 ? &current : step == 2 ? &maximum : nullptr; }

void HealthEditor::typeDigit(char character) {
    int32_t* field = editedField();
    if (!field) return;
    appendDigit(*field, character, MaximumDigits);
    // Five digits allow up to 99999, so the value is cut to 32767 here.
    if (*field > HealthLimit) *field = HealthLimit;
}

void HealthEditor::eraseDigit() {
    if (int32_t* field = editedField()) dropLastDigit(*field);
}

void HealthEditor::drawBar(uint8_t highlight) const {
    if (highlight || step != 0) setBlend(Blend::Xor);
    // Both values 0 would make 0/0; the bar then stays empty.
    float fill = maximum == 0 && current == 0 ? 0.0f : static_cast<float>(current) / static_cast<float>(maximum);
    // Current above maximum is shown as a full bar; a maximum of 0 with current 5 divides to
    // infinity and is capped here too.
    if (fill > 1.0f) fill = 1.0f;

    drawImage(0, 453, heartIcon);
    drawImage(0, 437, healthBarBack);
    drawBarFill(healthBarBack, 433, fill, HeartRed);
    setBlend(Blend::Plain);

    // Shorter numbers start further right: one digit at 30, two at 14, three or more at 0.
    const int32_t x = current < 10 ? 30 : current < 100 ? 14 : 0;
    drawHealthNumber(x, 453, current, step != 0 || highlight == 1);
    setBlend(Blend::Plain);
}

void HealthEditor::drawForm(bool caretShown) const {
    constexpr NumberField CurrentField{"Current HP:", 119, 98, 250};
    constexpr NumberField MaximumField{"Maximum HP:", 90, 74, 250};
    drawNumberField(CurrentField, current, step == 1, caretShown);
    drawNumberField(MaximumField, maximum, step == 2, caretShown);
    // The OK label is white only while step 3 has the keys.
    setTextColour(step == 3);
    drawText(Font::Large, "OK", FormOkOrigin.x, FormOkOrigin.y);
}
