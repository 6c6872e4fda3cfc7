// The player's current and maximum health: the heart and bar at the top
// left, and the form that retypes both values.
#pragma once

#include <cstdint>

struct HealthEditor {
    int32_t step = 0;  // 0 closed, 1 current field, 2 maximum field, 3 OK
    int32_t current = 0;
    int32_t maximum = 0;

    void loadFromProfile();
    bool isActive() const { return step != 0; }
    void begin();
    void advance();
    void stepUp();
    void stepDown();
    void typeDigit(char character);
    void eraseDigit();
    void commit();
    // Escape: closes the form and puts back both values as the image holds them.
    void cancel();

    // The field the digit keys type into: current at step 1, maximum at
    // step 2, none at OK or while closed.
    int32_t* editedField();

    void drawBar(uint8_t highlight) const;
    void drawForm(bool caretShown) const;
};

extern HealthEditor healthEditor;

// The health numeral with an empty cell before it, XORed in while
// highlighted.
void drawHealthNumber(int32_t x, int32_t y, int32_t value, bool highlighted);
