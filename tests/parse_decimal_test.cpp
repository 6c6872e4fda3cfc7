#include "render/primitives.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

namespace {

TEST(ParseDecimal, AgreesWithStrtolSaturatedTo32Bits) {
    const char* const texts[] = {"123x",       "",           "0",           "7",          "  42",
                                 "+7",         "-5",         "007",         "abc",        "12 34",
                                 "2147483647", "2147483648", "-2147483648", "-2147483649", "99999999999",
                                 "-99999999999", "999999999999999999999999", "\t\n9"};
    for (const char* text : texts) {
        long expected = std::strtol(text, nullptr, 10);
        if (expected > INT32_MAX) expected = INT32_MAX;
        if (expected < INT32_MIN) expected = INT32_MIN;
        EXPECT_EQ(parseDecimal(text), expected) << '"' << text << '"';
    }
    EXPECT_EQ(parseDecimal("123x"), 123);
    EXPECT_EQ(parseDecimal(""), 0);
    EXPECT_EQ(parseDecimal("99999999999"), INT32_MAX);
    EXPECT_EQ(parseDecimal("-99999999999"), INT32_MIN);
}

}  // namespace
