// Exact signed addition and subtraction, checked on the boundary cases and
// against an exact integer reference over seeded random operands.
#include <gtest/gtest.h>

#include "exact_reference.h"
#include "random_sexagesimal.h"
#include "sexagesimal/add_subtract.h"
#include "sexagesimal_text.h"
#include "test_texts.h"

namespace talmorix {
namespace {

using test_texts::kLargest;
using test_texts::kNegativeLargest;
using test_texts::kOneUnit;
using testing::sex;
using testing::sexText;

// Checks signed and magnitude-only addition and subtraction in two ways. A table of boundary cases
// is parsed from text, run through the chosen operation and compared as text, where an
// out-of-range result reads OVERFLOW. The random test instead turns each operand pair into exact
// integers counted in units of the last place, does the same sums there and compares the results.
// The remaining tests fix the treatment of odd sign bytes, of signs in the magnitude operations
// and of an oversized top place.
enum Operation { kAdd, kSubtract };

// Operands and result are base-60 texts, with commas between places and a semicolon before the
// fraction, so "0;30" is one half.
struct SumCase {
    const char* name;
    Operation operation;
    const char* a;
    const char* b;
    const char* expected;  // "-0" would show a negative zero
};

SexagesimalNumber apply(Operation operation, const SexagesimalNumber& a, const SexagesimalNumber& b) {
    return operation == kAdd ? sexAdd(a, b) : sexSubtract(a, b);
}

// The cases cover both sides of the limit, cancellation to a positive zero, the sign combinations,
// and carries and borrows through long runs of places. One unit minus 1, for example, must borrow
// through all fifteen fraction places and come out negative, as -0;59,...,59.
TEST(SexagesimalAddSubtract, EdgeCases) {
    const SumCase cases[] = {
        {"LargestPlusOneUnitOverflows", kAdd, kLargest, kOneUnit, "OVERFLOW"},
        {"LargestIntegerMinusMinusOneOverflows", kSubtract, "59,59,59,59,59", "-1", "OVERFLOW"},
        {"LargestIntegerMinusOneFits", kSubtract, "59,59,59,59,59", "1", "59,59,59,59,58"},
        {"NegativeLargestPlusNegativeUnitOverflows", kAdd, kNegativeLargest, "-0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1",
         "OVERFLOW"},
        {"NegativeLargestMinusOneUnitOverflows", kSubtract, kNegativeLargest, kOneUnit, "OVERFLOW"},
        {"NegativeLargestPlusOneUnit", kAdd, kNegativeLargest, kOneUnit,
         "-59,59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,58"},
        {"LargestMinusItselfIsZero", kSubtract, kLargest, kLargest, "0"},
        {"OneMinusOneIsPositiveZero", kSubtract, "1", "1", "0"},
        {"MinusHalfPlusHalfIsPositiveZero", kAdd, "-0;30", "0;30", "0"},
        {"HalfPlusMinusHalfIsPositiveZero", kAdd, "0;30", "-0;30", "0"},
        {"MinusFiveMinusMinusFiveIsPositiveZero", kSubtract, "-5", "-5", "0"},
        {"BorrowThroughAllFifteenPlaces", kSubtract, kOneUnit, "1",
         "-0;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59"},
        {"MinusThreeMinusMinusFive", kSubtract, "-3", "-5", "2"},
        {"MinusFiveMinusMinusThree", kSubtract, "-5", "-3", "-2"},
        {"TwoMinusMinusThree", kSubtract, "2", "-3", "5"},
        {"MinusTwoMinusThree", kSubtract, "-2", "3", "-5"},
        {"ThreeMinusFive", kSubtract, "3", "5", "-2"},
        {"HalfPlusHalfCarriesIntoPlaceZero", kAdd, "0;30", "0;30", "1"},
        {"CarryRunsToTheTop", kAdd, "59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59", kOneUnit,
         "1,0,0,0,0"},
        {"ThreePlusMinusFive", kAdd, "3", "-5", "-2"},
        {"MinusThreePlusFive", kAdd, "-3", "5", "2"},
        {"FivePlusMinusThree", kAdd, "5", "-3", "2"},
        {"MinusFivePlusThree", kAdd, "-5", "3", "-2"},
        {"MinusTwoPlusMinusThree", kAdd, "-2", "-3", "-5"},
    };
    for (const SumCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SexagesimalNumber r = apply(c.operation, sex(c.a), sex(c.b));
        EXPECT_EQ(sexText(r), c.expected);
        // The normal-form check is meant for numbers, so a result that is the overflow mark is
        // left out of it.
        if (!sexIsOverflow(r)) {
            EXPECT_TRUE(sexIsNormal(r)) << sexText(r);
        }
    }
}

TEST(SexagesimalAddSubtract, AnyNonzeroSignByteIsNegative) {
    SexagesimalNumber minusThree = sex("3");
    // The sign byte is set by hand, because the point is a nonzero value other than 1.
    minusThree.sign = 0x80;
    EXPECT_EQ(sexText(sexAdd(minusThree, sex("5"))), "2");
    EXPECT_EQ(sexText(sexSubtract(minusThree, sex("-5"))), "2");
    const SexagesimalNumber r = sexAdd(minusThree, sex("-1"));
    EXPECT_EQ(sexText(r), "-4");
    EXPECT_EQ(r.sign, 1);  // results only ever carry 0 or 1
}

// Both operands count as positive and so does the result: 1;30 + 0;30 = 2 although both carry a
// minus. Overflow is still reported.
TEST(SexagesimalAddSubtract, MagnitudeOperationsIgnoreSigns) {
    EXPECT_EQ(sexText(sexAddMagnitudes(sex("-1;30"), sex("-0;30"))), "2");
    EXPECT_EQ(sexText(sexSubtractMagnitudes(sex("-1;30"), sex("0;45"))), "0;45");
    EXPECT_EQ(sexText(sexAddMagnitudes(sex(kLargest), sex(kOneUnit))), "OVERFLOW");
}

TEST(SexagesimalAddSubtract, MagnitudeSubtractionKeepsTheFoldedTopPlace) {
    // Division subtracts remainders whose place -4 holds up to 3599.
    SexagesimalNumber a = sex("0,0,0,0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1");
    // Written straight into the place, since 3599 = 59 × 60 + 59 is far beyond a single base-60
    // digit.
    a.place(kFirstPlace) = 3599;
    SexagesimalNumber b = sex("0,0,0,0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,2");
    b.place(kFirstPlace) = 120;
    const SexagesimalNumber r = sexSubtractMagnitudes(a, b);
    // In the last place 1 - 2 borrows, and the borrow runs through the zeros above, leaving 59 in
    // each. The top place gives up one more: 3599 - 120 - 1 = 3478, which must not be reduced to a
    // digit below 60.
    EXPECT_EQ(r.place(kFirstPlace), 3599 - 120 - 1);
    for (int i = kFirstPlace + 1; i < kLastPlace; ++i) EXPECT_EQ(r.place(i), 59) << "place " << i;
    EXPECT_EQ(r.place(kLastPlace), 59);
}

// The exact sum, or the overflow mark exactly when |sum| reaches 60^5.
::testing::AssertionResult matchesExact(const char* what, const SexagesimalNumber& got,
                                        const testing::SignedUnits& exact) {
    // From the limit on, only the overflow mark is right; below it the result must be the exact
    // number.
    if (exact.magnitude >= testing::unitsLimit()) {
        if (sexIsOverflow(got)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << what << ": expected the overflow mark, got " << sexText(got);
    }
    const SexagesimalNumber want = testing::fromUnits(exact.magnitude, exact.negative);
    // The sign byte is compared by itself, so a result with the right places but a different sign
    // byte fails.
    if (sexIsNormal(got) && got.sign == want.sign && sexEqual(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << ": got " << sexText(got) << ", exact " << sexText(want);
}

::testing::AssertionResult checkPair(const SexagesimalNumber& a, const SexagesimalNumber& b) {
    using testing::addExact;
    using testing::negate;
    using testing::signedUnits;
    // The exact values are taken once and reused, so every comparison below rests on the same pair
    // of integers.
    const testing::SignedUnits ua = signedUnits(a);
    const testing::SignedUnits ub = signedUnits(b);
    const testing::SignedUnits magnitudeA{false, ua.magnitude};
    const testing::SignedUnits magnitudeB{false, ub.magnitude};
    ::testing::AssertionResult result = matchesExact("a + b", sexAdd(a, b), addExact(ua, ub));
    // Each further check runs only while the result is still a success, so the first failure keeps
    // its message. Swapping the operands makes the larger one appear on either side.
    if (result) result = matchesExact("b + a", sexAdd(b, a), addExact(ub, ua));
    if (result) result = matchesExact("a - b", sexSubtract(a, b), addExact(ua, negate(ub)));
    if (result) result = matchesExact("b - a", sexSubtract(b, a), addExact(ub, negate(ua)));
    if (result) result = matchesExact("|a| + |b|", sexAddMagnitudes(a, b), addExact(magnitudeA, magnitudeB));
    if (result) {
        // Magnitude subtraction needs its first operand to be at least as large as the second, so
        // the pair is ordered here. Equal magnitudes count as a being larger and give zero.
        const bool aLarger = ua.magnitude >= ub.magnitude;
        result = matchesExact("|larger| - |smaller|",
                              aLarger ? sexSubtractMagnitudes(a, b) : sexSubtractMagnitudes(b, a),
                              aLarger ? addExact(magnitudeA, negate(magnitudeB))
                                      : addExact(magnitudeB, negate(magnitudeA)));
    }
    if (!result) result << "\n  a = " << sexText(a) << "\n  b = " << sexText(b);
    return result;
}

// A magnitude of limit - 1 - |a| + delta: sums that land right at the top.
SexagesimalNumber complementNear(const SexagesimalNumber& a, int delta, bool negative) {
    using testing::wide;
    // Added to |a| this gives limit - 1 + delta: delta 0 lands on the largest value, delta 1 on
    // the first overflow, delta -2 two units below the largest.
    testing::Wide units = testing::unitsLimit() - wide(1) - testing::magnitudeUnits(a);
    if (delta > 0) units = units + wide(static_cast<uint64_t>(delta));
    // A magnitude cannot go below zero. If a is the largest value, the units are already 0 and a
    // negative delta leaves them there.
    if (delta < 0) units = units >= wide(static_cast<uint64_t>(-delta)) ? units - wide(static_cast<uint64_t>(-delta)) : wide(0);
    // With a = 0 and delta = 1 the units would equal the limit, which no operand can hold, so they
    // are capped one unit lower.
    if (units >= testing::unitsLimit()) units = testing::unitsLimit() - wide(1);
    return testing::fromUnits(units, negative);
}

TEST(SexagesimalAddSubtract, AgreesWithExactReference) {
    // The fixed seed makes each run draw the same operands, so a failing case can be repeated.
    constexpr uint64_t kSeed = 0xADD5E0ULL;
    constexpr int kCases = 3000;
    testing::RandomSexagesimal random(kSeed);
    int failures = 0;
    for (int n = 0; n < kCases && failures < testing::kMaxReportedFailures; ++n) {
        const SexagesimalNumber a = random.any();
        SexagesimalNumber b;
        // The four kinds of b take turns: unrelated, near the overflow limit, equal to a up to
        // sign, and with a chosen leading place so that the sizes can differ widely.
        switch (n % 4) {
        case 0: b = random.any(); break;
        case 1: b = complementNear(a, random.between(-2, 2), random.coin()); break;
        // Half the time the sign is flipped, so either the sum or the difference cancels
        // completely. A zero keeps sign 0, which avoids a negative zero as an operand.
        case 2: b = a; if (random.coin()) b.sign = b.sign ? 0 : (sexIsZero(b) ? 0 : 1); break;
        default: b = random.withLeadingPlace(random.between(kFirstPlace, kLastPlace)); break;
        }
        const ::testing::AssertionResult ok = checkPair(a, b);
        if (!ok) {
            ++failures;
            ADD_FAILURE() << random.where(n) << ": " << ok.message();
        }
    }
}

}  // namespace
}  // namespace talmorix
