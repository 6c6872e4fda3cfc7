#include "editors/health_editor.h"

#include "profile/field_map.h"
#include "profile/profile_image.h"
#include "render/image_catalogue.h"
#include "render/primitives.h"

#include <GL/glut.h>

#include <cstdio>

HealthEditor healthEditor;

namespace {

// The game reads both values as signed 16-bit numbers: 32768 would come
// back as -32768.
constexpr int32_t HealthLimit = 32767;
constexpr Colour HeartRed{234, 25, 62};
constexpr int MaximumDigits = 5;

}  // namespace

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
        if (current > maximum) current = maximum;
    } else {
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
    if (step == 0) step = 3;
}

void HealthEditor::stepDown() {
    ++step;
    if (current > maximum) current = maximum;
    if (step == 4) step = 1;
}

void HealthEditor::typeDigit(char character) {
    int32_t* field = step == 1 ? &current : step == 2 ? &maximum : nullptr;
    if (!field) return;
    char text[16];
    if (std::snprintf(text, sizeof text, "%d%c", *field, character) < MaximumDigits + 1) *field = parseDecimal(text);
    if (*field > HealthLimit) *field = HealthLimit;
}

void HealthEditor::eraseDigit() {
    int32_t* field = step == 1 ? &current : step == 2 ? &maximum : nullptr;
    if (!field) return;
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%d", *field);
    text[length - 1] = '\0';
    *field = parseDecimal(text);
}

void HealthEditor::drawBar(uint8_t highlight) const {
    if (highlight || step != 0) enableLogicOp(GL_XOR);
    // Both values 0 would make 0/0; the bar then stays empty.
    float fill = maximum == 0 && current == 0 ? 0.0f : static_cast<float>(current) / static_cast<float>(maximum);
    if (fill > 1.0f) fill = 1.0f;

    drawImage(0, 453, heartIcon);
    drawImage(0, 437, healthBarBack);
    drawBarFill(433, fill, HeartRed);
    disableLogicOp();

    const int32_t x = current < 10 ? 30 : current < 100 ? 14 : 0;
    drawHealthNumber(x, 453, current, step != 0 ? 1 : highlight);
    disableLogicOp();
}

void HealthEditor::drawForm() const {
    struct Field {
        const char* label;
        int32_t labelX, y;
        int32_t value;
        int32_t step;
    };
    const Field fields[] = {
        {"Current HP:", 119, 98, current, 1},
        {"Maximum HP:", 90, 74, maximum, 2},
    };
    for (const Field& field : fields) {
        char text[16];
        const int length = std::snprintf(text, sizeof text, "%d", field.value);
        const bool edited = step == field.step;
        if (edited) drawCaret(field.value != 0 ? 250 + 12 * length : 250, field.y);
        setTextColour(edited);
        drawText(LargeFont, field.label, field.labelX, field.y);
        if (!(edited && field.value == 0)) drawText(LargeFont, text, 250, field.y);
    }
    setTextColour(step == 3);
    drawText(LargeFont, "OK", 320, 26);
}
