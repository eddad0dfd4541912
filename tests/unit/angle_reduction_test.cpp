// Reduction of angles into one turn and conversion between degrees and
// radians, in both number systems, checked against exact values.
#include "science/angle_reduction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "exact_reference.h"
#include "random_sexagesimal.h"
#include "science/decimal_constants.h"
#include "sexagesimal/add_subtract.h"
#include "sexagesimal/constants.h"
#include "sexagesimal_text.h"

namespace talmorix {
namespace {

using testing::sex;
using testing::sexText;
using testing::fromUnits;
using testing::Wide;
using testing::wide;

// k × sexTwoPi, exact.
SexagesimalNumber timesTwoPi(int k, bool negative = false) {
    SexagesimalNumber x = sexZero;
    for (int i = 0; i < k; ++i) x = sexAdd(x, sexTwoPi);
    x.sign = negative ? 1 : 0;
    return x;
}

const SexagesimalNumber kTwoPiLessOneUnit = sexSubtract(sexTwoPi, fromUnits(wide(1), false));

struct SexagesimalCase {
    const char* name;
    SexagesimalNumber x;
    SexagesimalNumber expected;
};

TEST(SexagesimalReduce360, WholeTurnsAndNegativeAngles) {
    const SexagesimalCase cases[] = {
        {"360", sex("6,0"), sexZero},
        {"-360 is a positive zero", sex("-6,0"), sexZero},
        {"-725.25", sex("-12,5;15"), sex("5,54;45")},
        {"725.25", sex("12,5;15"), sex("5;15")},
        {"-0;30", sex("-0;30"), sex("5,59;30")},
        {"359;59,...,59 stays", sex("5,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59"),
         sex("5,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59")},
        {"the largest value", sex("59,59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59"),
         sex("5,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59")},
        {"-(the largest value)", sex("-59,59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59"),
         sex("0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1")},
    };
    for (const SexagesimalCase& c : cases) {
        const SexagesimalNumber r = sexReduce360(c.x);
        EXPECT_EQ(sexText(r), sexText(c.expected)) << c.name;
        EXPECT_TRUE(sexIsNormal(r)) << c.name;
    }
}

// Against x mod 360 in exact units for random angles of every shape.
TEST(SexagesimalReduce360, IsExactModulo360) {
    testing::RandomSexagesimal random(0x360360u);
    const Wide turn = wide(360) * testing::unitsPerOne();
    int failures = 0;
    for (int i = 0; i < 3000 && failures < testing::kMaxReportedFailures; ++i) {
        const SexagesimalNumber x = random.any();
        const testing::SignedUnits exact = testing::signedUnits(x);
        Wide expected = exact.magnitude % turn;
        if (exact.negative && !testing::isZero(expected)) expected = turn - expected;
        const SexagesimalNumber r = sexReduce360(x);
        if (testing::magnitudeUnits(r) != expected || r.sign != 0) {
            ++failures;
            ADD_FAILURE() << random.where(i) << ": " << sexText(x) << " gave " << sexText(r);
        }
    }
}

TEST(SexagesimalReduceTwoPi, TurnsOfTheStoredTwoPi) {
    const SexagesimalCase cases[] = {
        {"0", sexZero, sexZero},
        {"1 is below a turn", sexOne, sexOne},
        {"sexTwoPi", sexTwoPi, sexTwoPi},
        {"-sexTwoPi", timesTwoPi(1, true), sexZero},
        {"-1", sex("-1"), sexSubtract(sexTwoPi, sexOne)},
        {"2 sexTwoPi", timesTwoPi(2), sexTwoPi},
        {"-2 sexTwoPi", timesTwoPi(2, true), sexZero},
        {"3 sexTwoPi", timesTwoPi(3), sexTwoPi},
        {"-3 sexTwoPi", timesTwoPi(3, true), sexZero},
        // From here the shortfall of the 15-place 2π, about 0.24 units a
        // turn, shows in the last place.
        {"4 sexTwoPi", timesTwoPi(4), kTwoPiLessOneUnit},
        {"-4 sexTwoPi", timesTwoPi(4, true), fromUnits(wide(1), false)},
    };
    for (const SexagesimalCase& c : cases) {
        const SexagesimalNumber r = sexReduceTwoPi(c.x);
        EXPECT_EQ(sexText(r), sexText(c.expected)) << c.name;
        EXPECT_TRUE(sexIsNormal(r)) << c.name;
    }
}

// 2π to thirty places, exact enough that what follows cannot move a result
// by a measurable part of a unit of place 15.
const int kTwoPiPlaces[] = {16, 59, 28, 1,  34, 51, 46, 14, 49, 55, 12, 35, 26, 8,  58,
                            14, 20, 7,  22, 35, 45, 12, 24, 29, 13, 29, 43, 40, 31, 6};
constexpr int kReferencePlaces = 30;
constexpr int kExtraPlaces = kReferencePlaces - kLastPlace;

// 2π in units of place 30.
Wide exactTwoPi() {
    Wide t = wide(6);
    for (int d : kTwoPiPlaces) t = t * wide(60) + wide(static_cast<uint64_t>(d));
    return t;
}

// An angle close to k whole turns of the true 2π, off by up to a few units,
// where the estimate of the turns is most likely to be one out.
SexagesimalNumber nearWholeTurns(testing::RandomSexagesimal& random, const Wide& twoPi) {
    const uint64_t turns = static_cast<uint64_t>(random.between(1, 123758665));
    Wide magnitude = (twoPi * wide(turns)) / testing::pow60(kExtraPlaces);
    const int offset = random.between(-3, 3);
    if (offset >= 0)
        magnitude = magnitude + wide(static_cast<uint64_t>(offset));
    else
        magnitude = magnitude - wide(static_cast<uint64_t>(-offset));
    return fromUnits(magnitude, random.coin());
}

// The reduced angle lies in [0, sexTwoPi] and within one unit of place 15 of
// x modulo the true 2π, measured round the circle (0 and 2π are one point).
TEST(SexagesimalReduceTwoPi, WithinOneUnitOfTheTrueRemainder) {
    testing::RandomSexagesimal random(0x2F1u);
    const Wide twoPi = exactTwoPi();
    const Wide scale = testing::pow60(kExtraPlaces);
    const Wide oneUnit = scale;
    int failures = 0;
    for (int i = 0; i < 6000 && failures < testing::kMaxReportedFailures; ++i) {
        const SexagesimalNumber x = i % 2 == 0 ? random.any() : nearWholeTurns(random, twoPi);
        const testing::SignedUnits exact = testing::signedUnits(x);
        Wide expected = (exact.magnitude * scale) % twoPi;
        if (exact.negative && !testing::isZero(expected)) expected = twoPi - expected;
        const SexagesimalNumber r = sexReduceTwoPi(x);
        const bool inRange = sexIsNormal(r) && r.sign == 0 && !sexMagnitudeGreater(r, sexTwoPi);
        const Wide got = testing::magnitudeUnits(r) * scale;
        const Wide apart = got > expected ? got - expected : expected - got;
        const Wide aroundTheCircle = apart > twoPi ? apart - twoPi : twoPi - apart;
        if (!inRange || (apart > oneUnit && aroundTheCircle > oneUnit)) {
            ++failures;
            ADD_FAILURE() << random.where(i) << ": " << sexText(x) << " gave " << sexText(r);
        }
    }
}

// The radians-per-degree constant ends one unit high on purpose: whole
// degrees become exact multiples of it.
TEST(SexagesimalAngleConversion, StoredConstantsAsTheTrigonometryExpects) {
    EXPECT_EQ(sexText(sexDegreesToRadians(sex("1,30"))), sexText(sexAdd(sexPiOver2, fromUnits(wide(45), false))));
    EXPECT_EQ(sexText(sexDegreesToRadians(sex("3,0"))), sexText(sexAdd(sexPi, fromUnits(wide(91), false))));
    EXPECT_EQ(sexText(sexDegreesToRadians(sex("-3,0"))), "-" + sexText(sexAdd(sexPi, fromUnits(wide(91), false))));
    EXPECT_EQ(sexText(sexRadiansToDegrees(sexPi)), sexText(sexSubtract(sex("3,0"), fromUnits(wide(5), false))));
    EXPECT_TRUE(sexIsOverflow(sexRadiansToDegrees(sex("59,59,59,59,59"))));
}

// Sign-and-exponent word and significand of an extended value.
struct ExtendedBits {
    uint16_t signExponent;
    uint64_t significand;
};

ExtendedBits bitsOf(DecimalValue v) {
    uint8_t bytes[kExtendedSize];
    encodeExtended(v, bytes);
    ExtendedBits bits{static_cast<uint16_t>(bytes[8] | (bytes[9] << 8)), 0};
    for (int i = 7; i >= 0; --i) bits.significand = (bits.significand << 8) | bytes[i];
    return bits;
}

// The patterns were worked out apart from the program, by rounding the exact
// decimals (and 2π) to a 64-bit significand, ties to even.
TEST(DecimalReduceTwoPi, ConstantsHaveTheirBitPatterns) {
    const struct {
        const char* name;
        DecimalValue value;
        ExtendedBits bits;
    } constants[] = {
        {"2π one unit high", kDecimalTwoPiAbove, {0x4001, 0xC90FDAA22168C236}},
        {"6.283185307179586", kTwoPiHead, {0x4001, 0xC90FDAA22168BDE9}},
        {"4.76925286766559E-16", kTwoPiMiddle, {0x3FCC, 0x8976DFF4CBFC3CBD}},
        {"5.768394338799E-33", kTwoPiTail, {0x3F93, 0xEF9C1708119FCD12}},
        {"2π", kDecimalTwoPi, {0x4001, 0xC90FDAA22168C235}},
        {"π", kDecimalPi, {0x4000, 0xC90FDAA22168C235}},
    };
    for (const auto& c : constants) {
        const ExtendedBits bits = bitsOf(c.value);
        EXPECT_EQ(bits.signExponent, c.bits.signExponent) << c.name;
        EXPECT_EQ(bits.significand, c.bits.significand) << c.name;
    }
}

TEST(DecimalReduceTwoPi, EndsOfTheTurn) {
    EXPECT_EQ(decReduceTwoPi(kDecimalTwoPi), kDecimalTwoPi);
    EXPECT_EQ(decReduceTwoPi(-kDecimalTwoPi), 0);
    // A turn added and found below the bound would make 0 into 2π.
    EXPECT_EQ(decReduceTwoPi(0), 0);
    EXPECT_FALSE(std::signbit(decReduceTwoPi(-0.0L)));
}

// Against the remainder worked out to 25 digits from the exact argument; the
// margin is what rounding q × 2π at the size of x costs, plus a few units of
// the result's last place.
TEST(DecimalReduceTwoPi, CloseToTheTrueRemainder) {
    const struct {
        DecimalValue x;
        long double remainder;
    } cases[] = {
        {0.5L, 0.5L},
        {3.25L, 3.25L},
        {7, 0.7168146928204135230747132L},
        {-7, 5.566370614359172953850574L},
        {1000, 0.9735361584457501688794041L},
        {-1000, 5.309649148733836308045883L},
        {12345678.5L, 4.769555510021151427164557L},
        // q needs all of 64 bits here: about 1.6·10^16 turns.
        {1e17L, 3.624696570084906051803696L},
        {-1e17L, 2.658488737094680425121591L},
        {999999999999999999.0L, 3.831039164951128133410521L},
    };
    for (const auto& c : cases) {
        const DecimalValue r = decReduceTwoPi(c.x);
        const long double margin = std::ldexp(std::fabs(c.x), -62) + std::ldexp(1.0L, -58);
        EXPECT_NEAR(static_cast<double>(r), static_cast<double>(c.remainder), static_cast<double>(margin))
            << static_cast<double>(c.x);
        EXPECT_GE(r, 0) << static_cast<double>(c.x);
        EXPECT_LE(r, kDecimalTwoPi) << static_cast<double>(c.x);
    }
}

TEST(DecimalReduce360, KeepsTheFractionAndGives360ForANegativeTurn) {
    const struct {
        DecimalValue x;
        DecimalValue expected;
    } cases[] = {
        {360, 0},
        {-360, 360},
        {-725.25L, 354.75L},
        {725.25L, 5.25L},
        {-0.5L, 359.5L},
        {0, 0},
        // The whole part modulo 360, formed in floating point, is rounded back.
        {1e17L, 280},
        {999999999999999999.0L, 279},
        {-999999999999999999.0L, 81},
        {123456789.75L, 189.75L},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decReduce360(c.x), c.expected) << static_cast<double>(c.x);
}

}  // namespace
}  // namespace talmorix
