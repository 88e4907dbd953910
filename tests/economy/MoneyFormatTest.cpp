/*
 * Compares formatMoney with a table of amounts and the exact text expected for each: dot grouping,
 * rounding, the sign, and values that are not finite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/economy/MoneyFormat.h"

namespace {

TEST(MoneyFormat, ReaisWithoutDecimalsGroupedByDotsSignInFront) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, "R$ 0"},
        {7, "R$ 7"},
        {999, "R$ 999"},
        {1000, "R$ 1.000"},
        {1234, "R$ 1.234"},
        {-1234, "-R$ 1.234"},
        {-80, "-R$ 80"},
        {123456, "R$ 123.456"},
        {1500000, "R$ 1.500.000"},
        {-910000, "-R$ 910.000"},
        {1234.5, "R$ 1.235"},  // halves round away from zero
        {-1234.5, "-R$ 1.235"},
        {0.49, "R$ 0"},
        {-0.4, "R$ 0"},  // nothing owed is shown without a sign
        {2.5e12, "R$ 2.500.000.000.000"},
        {1e20, "R$ 100.000.000.000.000.000.000"},
        {std::numeric_limits<double>::quiet_NaN(), "R$ NaN"},
        {-std::numeric_limits<double>::infinity(), "-R$ ∞"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::formatMoney(c.value), c.text) << c.value;
    // Widening a float balance to double is exact, so no digit may change; 16777216 is 2^24, the
    // end of the range where float holds every whole number.
    EXPECT_EQ(game::formatMoney(static_cast<double>(16777216.0f)), "R$ 16.777.216");
}

}  // namespace
