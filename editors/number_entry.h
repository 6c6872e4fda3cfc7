// Typing a number into a form field, and the field as the forms show it:
// the health form's two rows and the weapon stats rows.
#pragma once

#include <cstdint>

// Base-10 text to a number, as strtol does, saturated to 32 bits.
int32_t parseDecimal(const char* text);

// Appends a typed digit to `value` through its decimal text, taking it only
// while the text stays within `maximumLength` characters.
void appendDigit(int32_t& value, char digit, int maximumLength);

// Backspace: drops the last character of the value's decimal text (a value
// of one digit becomes 0).
void dropLastDigit(int32_t& value);

// One row of a form: its label at (labelX, y), the number at (valueX, y).
struct NumberField {
    const char* label;
    int32_t labelX, y;
    int32_t valueX;
};

// The row in white while it is `edited`, with the caret after the digits
// when `caretShown`, grey otherwise. An edited 0 shows no digits, so that
// typing starts afresh. `zeroText` (or null) stands for the value 0 and then
// takes no caret.
void drawNumberField(const NumberField& field, int32_t value, bool edited, bool caretShown,
                     const char* zeroText = nullptr);
