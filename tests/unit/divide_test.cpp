// Long division with sixteen exact digits rounded half up on the sixteenth,
// checked on the boundary cases and against an exact big-integer quotient.
#include <gtest/gtest.h>

#include "exact_reference.h"
#include "operation_cases.h"
#include "random_sexagesimal.h"
#include "sexagesimal/constants.h"
#include "sexagesimal/divide.h"
#include "sexagesimal_text.h"
#include "test_texts.h"

namespace talmorix {
namespace {

using testing::sex;
using testing::sexText;
using testing::Wide;
using testing::wide;
using test_texts::kLargest;

// Both paths of division take every case: operands in normal form go to the
// whole-number one, and the place-by-place loop must agree with it.
TEST(SexagesimalDivide, EdgeCases) {
    // Each case is a name, dividend, divisor and expected text or mark. In 4 ÷ 7 the places repeat
    // 34, 17, 8, so place 16 is 34 and lifts the last 8 to 9; in 1 ÷ 7 it is 8 and is dropped. The
    // largest integer by 1 + 60^-15 is about 60^5 - 1 - 60^-10 + 60^-15, hence the ten places of
    // 59, four zeros and a final 1.
    const testing::OperationCase cases[] = {
        {"OneThirdStopsEarly", "1", "3", "0;20"},
        {"TwoThirdsStopsEarly", "2", "3", "0;40"},
        {"OneSeventhSixteenthDigitEightKept", "1", "7", "0;8,34,17,8,34,17,8,34,17,8,34,17,8,34,17"},
        {"FourSeventhsSixteenthDigitThirtyFourRoundsUp", "4", "7", "0;34,17,8,34,17,8,34,17,8,34,17,8,34,17,9"},
        {"SixSevenths", "6", "7", "0;51,25,42,51,25,42,51,25,42,51,25,42,51,25,43"},
        {"MinusFiveByTwo", "-5", "2", "-2;30"},
        {"FiveByMinusTwo", "5", "-2", "-2;30"},
        {"MinusFiveByMinusTwo", "-5", "-2", "2;30"},
        {"TwoByTwo", "2", "2", "1"},
        {"ZeroByNegativeIsPositiveZero", "0", "-0;0,7", "0"},
        {"ZeroByLargest", "0", kLargest, "0"},
        {"ByZero", "1", "0", "DIVZERO"},
        {"ZeroByZero", "0", "0", "DIVZERO"},
        {"LargestIntegerByHalfOverflows", "59,59,59,59,59", "0;30", "OVERFLOW"},
        {"FirstDigitAPlaceAboveTheLeadingPlaces", "1,0,0,0,0", "0;2", "30,0,0,0,0"},
        {"ExactlySixtyToTheFifthOverflows", "1,0,0,0,0", "0;1", "OVERFLOW"},
        {"JustBelowSixtyToTheFifth", "59,59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59", "1", kLargest},
        {"LargestIntegerByJustAboveOne", "59,59,59,59,59", "1;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1",
         "59,59,59,59,58;59,59,59,59,59,59,59,59,59,59,0,0,0,0,1"},
        {"OneByOneUnitOverflows", "1", "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1", "OVERFLOW"},
        {"OneUnitByOneUnit", "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1", "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1", "1"},
        {"HalfUnitRoundsUpToOneUnit", "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,30", "1,0", "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1"},
        {"JustBelowHalfUnitIsZero", "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,29", "1,0", "0"},
        {"FirstDigitInPlaceSeventeenIsZero", "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,30", "1,0,0", "0"},
        {"NegativeQuotientBelowHalfUnitIsPositiveZero", "-0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1", "1,0,0", "0"},
        {"SixteenthDigitTwentyNineRoundsDown", "0;0,0,0,0,0,0,0,0,0,0,0,0,0,1,29", "1,0",
         "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1"},
        {"SixteenthDigitThirtyRoundsUp", "0;0,0,0,0,0,0,0,0,0,0,0,0,0,1,30", "1,0",
         "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,2"},
        {"ThreeHalvesByHalf", "1;30", "0;30", "3"},
        {"LargestByItself", kLargest, kLargest, "1"},
        {"TenThousandthsOfAnHour", "1", "2,46,40", "0;0,0,21,36"},
        {"QuotientFillsAllTwentyPlaces", "59,59,59,59,59", "1", "59,59,59,59,59"},
    };
    for (testing::BinaryOperation divide : {sexDivide, sexDivideByPlaces}) testing::expectCases(divide, cases);
}

// The quotient is negative exactly when the two sign bytes differ. The byte 2 differs from that of
// -3, so the result is -2, while two equal bytes of 2 give a positive 1.
TEST(SexagesimalDivide, SignIsDecidedByComparingTheSignBytes) {
    SexagesimalNumber six = sex("6");
    six.sign = 2;
    EXPECT_EQ(sexText(sexDivide(six, sex("-3"))), "-2");
    EXPECT_EQ(sexText(sexDivide(six, six)), "1");
}

// The exact quotient cut after place 16 and rounded half up on place 16; the
// overflow mark exactly when the quotient reaches 60^5.
::testing::AssertionResult checkQuotient(testing::BinaryOperation divide, const SexagesimalNumber& a,
                                         const SexagesimalNumber& b) {
    const SexagesimalNumber got = divide(a, b);
    // Starts the failure message with both operands and the quotient; the caller appends what was
    // expected.
    auto fail = [&]() {
        return ::testing::AssertionFailure() << "\n  a = " << sexText(a) << "\n  b = " << sexText(b)
                                             << "\n  quotient = " << sexText(got) << "\n  ";
    };
    const Wide ua = testing::magnitudeUnits(a);
    const Wide ub = testing::magnitudeUnits(b);
    // Must come first: with a zero divisor the overflow test below would hold for any dividend,
    // and the reference quotient would divide by zero.
    if (testing::isZero(ub)) {
        if (sexIsDivisionByZero(got)) return ::testing::AssertionSuccess();
        return fail() << "expected the division-by-zero mark";
    }
    const Wide limit = testing::unitsLimit();
    // Both magnitudes are in the same units, so multiplying the divisor by 60^5 decides the
    // overflow exactly, before anything is cut or rounded.
    if (ua >= ub * testing::pow60(-kFirstPlace + 1)) {  // a ÷ b ≥ 60^5
        if (sexIsOverflow(got)) return ::testing::AssertionSuccess();
        return fail() << "expected the overflow mark";
    }
    // Scaling by 60^16 before dividing keeps sixteen fractional places in the integer quotient;
    // the rest is cut off, as the rounding looks at place 16 alone.
    const Wide sixteenDigits = ua * testing::pow60(kLastPlace + 1) / ub;  // units of 60^-16
    Wide want = sixteenDigits / wide(60);
    // The remainder by 60 is the digit in place 16, and from 30 on it adds one unit. A quotient
    // just below 60^5 is not rounded up to the limit but stays at the largest number, since it is
    // no overflow.
    if (sixteenDigits % wide(60) >= wide(30) && want + wide(1) < limit) want = want + wide(1);
    const SexagesimalNumber expected = testing::fromUnits(want, a.sign != b.sign);
    if (sexIsNormal(got) && got.sign == expected.sign && sexEqual(got, expected))
        return ::testing::AssertionSuccess();
    return fail() << "expected " << sexText(expected);
}

// Through both paths, as the edge cases.
TEST(SexagesimalDivide, AgreesWithExactReference) {
    // A fixed seed gives the same operands in each run, so a reported case can be repeated.
    constexpr uint64_t kSeed = 0xD1B1DE5ULL;
    constexpr int kCases = 4000;
    testing::RandomSexagesimal random(kSeed);
    int failures = 0;
    for (int n = 0; n < kCases && failures < testing::kMaxReportedFailures; ++n) {
        SexagesimalNumber a;
        SexagesimalNumber b;
        // Operands drawn freely would seldom reach the boundaries, so four of every five cases are
        // built to lie near one or to divide exactly.
        switch (n % 5) {
        case 0:
            a = random.any();
            b = random.any();
            break;
        case 1: {  // first quotient digit at place -5, -4 or -3: the overflow boundary
            const int pb = random.between(kFirstPlace, kLastPlace);
            // The first digit of a ÷ b falls in place pa - pb, or one place later when the digits
            // of a are smaller than those of b. Place -5 has the weight 60^5, where overflow
            // begins.
            const int pa = pb + random.between(-6, -3);
            a = random.withLeadingPlace(pa < kFirstPlace ? kFirstPlace : pa);
            b = random.withLeadingPlace(pb);
            break;
        }
        case 2: {  // a = b × 60^5 + a few units: exactly at the overflow boundary
            // A leading place of 1 or later keeps b below 1, so that b × 60^5 still fits into a
            // number.
            b = random.withLeadingPlace(random.between(1, kLastPlace));
            const Wide exact = testing::magnitudeUnits(b) * testing::pow60(-kFirstPlace + 1);
            const int delta = random.between(-2, 2);
            // Wide is built from an unsigned value, so a negative delta is subtracted by its size.
            // From delta 0 on the quotient overflows; below it, it falls just short of 60^5.
            Wide ua = delta >= 0 ? exact + wide(static_cast<uint64_t>(delta)) : exact - wide(static_cast<uint64_t>(-delta));
            if (ua >= testing::unitsLimit()) ua = testing::unitsLimit() - wide(1);
            a = testing::fromUnits(ua, random.coin());
            break;
        }
        case 3: {  // first quotient digit at place 14 ... 17: rounding to a few units or to zero
            const int pa = random.between(10, kLastPlace);
            // With pa = 15 and a difference of 17, pb would be -2. Smaller pa can push pb before
            // the first place, where it is held at kFirstPlace.
            const int pb = pa - random.between(14, 17);
            b = random.withLeadingPlace(pb < kFirstPlace ? kFirstPlace : pb);
            a = random.withLeadingPlace(pa);
            break;
        }
        default: {  // exact quotients: the loop stops when the remainder is zero
            b = random.any();
            // The quotient is a whole number from 1 to 3600. Where the product does not fit, a is
            // drawn freely instead and the division need not be exact.
            const Wide ua = testing::magnitudeUnits(b) * wide(static_cast<uint64_t>(random.between(1, 3600)));
            a = ua < testing::unitsLimit() ? testing::fromUnits(ua, random.coin()) : random.any();
            break;
        }
        }
        // Both paths get the same operands and are checked against the reference separately, so a
        // failure shows which one is wrong.
        for (testing::BinaryOperation divide : {sexDivide, sexDivideByPlaces}) {
            const ::testing::AssertionResult ok = checkQuotient(divide, a, b);
            if (!ok) {
                ++failures;
                ADD_FAILURE() << random.where(n) << (divide == sexDivide ? "" : ", place by place") << ": "
                              << ok.message();
            }
        }
    }
}

}  // namespace
}  // namespace talmorix
