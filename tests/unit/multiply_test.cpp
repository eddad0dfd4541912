// Column multiplication rounded on the guard of columns 16 and 17, checked on
// the boundary and tie cases and against an exact big-integer product.
#include <gtest/gtest.h>

#include <array>

#include "exact_reference.h"
#include "operation_cases.h"
#include "random_sexagesimal.h"
#include "sexagesimal/constants.h"
#include "sexagesimal/multiply.h"
#include "sexagesimal_text.h"
#include "test_texts.h"

namespace talmorix {
namespace {

using testing::sex;
using testing::sexText;
using testing::Wide;
using testing::wide;
using test_texts::kLargest;

TEST(SexagesimalMultiply, EdgeCases) {
    const testing::OperationCase cases[] = {
        {"OneTimesLargest", "1", kLargest, kLargest},
        {"OneTimesNegativeFraction", "1", "-0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1", "-0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1"},
        {"ZeroTimesNegativeIsPositiveZero", "0", "-5;30", "0"},
        {"NegativeTimesZeroIsPositiveZero", "-59,59", "0", "0"},
        {"MinusTwoTimesThree", "-2", "3", "-6"},
        {"MinusTwoTimesMinusThree", "-2", "-3", "6"},
        {"HalfTimesHalf", "0;30", "0;30", "0;15"},
        {"HalfUnitTieGoesToEvenZero", "0;0,0,0,0,0,0,0,30", "0;0,0,0,0,0,0,0,1", "0"},
        {"NegativeHalfUnitTieIsPositiveZero", "-0;0,0,0,0,0,0,0,30", "0;0,0,0,0,0,0,0,1", "0"},
        {"OneAndAHalfUnitsTieGoesToEvenTwo", "0;0,0,0,0,0,0,0,30", "0;0,0,0,0,0,0,0,3",
         "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,2"},
        {"TwoAndAHalfUnitsTieGoesToEvenTwo", "0;0,0,0,0,0,0,0,30", "0;0,0,0,0,0,0,0,5",
         "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,2"},
        {"ColumnSeventeenTipsTheRounding", "0;0,30", "0;0,0,0,0,0,0,0,0,0,0,0,0,0,1,1",
         "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1"},
        {"BelowHalfUnitIsZero", "0;0,0,0,0,0,0,0,29", "0;0,0,0,0,0,0,0,1", "0"},
        {"ThirtySixHundredSquared", "1,0,0", "1,0,0", "1,0,0,0,0"},
        {"ProductNeedingPlaceMinusFiveOverflows", "1,0,0", "1,0,0,0", "OVERFLOW"},
        {"TopTimesSixtyOverflows", "1,0,0,0,0", "1,0", "OVERFLOW"},
        {"CarryOutOfTheTopOverflows", "59,59,59,59,59", "1;1", "OVERFLOW"},
        {"LowCarryStaysBelowTheTop", "59,59,59,59,59", "1;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1",
         "59,59,59,59,59;0,0,0,0,0,0,0,0,0,0,59,59,59,59,59"},
        // The exact product is 60^5 less about 10^-18 units: the rounding carries it over.
        {"RoundingUpToTheLimitOverflows", kLargest, "1;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1", "OVERFLOW"},
        {"LargestSquaredOverflows", kLargest, kLargest, "OVERFLOW"},
        {"NegativeLargestSquaredOverflows", "-59,59,59,59,59", "-59,59,59,59,59", "OVERFLOW"},
        {"LargestSquareBelowTheTop", "7,44,43", "7,44,43", "59,59,21,34,49"},
        {"TenThousandTimesItsInverse", "2,46,40", "0;0,0,21,36", "1"},
    };
    testing::expectCases(sexMultiply, cases);
}

TEST(SexagesimalMultiply, NearTieDecidedByTheExtendedGuard) {
    // Columns 13 ... 19 of this product are 0, 2145, 2917, 3032, 3480, 1663, 155.
    // The guard g = column 16 + column 17 / 60 = 3032 + 58 = 3090, so g / 60 = 51.5
    // exactly: an exact tie test would round to the even carry 52 (place 15 = 29).
    // The guard is summed in extended precision, where the sixtieths of column 17
    // are not exact; the sum lands just below 3090, and the carry is 51.
    // (The true product, with columns 18 and 19, is above the half, so 52 would
    // also be the correctly rounded value; the algorithm as written gives 51.)
    const SexagesimalNumber r =
        sexMultiply(sex("0;0,55,48,5"), sex("0;0,0,0,0,0,0,0,0,0,0,0,39,19,35,31"));
    EXPECT_EQ(sexText(r), "0;0,0,0,0,0,0,0,0,0,0,0,0,36,34,28");
}

TEST(SexagesimalMultiply, SignIsDecidedByComparingTheSignBytes) {
    SexagesimalNumber two = sex("2");
    two.sign = 2;
    SexagesimalNumber minusThree = sex("-3");
    // Both count as negative, but the bytes differ, so the product is negative.
    const SexagesimalNumber r = sexMultiply(two, minusThree);
    EXPECT_EQ(sexText(r), "-6");
    EXPECT_EQ(r.sign, 1);
    minusThree.sign = 2;
    EXPECT_EQ(sexText(sexMultiply(two, minusThree)), "6");
}

// The product in units of 60^-30, split by columns: up to 15 (kept exactly),
// 16 and 17 (the guard), 18 and beyond (never seen by the rounding).
struct ExactProduct {
    Wide whole;
    Wide guard;
    Wide unseen;
};

ExactProduct exactProduct(const SexagesimalNumber& a, const SexagesimalNumber& b) {
    constexpr int kFirstGuardColumn = kLastPlace + 1;
    constexpr int kFirstUnseenColumn = kLastPlace + 3;
    static const auto powers = [] {
        std::array<Wide, 2 * (kLastPlace - kFirstPlace) + 1> table;
        for (size_t e = 0; e < table.size(); ++e) table[e] = testing::pow60(static_cast<int>(e));
        return table;
    }();
    ExactProduct p;
    p.whole = testing::magnitudeUnits(a) * testing::magnitudeUnits(b);
    for (int i = kFirstPlace; i <= kLastPlace; ++i)
        for (int j = kFirstPlace; j <= kLastPlace; ++j) {
            if (i + j < kFirstGuardColumn) continue;
            const Wide term = wide(static_cast<uint64_t>(a.place(i) * b.place(j))) *
                              powers[static_cast<size_t>(2 * kLastPlace - i - j)];
            if (i + j < kFirstUnseenColumn)
                p.guard = p.guard + term;
            else
                p.unseen = p.unseen + term;
        }
    return p;
}

// With every digit of column 17 that meets a nonzero digit a multiple of 15,
// the sixtieths are quarters and the extended guard is exact.
bool guardIsExact(const SexagesimalNumber& a, const SexagesimalNumber& b) {
    for (int i = 2; i <= kLastPlace; ++i)
        if (a.place(i) != 0 && b.place(17 - i) % 15 != 0) return false;
    return true;
}

struct MultiplyStats {
    int ties = 0;
    int marginCases = 0;
};

::testing::AssertionResult checkProduct(const SexagesimalNumber& a, const SexagesimalNumber& b,
                                        MultiplyStats& stats) {
    const SexagesimalNumber got = sexMultiply(a, b);
    const ExactProduct p = exactProduct(a, b);
    const Wide unit = testing::unitsPerOne();  // one unit of place 15, in units of 60^-30
    const Wide half = unit / wide(2);
    const Wide limit = testing::unitsLimit();
    const Wide kept = (p.whole - p.unseen - p.guard) / unit;  // columns up to 15, exact

    // The carry the guard gives: g / 60 to nearest; an exact tie goes to the
    // even carry when the guard is exact, otherwise either way.
    const Wide guardFloor = p.guard / unit;
    const Wide guardRest = p.guard % unit;
    Wide carryLow = guardRest > half ? guardFloor + wide(1) : guardFloor;
    Wide carryHigh = guardRest >= half ? guardFloor + wide(1) : guardFloor;
    if (guardRest == half) {
        ++stats.ties;
        if (guardIsExact(a, b)) {
            const bool floorEven = (guardFloor % wide(2)) == wide(0);
            carryLow = carryHigh = floorEven ? guardFloor : guardFloor + wide(1);
        }
    }
    const Wide low = kept + carryLow;
    const Wide high = kept + carryHigh;

    auto fail = [&]() {
        return ::testing::AssertionFailure() << "\n  a = " << sexText(a) << "\n  b = " << sexText(b)
                                             << "\n  product = " << sexText(got) << "\n  ";
    };
    if (sexIsOverflow(got)) {
        if (high >= limit) return ::testing::AssertionSuccess();
        return fail() << "overflow mark, but the rounded product is below 60^5";
    }
    if (low >= limit) return fail() << "the rounded product reaches 60^5 but no overflow mark";
    if (!sexIsNormal(got)) return fail() << "not in normal form";
    const Wide r = testing::magnitudeUnits(got);
    if (r != low && r != high) return fail() << "expected " << sexText(testing::fromUnits(low, false));
    const bool negative = !testing::isZero(r) && a.sign != b.sign;
    if ((got.sign != 0) != negative) return fail() << "wrong sign";

    // Against the true product: within one unit, and correctly rounded except
    // when the guard's part lies within the unseen columns' reach of one half
    // from below, or on the half itself and rounded to an even carry below.
    const Wide rScaled = r * unit;
    if (rScaled + unit <= p.whole || rScaled >= p.whole + unit) return fail() << "more than one unit off";
    const Wide trueFloor = p.whole / unit;
    const Wide trueRest = p.whole % unit;
    if (trueRest == half) return ::testing::AssertionSuccess();  // a true tie may go either way
    const Wide correct = trueRest > half ? trueFloor + wide(1) : trueFloor;
    if (r == correct) return ::testing::AssertionSuccess();
    ++stats.marginCases;
    // The unseen columns add at most 59² × (13/60³ + 12/60⁴ + …) < 0.22 of a unit.
    const Wide margin = unit * wide(22) / wide(100);
    if (r + wide(1) == correct && guardRest <= half && guardRest + margin >= half)
        return ::testing::AssertionSuccess();
    return fail() << "not the correctly rounded product " << sexText(testing::fromUnits(correct, false))
                  << " and outside the margin of the unseen columns";
}

// Leading places whose product starts near a given column.
void pairNearColumn(testing::RandomSexagesimal& random, int column, SexagesimalNumber& a, SexagesimalNumber& b) {
    int pa = 0;
    int pb = 0;
    do {
        pa = random.between(kFirstPlace, kLastPlace);
        pb = column - pa;
    } while (pb < kFirstPlace || pb > kLastPlace);
    a = random.withLeadingPlace(pa);
    b = random.withLeadingPlace(pb);
}

TEST(SexagesimalMultiply, AgreesWithExactReference) {
    constexpr uint64_t kSeed = 0x3A17C0DEULL;
    constexpr int kCases = 4000;
    testing::RandomSexagesimal random(kSeed);
    MultiplyStats stats;
    int failures = 0;
    for (int n = 0; n < kCases && failures < testing::kMaxReportedFailures; ++n) {
        SexagesimalNumber a;
        SexagesimalNumber b;
        switch (n % 4) {
        case 0:
            a = random.any();
            b = random.any();
            break;
        case 1:  // products whose top lands around place -4: the overflow boundary
            pairNearColumn(random, random.between(-6, -3), a, b);
            break;
        case 2:  // products whose top lands deep in the fraction: rounding to few units
            pairNearColumn(random, random.between(8, 17), a, b);
            break;
        default:
            a = random.any();
            b = random.coin() ? sexOne : random.withLeadingPlace(random.between(kFirstPlace, kLastPlace));
            break;
        }
        const ::testing::AssertionResult ok = checkProduct(a, b, stats);
        if (!ok) {
            ++failures;
            ADD_FAILURE() << random.where(n) << ": " << ok.message();
        }
    }
    // The draw is meant to reach the exact ties and the margin; if it stops doing so, say so.
    EXPECT_GT(stats.ties, 0) << "no exact guard ties drawn";
    RecordProperty("guardTies", stats.ties);
    RecordProperty("marginCases", stats.marginCases);
}

}  // namespace
}  // namespace talmorix
