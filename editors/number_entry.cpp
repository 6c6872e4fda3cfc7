/*
 * Edits numbers through their decimal text: a typed digit is appended to the printed value and
 * parsed back, backspace cuts the last character and parses back, and field drawing prints the
 * same text to place the caret after the digits.
 */
#include "editors/number_entry.h"

#include "render/primitives.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int DigitWidth = 12;  // of the large font's digits

// Room for the text of any 32-bit value, a typed digit and the terminator.
using NumberText = char[16];

}  // namespace

int32_t parseDecimal(const char* text) {
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

void appendDigit(int32_t& value, char digit, int maximumLength) {
    NumberText text;
    // The length snprintf reports decides: with a limit of 4, 123 and '4' give "1234" and are
    // taken, while 12 and '3' under a limit of 2 are refused. A value of 0 gives "05", which
    // parses to 5, so typing replaces a zero.
    if (std::snprintf(text, sizeof text, "%d%c", value, digit) <= maximumLength) value = parseDecimal(text);
}

void dropLastDigit(int32_t& value) {
    NumberText text;
    const int length = std::snprintf(text, sizeof text, "%d", value);
    // One digit "7" becomes the empty string, which strtol reads as 0; "-5" becomes "-", also 0.
    text[length - 1] = '\0';
    value = parseDecimal(text);
}

void drawNumberField(const NumberField& field, int32_t value, bool edited, bool caretShown, const char* zeroText) {
    NumberText text;
    const int length = std::snprintf(text, sizeof text, "%d", value);
    const bool shownAsText = zeroText && value == 0;
    if (edited && !shownAsText)
        drawCaret(value != 0 ? field.valueX + DigitWidth * length : field.valueX, field.y, caretShown);
    setTextColour(edited);
    drawText(Font::Large, field.label, field.labelX, field.y);
    if (shownAsText)
        drawText(Font::Large, zeroText, field.valueX, field.y);
    else if (!(edited && value == 0))
        drawText(Font::Large, text, field.valueX, field.y);
}
