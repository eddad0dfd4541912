/*
 * Checks conversion between decimal and sexagesimal numbers in both directions, and the tidying of
 * float noise in the last places. Two tables of named cases drive parameterized tests, one through
 * decimalToSexagesimal and one through sexTidyTail alone, with results compared as text. The
 * remaining tests cover refused values, exact sums and random round trips.
 */
#include "sexagesimal/conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "sexagesimal/constants.h"
#include "sexagesimal_text.h"

namespace talmorix {
namespace {

using testing::sex;
using testing::sexText;

struct ToSexagesimalCase {
    const char* name;
    DecimalValue value;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type; without it a failing case is printed as raw bytes.
void PrintTo(const ToSexagesimalCase& c, std::ostream* out) {
    *out << testing::decimalValueText(c.value) << " → " << c.expected;
}

// The limit is 60^5 = 777600000. It lies between 2^29 and 2^30, where a 64-bit significand moves
// in steps of 2^(29-63) = 2^-34, hence the ldexp term.
const ToSexagesimalCase kToSexagesimal[] = {
    {"Half", 0.5L, "0;30"},
    {"NegativeOneAndAQuarter", -1.25L, "-1;15"},
    {"NearestToOneTenth", 0.1L, "0;6"},
    {"NearestToOneThird", 1.0L / 3.0L, "0;20"},
    {"ZeroRuleRemovesTheFloatTail", 123.456L, "2,3;27,21,36"},
    {"FourteenPlacesNothingTidied", 22.0L / 7.0L, "3;8,34,17,8,34,17,8,34,17,8,37,39,26"},
    {"TinyNegativeBecomesPositiveZero", -1e-30L, "0"},
    {"TailAfterNineZerosRemoved", 1e-17L, "0"},
    {"JustBelowTheLimit", 777599999.99L, "59,59,59,59,59;59,23,59,59,59,59,33,55,44"},
    {"LargestFloatBelowTheLimit", 777600000.0L - std::ldexp(1.0L, -34),
     "59,59,59,59,59;59,59,59,59,59,57,17,3,21"},
    {"NegativeZeroIsPositive", -0.0L, "0"},
};

class DecimalToSexagesimalTable : public ::testing::TestWithParam<ToSexagesimalCase> {};

TEST_P(DecimalToSexagesimalTable, ConvertsAndTidies) {
    SexagesimalNumber x;
    ASSERT_TRUE(decimalToSexagesimal(GetParam().value, x));
    EXPECT_EQ(sexText(x), GetParam().expected);
    EXPECT_TRUE(sexIsNormal(x));
}

INSTANTIATE_TEST_SUITE_P(Values, DecimalToSexagesimalTable, ::testing::ValuesIn(kToSexagesimal),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecimalToSexagesimal, RefusesSixtyToTheFifthAndBeyond) {
    SexagesimalNumber x;
    // The casts give the list elements one type, without which the loop could not deduce it. NaN
    // compares false with any bound, so a test of v >= limit alone would not refuse it.
    for (DecimalValue v : {777600000.0L, -777600000.0L, 1e17L, static_cast<DecimalValue>(NAN),
                           static_cast<DecimalValue>(INFINITY)})
        EXPECT_FALSE(decimalToSexagesimal(v, x)) << static_cast<double>(v);
}

struct TidyCase {
    const char* name;
    const char* before;
    const char* after;
};

void PrintTo(const TidyCase& c, std::ostream* out) { *out << c.before << " → " << c.after; }

// Position matters as well as length: the first row keeps its zeros at places 1 to 8, while zeros
// at places 6 to 9 clear all that follows. In the row on rule order, rounding the 59s first would
// leave a 1 at place 9.
const TidyCase kTidy[] = {
    {"RunOfFour59sRoundsUpBeforeIt", "1;0,0,0,0,0,0,0,0,7,59,59,59,59,12,40", "1;0,0,0,0,0,0,0,0,8"},
    {"RunOfThree59sIsKept", "1;0,0,0,0,0,0,0,0,7,59,59,59,12,40,1", "1;0,0,0,0,0,0,0,0,7,59,59,59,12,40,1"},
    {"RunOfFourZerosClearsTheTail", "1;5,0,0,0,0,0,0,0,0,1,2,3", "1;5"},
    {"RunOfThreeZerosIsKept", "1;1,1,1,1,1,1,0,0,0,12,36,27,31", "1;1,1,1,1,1,1,0,0,0,12,36,27,31"},
    {"RunOfFourZerosEndingAtPlace9ClearsTheTail", "1;1,1,1,1,1,0,0,0,0,12,36,27,31", "1;1,1,1,1,1"},
    {"ZeroRuleBeforeThe59Rule", "0;1,0,0,0,0,0,0,0,0,59,59,59,59", "0;1"},
    // The 59 run reaches place 1, so the rounding carries into the integer part.
    {"RoundingCarriesIntoIntegerPlaces", "2,59;59,59,59,59,59,59,59,59,59,59,59,59,59", "3,0"},
    // Rounding up would reach 60^5: the places after the run become 59 instead.
    {"OverflowFillsThe59s", "59,59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,3",
     "59,59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59"},
};

class TidyTailTable : public ::testing::TestWithParam<TidyCase> {};

TEST_P(TidyTailTable, RemovesTheFloatNoise) {
    SexagesimalNumber x = sex(GetParam().before);
    sexTidyTail(x);
    EXPECT_EQ(sexText(x), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Tails, TidyTailTable, ::testing::ValuesIn(kTidy),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SexagesimalToDecimal, SumsThePlaces) {
    EXPECT_EQ(sexagesimalToDecimal(sex("0;30")), 0.5L);
    EXPECT_EQ(sexagesimalToDecimal(sex("-1;15")), -1.25L);
    SexagesimalNumber negativeZero = sexZero;
    negativeZero.sign = 1;
    const DecimalValue z = sexagesimalToDecimal(negativeZero);
    EXPECT_EQ(z, 0.0L);
    // -0.0 == 0.0 holds, so only signbit can show a negative zero.
    EXPECT_FALSE(std::signbit(z));
    EXPECT_EQ(sexagesimalToDecimal(sex("59,59,59,59,59")), 777599999.0L);
}

// A converted value, converted back, is within the float's own precision.
TEST(Conversion, RoundTripStaysClose) {
    std::mt19937_64 rng(20261222);
    // Exponents of ten: 10^8.8 is about 631 million, below the limit of 777600000, so every draw
    // must convert.
    std::uniform_real_distribution<double> magnitude(-9.0, 8.8);
    for (int n = 0; n < 5000; ++n) {
        const DecimalValue v = std::pow(10.0L, magnitude(rng)) * (n % 2 ? -1 : 1);
        SexagesimalNumber x;
        ASSERT_TRUE(decimalToSexagesimal(v, x)) << "seed 20261222, case " << n;
        ASSERT_TRUE(sexIsNormal(x));
        const DecimalValue back = sexagesimalToDecimal(x);
        // The relative error is formed in DecimalValue and narrowed only afterwards, because 1e-16
        // is finer than a double's own spacing near 1.
        EXPECT_NEAR(static_cast<double>((back - v) / v), 0.0, 1e-16) << "case " << n;
    }
}

}  // namespace
}  // namespace talmorix
