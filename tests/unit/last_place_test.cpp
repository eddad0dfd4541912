// The d arithmetic: a computed value cut to a table value's precision and
// the difference in units of its last place, at every place count.
#include "tables/last_place.h"

#include <gtest/gtest.h>

#include "decimal/decimal_value.h"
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
    int miscopiedPlace;
};

constexpr DifferenceCase kDifferences[] = {
    // whole numbers: place 0 is the last
    {"23", "23;29,59", 0, 0, PlaceCut::round, 0, EntryMark::none, kNoPlace},
    {"23", "23;30", 0, 0, PlaceCut::round, -1, EntryMark::one, kNoPlace},
    {"24", "23;30", 0, 0, PlaceCut::round, 0, EntryMark::none, kNoPlace},
    {"23", "23;59", 0, 0, PlaceCut::truncate, 0, EntryMark::none, kNoPlace},
    // two places, a tie rounds up, away from zero for negative values too
    {"1;2,4", "1;2,3,30", 2, 0, PlaceCut::round, 0, EntryMark::none, kNoPlace},
    {"1;2,3", "1;2,3,30", 2, 0, PlaceCut::round, -1, EntryMark::one, kNoPlace},
    {"-1;2,4", "-1;2,3,30", 2, 0, PlaceCut::round, 0, EntryMark::none, kNoPlace},
    {"1;2,3", "1;2,3,59", 2, 0, PlaceCut::truncate, 0, EntryMark::none, kNoPlace},
    // a carry through every place: |d| = 1 though all places differ
    {"1;0,0", "0;59,59,31", 2, 0, PlaceCut::round, 0, EntryMark::none, kNoPlace},
    {"0;59,59", "0;59,59,31", 2, 0, PlaceCut::round, -1, EntryMark::one, kNoPlace},
    // one place differs: a miscopied digit, named
    {"1;12,3", "1;2,3", 2, 0, PlaceCut::round, 600, EntryMark::more, 1},
    {"1;2,13", "1;2,3", 2, 0, PlaceCut::round, 10, EntryMark::more, 2},
    {"21;2,3", "1;2,3", 2, 0, PlaceCut::round, 20 * 3600, EntryMark::more, 0},
    {"1;3,4", "1;2,3", 2, 0, PlaceCut::round, 61, EntryMark::more, kNoPlace},
    // the sign differs: not a miscopy of one digit
    {"-0;0,5", "0;0,5", 2, 0, PlaceCut::round, -10, EntryMark::more, kNoPlace},
    // a decimal fraction on the last group: units of its last digit
    {"23;26,21.448", "23;26,21,26,52,48", 2, 3, PlaceCut::round, 0, EntryMark::none, kNoPlace},
    {"23;26,21.449", "23;26,21,26,52,48", 2, 3, PlaceCut::round, 1, EntryMark::one, kNoPlace},
    {"23;26,21.5", "23;26,21,27", 2, 1, PlaceCut::round, 0, EntryMark::none, kNoPlace},  // .45 rounds up
    {"23;26,21.4", "23;26,21,27", 2, 1, PlaceCut::round, -1, EntryMark::one, kNoPlace},
    {"23;26,21.4", "23;26,21,27", 2, 1, PlaceCut::truncate, 0, EntryMark::none, kNoPlace},
    // fifteen places: nothing to cut
    {"0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,2", "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1", 15, 0, PlaceCut::round, 1, EntryMark::one,
     kNoPlace},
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
        EXPECT_EQ(r.miscopiedPlace, c.miscopiedPlace);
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

TEST(LastPlace, DIsLimitedNotWrapped) {
    const SexagesimalNumber big = sex("59,59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59");
    const SexagesimalNumber small = sex("-59,59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59");
    const LastPlaceDifference r = sexagesimalDifference(big, small, WrittenPrecision{15, 0}, PlaceCut::round);
    EXPECT_EQ(r.d, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(r.mark, EntryMark::more);
}

}  // namespace
}  // namespace talmorix
