/*
 * Table test for parseDecimal: leading whitespace and one optional sign are skipped, digits are
 * read up to the first non-digit, and any other start yields 0. Results beyond int32 clamp to
 * INT32_MAX or INT32_MIN instead of wrapping, even with 24 digits.
 */
#include "editors/number_entry.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseDecimal, ReadsLeadingDigitsSaturatedTo32Bits) {
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        {"123x", 123},
        {"", 0},
        {"0", 0},
        {"7", 7},
        {"  42", 42},
        {"\t\n9", 9},
        {"+7", 7},
        {"-5", -5},
        {"007", 7},
        {"abc", 0},
        {"12 34", 12},
        {"5-", 5},
        {"- 5", 0},
        {"+-5", 0},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-2147483649", -2147483647 - 1},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
        {"999999999999999999999999", 2147483647},
    };
    for (const Case& c : cases) EXPECT_EQ(parseDecimal(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
