// The d arithmetic: a computed value cut to a table value's precision and
// the difference in units of its last place, at every place count.
#include "tables/last_place.h"

#include <gtest/gtest.h>

#include "decimal/decimal_value.h"
#include "notation/value_reader.h"
#include "random_sexagesimal.h"
#include "sexagesimal_text.h"
#include "tables/exact_units.h"

namespace talmorix {
namespace {

using testing::sex;
using testing::sexText;

TEST(ExactUnits, EveryNormalNumberComesBackFromItsUnits) {
    testing::RandomSexagesimal random(0x13A);
    for (int i = 0; i < 2000; ++i) {
        const SexagesimalNumber x = random.any();
        SexagesimalNumber back;
        ASSERT_TRUE(numberOfUnits(unitsOf(x), back));
        EXPECT_EQ(sexText(back), sexText(x)) << random.where(i);
        EXPECT_EQ(back.sign, x.sign) << random.where(i);
    }
    SexagesimalNumber tooLarge;
    EXPECT_FALSE(numberOfUnits(powerOfSixty(20), tooLarge)) << "six integer places do not fit";
    EXPECT_TRUE(numberOfUnits(-(powerOfSixty(20) - 1), tooLarge));
}

// Rounding at the table's places is the calculator's own: R O's rounding
// (sexRoundToPlace) and T R's truncation give the same count at places
// 0 ... 14; at 15 places nothing is cut.
TEST(LastPlace, CutAgreesWithRoundAndTruncateAtEveryPlaceCount) {
    testing::RandomSexagesimal random(0x13B);
    for (int places = 0; places <= kLastPlace; ++places) {
        for (int i = 0; i < 400; ++i) {
            const SexagesimalNumber x = random.any();
            const WrittenPrecision precision{places, 0};
            const SexagesimalNumber rounded = places == kLastPlace ? x : sexRoundToPlace(x, places);
            if (sexIsOverflow(rounded)) continue;
            const WideInteger size = powerOfSixty(kLastPlace - places);
            EXPECT_TRUE(unitsAtPrecision(unitsOf(x), precision, PlaceCut::round) == unitsOf(rounded) / size)
                << "places " << places << " " << sexText(x) << " " << random.where(i);
            const SexagesimalNumber truncated = places == kLastPlace ? x : sexTruncateToPlace(x, places);
            EXPECT_TRUE(unitsAtPrecision(unitsOf(x), precision, PlaceCut::truncate) == unitsOf(truncated) / size)
                << "places " << places << " " << sexText(x) << " " << random.where(i);
        }
    }
}

struct DifferenceCase {
    const char* table;
    const char* computed;
    int places;
    int decimals;
    PlaceCut cut;
    std::int64_t d;
    EntryMark mark;
};

constexpr DifferenceCase kDifferences[] = {
    // whole numbers: place 0 is the last
    {"23", "23;29,59", 0, 0, PlaceCut::round, 0, EntryMark::none},
    {"23", "23;30", 0, 0, PlaceCut::round, -1, EntryMark::one},
    {"24", "23;30", 0, 0, PlaceCut::round, 0, EntryMark::none},
    {"23", "23;59", 0, 0, PlaceCut::truncate, 0, EntryMark::none},
    // two places, a tie rounds up, away from zero for negative values too
    {"1;2,4", "1;2,3,30", 2, 0, PlaceCut::round, 0, EntryMark::none},
    {"1;2,3", "1;2,3,30", 2, 0, PlaceCut::round, -1, EntryMark::one},
    {"-1;2,4", "-1;2,3,30", 2, 0, PlaceCut::round, 0, EntryMark::none},
    {"1;2,3", "1;2,3,59", 2, 0, PlaceCut::truncate, 0, EntryMark::none},
    // a carry through every place: |d| = 1 though all places differ
    {"1;0,0", "0;59,59,31", 2, 0, PlaceCut::round, 0, EntryMark::none},
    {"0;59,59", "0;59,59,31", 2, 0, PlaceCut::round, -1, EntryMark::one},
    // one place differs
    {"1;12,3", "1;2,3", 2, 0, PlaceCut::round, 600, EntryMark::more},
    {"1;2,13", "1;2,3", 2, 0, PlaceCut::round, 10, EntryMark::more},
    {"21;2,3", "1;2,3", 2, 0, PlaceCut::round, 20 * 3600, EntryMark::more},
    {"1;3,4", "1;2,3", 2, 0, PlaceCut::round, 61, EntryMark::more},
    // the sign differs
    {"-0;0,5", "0;0,5", 2, 0, PlaceCut::round, -10, EntryMark::more},
    // a decimal fraction on the last group: units of its last digit
    {"23;26,21.448", "23;26,21,26,52,48", 2, 3, PlaceCut::round, 0, EntryMark::none},
    {"23;26,21.449", "23;26,21,26,52,48", 2, 3, PlaceCut::round, 1, EntryMark::one},
    {"23;26,21.5", "23;26,21,27", 2, 1, PlaceCut::round, 0, EntryMark::none},  // .45 rounds up
    {"23;26,21.4", "23;26,21,27", 2, 1, PlaceCut::round, -1, EntryMark::one},
    {"23;26,21.4", "23;26,21,27", 2, 1, PlaceCut::truncate, 0, EntryMark::none},
    // fifteen places: nothing to cut
    {"0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,2", "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1", 15, 0, PlaceCut::round, 1, EntryMark::one},
};

// The table value with a decimal fraction is given here as the exact
// sexagesimal value the reader makes of it.
SexagesimalNumber tableValueOf(const DifferenceCase& c) {
    const std::string text = c.table;
    const size_t point = text.find('.');
    if (point == std::string::npos) return sex(text);
    const SexagesimalNumber whole = sex(text.substr(0, point));
    const std::string digits = text.substr(point + 1);
    WideInteger fraction = 0;
    for (char d : digits) fraction = fraction * 10 + (d - '0');
    const WideInteger units = unitsOf(whole) + fraction * powerOfSixty(kLastPlace - c.places) / powerOfTen(c.decimals);
    SexagesimalNumber x;
    numberOfUnits(units, x);
    return x;
}

TEST(LastPlace, DifferencesAndMarks) {
    for (const DifferenceCase& c : kDifferences) {
        const LastPlaceDifference r =
            sexagesimalDifference(tableValueOf(c), sex(c.computed), WrittenPrecision{c.places, c.decimals}, c.cut);
        SCOPED_TRACE(std::string(c.table) + " vs " + c.computed);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.d, c.d);
        EXPECT_EQ(r.mark, c.mark);
    }
}

// d at every place count: the computed value one unit of place p + 1 short of
// the table value's next unit either rounds onto it or stays one below.
TEST(LastPlace, OneUnitAtEveryPlaceCount) {
    for (int places = 0; places < kLastPlace; ++places) {
        SexagesimalNumber table = sex("7;0");
        table.place(places) += 1;
        SexagesimalNumber justBelowHalf = sex("7;0");
        justBelowHalf.place(places + 1) = 29;
        SexagesimalNumber half = sex("7;0");
        half.place(places + 1) = 30;
        const WrittenPrecision precision{places, 0};
        EXPECT_EQ(sexagesimalDifference(table, justBelowHalf, precision, PlaceCut::round).d, 1) << places;
        EXPECT_EQ(sexagesimalDifference(table, half, precision, PlaceCut::round).d, 0) << places;
        EXPECT_EQ(sexagesimalDifference(table, half, precision, PlaceCut::truncate).d, 1) << places;
    }
}

TEST(LastPlace, DecimalDifferenceCountsInTheLastDecimal) {
    // 0.625 is exact in binary: the half rounds up
    EXPECT_EQ(decimalDifference(0.63L, decRoundToPlace(0.625L, 2), 2).d, 0);
    EXPECT_EQ(decimalDifference(0.64L, decRoundToPlace(0.625L, 2), 2).d, 1);
    EXPECT_EQ(decimalDifference(0.61L, decTruncateToPlace(0.629L, 2), 2).d, -1);
    EXPECT_EQ(decimalDifference(-12.0L, 12.0L, 0).d, -24);
    EXPECT_EQ(decimalDifference(1.0L, 1.0L, 0).mark, EntryMark::none);
}

// d and the cut count are exact at every magnitude: a count of 60^20 units
// times 10^decimals is wider than 128 bits before the division.
TEST(LastPlace, DIsExactAtEveryMagnitude) {
    const SexagesimalNumber big = sex("59,59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59");
    const SexagesimalNumber small = sex("-59,59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59");
    const LastPlaceDifference r = sexagesimalDifference(big, small, WrittenPrecision{15}, PlaceCut::round);
    EXPECT_EQ(r.d, 2 * (powerOfSixty(20) - 1));
    EXPECT_EQ(r.mark, EntryMark::more);
    EXPECT_EQ(sexagesimalDifference(sex("2"), sex("1"), WrittenPrecision{11}, PlaceCut::round).d, powerOfSixty(11));
    // 59,59,59,59,59;59 at one place with fourteen decimals: 60^20 × 10^14 / 60^14 before the cut
    const WrittenPrecision decimals{1, 14};
    EXPECT_EQ(unitsAtPrecision(unitsOf(big), decimals, PlaceCut::truncate),
              (powerOfSixty(6) - 1) * powerOfTen(14) + 99999999999999);
    EXPECT_EQ(unitsAtPrecision(unitsOf(small), decimals, PlaceCut::round), -powerOfSixty(6) * powerOfTen(14));
}

TEST(LastPlace, DecimalDifferenceIsExactOrRefused) {
    // 10^18 - 1 hundredths is more than a 64-bit significand holds
    const LastPlaceDifference wide = decimalDifference(1e18L, 1.0L, 2);
    EXPECT_TRUE(wide.ok);
    EXPECT_EQ(wide.d, (powerOfTen(18) - 1) * 100);
    EXPECT_EQ(decimalDifference(-1e18L, 1e18L, 0).d, -2 * powerOfTen(18));
    // a tie goes to the even count, as the computed column's text shows it
    WideInteger count = 0;
    ASSERT_TRUE(decimalCount(0.125L, 2, count));
    EXPECT_EQ(count, 12);
    ASSERT_TRUE(decimalCount(-0.375L, 2, count));
    EXPECT_EQ(count, -38);
    ASSERT_TRUE(decimalCount(1.5e-30L, 31, count) == false);  // beyond the decimals counted exactly
    ASSERT_TRUE(decimalCount(1.5e-20L, 21, count));
    EXPECT_EQ(count, 15);
    EXPECT_FALSE(decimalDifference(1e18L, 1.0L, 21).ok) << "10^39 does not fit in 128 bits";
}

SexagesimalNumber chinese(const char* text) { return readValueText(text, Mode::chinese).sexagesimal; }

// A Chinese value's last digit is 1/10000 of 60^-places: the cut is R O's in
// mode C (1D1,9,2F8,8 is the square root of 2 at two places).
TEST(LastPlace, ChinesePlacesAreOfTheTenThousandth) {
    const WrittenPrecision none{0, 0, true}, two{2, 0, true};
    EXPECT_EQ(unitsAtPrecision(unitsOf(sex("1;24,51,10,7,46,6,4,44")), two, PlaceCut::round), (14142 * 60 + 8) * 60 + 8);
    const LastPlaceDifference r = sexagesimalDifference(chinese("1D1,23,19F"), sex("1"), none, PlaceCut::round);
    EXPECT_EQ(r.d, 4999);
    const LastPlaceDifference miscopied = sexagesimalDifference(chinese("1D1,9,2F8,8"), chinese("1D1,9,2F5,8"), two, PlaceCut::round);
    EXPECT_EQ(miscopied.d, 180);
    // the largest value still fits, one more ten-thousandth does not
    EXPECT_TRUE(sexagesimalDifference(sex("1"), chinese("777599999D2,46,39F59,59"), two, PlaceCut::round).ok);
    EXPECT_FALSE(sexagesimalDifference(sex("1"), chinese("777599999D2,46,39F59,59,59"), two, PlaceCut::round).ok);
}

}  // namespace
}  // namespace talmorix
