/*
 * Checks the fixed-point text of decimal values: each table row gives a value and its exact text,
 * leading blanks included. A separate test looks only at the column of the point, for values of
 * different sign and size.
 */
#include "notation/format_decimal.h"

#include <gtest/gtest.h>

#include <string>

#include "sexagesimal_text.h"

namespace talmorix {
namespace {

std::string spaces(int n) { return std::string(static_cast<size_t>(n), ' '); }

struct DecimalCase {
    const char* name;
    DecimalValue value;
    std::string text;
};

void PrintTo(const DecimalCase& c, std::ostream* out) {
    *out << testing::decimalValueText(c.value) << " → «" << c.text << "»";
}

const DecimalCase kTable[] = {
    {"TwelveAndAHalf", 12.5L, spaces(27) + "12.5"},
    {"Zero", 0.0L, spaces(28) + "0."},
    {"NegativeZero", -0.0L, spaces(28) + "0."},
    {"MinusThree", -3.0L, spaces(27) + "-3."},
    {"OneThird", 1.0L / 3.0L, spaces(28) + "0.333333333333333333"},
    {"TwoThirds", 2.0L / 3.0L, spaces(28) + "0.666666666666666667"},
    {"LargestInteger", 999999999999999999.0L, spaces(11) + "999999999999999999."},
    {"TinyNegativeIsNeverMinusZero", -1e-20L, spaces(28) + "0."},
    // More than 18 significant digits: the 19th and later are written as 0.
    {"NineteenDigitsAboveOne", 12345678901234567.875L, spaces(12) + "12345678901234567.9"},
    {"TieAt19thDigitGoesToEven", 100000000000000000.5L, spaces(11) + "100000000000000000."},
    {"TieAt19thDigitOddGoesUp", 100000000000000001.5L, spaces(11) + "100000000000000002."},
    // Below 1 the 18 significant digits are then rounded half up at decimal 18.
    {"SmallValueRoundedAtDecimal18", 0.0123456789012345678901L, spaces(28) + "0.012345678901234568"},
    {"BelowHalfOfDecimal18", 4e-19L, spaces(28) + "0."},
    {"HalfOfDecimal18RoundsUp", 5e-19L, spaces(28) + "0.000000000000000001"},
    {"NegativeSmall", -0.25L, spaces(27) + "-0.25"},
    {"CarryIntoIntegerPart", 0.9999999999999999999L, spaces(28) + "1."},
};

class FormatDecimalTable : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(FormatDecimalTable, GivesTheFixedPointText) {
    EXPECT_EQ(std::string(formatDecimal(GetParam().value).view()), GetParam().text);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, FormatDecimalTable, ::testing::ValuesIn(kTable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormatDecimal, PointStandsInColumn30) {
    // -1e17L + 1 has 17 digits, which with the sign take as many columns as the 18 digits of 1e17.
    for (DecimalValue v : {1e17L, -1e17L + 1, 0.5L, -123.456L, 7.0L, 1e-18L}) {
        const std::string text(formatDecimal(v).view());
        // find counts from 0, so column 30 is index 29.
        EXPECT_EQ(text.find('.'), 29u) << text;
    }
}

}  // namespace
}  // namespace talmorix
