// Copying errors planted in table values are read back as the reading that
// explains them, nearest first, and the scatter rule lets the last place
// alone be read only where an entry stands out.
#include "tables/emendation.h"

#include <gtest/gtest.h>

#include "notation/value_reader.h"
#include "tables/exact_units.h"

namespace talmorix {
namespace {

// A value's text counted in units of its last place, in `mode`.
WideInteger countOf(const std::string& text, Mode mode, WrittenPrecision& precision) {
    const ValueReading r = readValueText(text, mode);
    EXPECT_TRUE(r.ok) << text;
    precision = WrittenPrecision{r.places, r.lastPlaceDecimals, r.notation == Mode::chinese};
    if (r.isDecimal) {
        WideInteger count = 0;
        EXPECT_TRUE(decimalCount(r.decimal, r.places, count)) << text;
        return count;
    }
    return unitsAtPrecision(unitsOf(r.sexagesimal), precision, PlaceCut::round);
}

struct Planted {
    const char* table;
    const char* computed;
    Mode mode;
    const char* reading;  // "" for none
    ReadingKind kind;
    int place;
};

EmendationCase caseOf(const Planted& p) {
    EmendationCase c;
    WrittenPrecision precision, computedPrecision;
    c.table = countOf(p.table, p.mode, precision);
    c.computed = countOf(p.computed, p.mode, computedPrecision);
    EXPECT_EQ(precision.places, computedPrecision.places) << p.table << " " << p.computed;
    c.form = ValueForm{p.mode == Mode::decimal, precision, p.mode, true};
    return c;
}

TEST(Emendation, PlantedErrorsOfEachKindAreReadBack) {
    const Planted cases[] = {
        // one digit: the place and both digits, in every place a mode writes
        {"6;41,27", "6;47,27", Mode::greek, "minutes 47 for 41", ReadingKind::digit, 1},
        {"16;47,27", "6;47,27", Mode::greek, "degrees 6 for 16", ReadingKind::digit, 0},
        {"1,6;47,27", "2,6;47,27", Mode::sexagesimal, "sixties 2 for 1", ReadingKind::digit, -1},
        {"0;24,16,5", "0;24,36,5", Mode::greek, "seconds 36 for 16", ReadingKind::digit, 2},
        // the digit's place named though the last place is one off as well
        {"6;41,27", "6;47,28", Mode::greek, "minutes 47 for 41", ReadingKind::digit, 1},
        // ... and the last place one off more: both changes named
        {"6;41,27", "6;47,29", Mode::greek, "minutes 47 for 41, seconds 28 for 27", ReadingKind::digitAndLast, kNoPlace},
        {"6;41,27", "6;27,41", Mode::greek, "minutes and seconds transposed: 27,41 for 41,27", ReadingKind::transposed,
         kNoPlace},
        {"-6;41,27", "6;41,27", Mode::greek, "the opposite sign", ReadingKind::sign, kNoPlace},
        {"-6;41,27", "6;41,28", Mode::greek, "the opposite sign", ReadingKind::sign, kNoPlace},
        // decimal values by their decimal places
        {"0.5736", "0.5756", Mode::decimal, "thousandths 5 for 3", ReadingKind::digit, 3},
        {"0.5376", "0.5736", Mode::decimal, "hundredths and thousandths transposed: 73 for 37", ReadingKind::transposed,
         kNoPlace},
        {"12.25", "2.25", Mode::decimal, "tens 0 for 1", ReadingKind::digit, -1},
        // the decimals written on a last place are places of their own
        {"23;26,21.448", "23;26,21.488", Mode::greek, "hundredths of seconds 8 for 4", ReadingKind::digit, 2},
        // the Zodiacal notation's signs and degrees are not one place's digits
        {"1S17;41,5", "1S17;47,5", Mode::zodiacal, "minutes 47 for 41", ReadingKind::digit, 1},
        // a carry into the place above leaves one unit: still that place's digit
        {"1;3,4", "1;2,3", Mode::greek, "minutes 2 for 3", ReadingKind::digit, 1},
        // a Chinese value's places after F by number; those before it are not its text's digits
        {"1D1,9,2F8,8", "1D1,9,2F5,8", Mode::chinese, "place 1 after F 5 for 8", ReadingKind::digit, 1},
        {"1D1,23,19F", "1D0F", Mode::chinese, "", ReadingKind::none, kNoPlace},
        // nothing explains it: no reading
        {"6;41,27", "6;52,3", Mode::greek, "", ReadingKind::none, kNoPlace},
        // a difference the last place alone would explain is not read without the scatter's leave
        {"21;7,8", "21;7,18", Mode::greek, "", ReadingKind::none, kNoPlace},
    };
    for (const Planted& p : cases) {
        const Reading r = proposeReading(caseOf(p));
        EXPECT_EQ(r.text, p.reading) << p.table << " against " << p.computed;
        EXPECT_EQ(r.kind, p.kind) << p.table << " against " << p.computed;
        EXPECT_EQ(r.place, p.place) << p.table << " against " << p.computed;
    }
}

TEST(Emendation, TheLastPlaceAloneIsReadOnlyWhereTheEntryStandsOut) {
    EmendationCase c = caseOf({"21;7,8", "21;7,18", Mode::greek, "", ReadingKind::none, 0});
    c.standsOut = true;
    const Reading r = proposeReading(c);
    EXPECT_EQ(r.text, "seconds 18 for 8");
    EXPECT_EQ(r.kind, ReadingKind::lastPlace);
    EXPECT_EQ(r.place, 2);
    // ... and comes after any other reading, however near that is
    c = caseOf({"6;41,59", "6;41,0", Mode::greek, "", ReadingKind::none, 0});
    c.standsOut = true;
    EXPECT_EQ(proposeReading(c).text, "minutes 40 for 41");
}

TEST(Emendation, AShiftedLineIsTheValueComputedForTheLineBeside) {
    // 17 holds the value of 18, one unit off its computed value as a table's own scatter leaves it
    EmendationCase c = caseOf({"7;10,50", "6;47,27", Mode::greek, "", ReadingKind::none, 0});
    WrittenPrecision precision;
    c.above = NeighbourValue{true, countOf("6;24,2", Mode::greek, precision), "16"};
    c.below = NeighbourValue{true, countOf("7;10,51", Mode::greek, precision), "18"};
    Reading r = proposeReading(c);
    EXPECT_EQ(r.text, "shifted line: the value of 18");
    EXPECT_EQ(r.kind, ReadingKind::lineBelow);
    EXPECT_EQ(r.place, kNoPlace);
    // The nearer of two readings wins: the line above leaves 0, a digit 1 ...
    c = caseOf({"6;53,27", "6;47,28", Mode::greek, "", ReadingKind::none, 0});
    c.above = NeighbourValue{true, c.table, "16"};
    c.below = {};
    EXPECT_EQ(proposeReading(c).kind, ReadingKind::lineAbove);
    // ... and of two equally near, the digit comes first.
    c.above.count = c.table + 1;
    EXPECT_EQ(proposeReading(c).text, "minutes 47 for 53");
    // In a table whose steps are a unit or so, a neighbour explains nothing.
    c = caseOf({"39;27,3", "39;27,5", Mode::greek, "", ReadingKind::none, 0});
    c.below = NeighbourValue{true, c.computed - 1, "138;53,21"};
    EXPECT_EQ(proposeReading(c).kind, ReadingKind::none);
}

TEST(Emendation, ANearDifferenceHasNoReading) {
    EmendationCase c = caseOf({"6;41,27", "6;41,28", Mode::greek, "", ReadingKind::none, 0});
    c.standsOut = true;
    EXPECT_EQ(proposeReading(c).kind, ReadingKind::none) << "|d| = 1 needs no reading";
}

TEST(Emendation, PlaceNamesByNotation) {
    const ValueForm degrees{false, {2, 0, false}, Mode::greek, true};
    const ValueForm units{false, {2, 0, false}, Mode::greek, false};
    const ValueForm decimal{true, {3, 0, false}, Mode::decimal, false};
    EXPECT_EQ(placeName(0, 0, degrees), "degrees");
    EXPECT_EQ(placeName(0, 0, units), "units");
    EXPECT_EQ(placeName(4, 0, units), "fourths");
    EXPECT_EQ(placeName(-2, 0, units), "sixties^2");
    EXPECT_EQ(placeName(2, 3, units), "thousandths of seconds");
    EXPECT_EQ(placeName(4, 0, decimal), "ten-thousandths");
    EXPECT_EQ(placeName(-3, 0, decimal), "thousands");
    EXPECT_EQ(placeName(8, 0, decimal), "10^-8");
}

TEST(Emendation, MedianOfTheDifferencesThatAreNotZero) {
    DifferenceScatter scatter;
    EXPECT_TRUE(twiceMedian(scatter) == 0);
    for (int d : {0, 1, -1, 1, 0, 2, -3000, 5000}) addDifference(scatter, d);
    // |d| 1 1 1 2 3000 5000: the middle two are 1 and 2
    EXPECT_TRUE(twiceMedian(scatter) == 3);
    addDifference(scatter, 4000);  // ... now 2 alone
    EXPECT_TRUE(twiceMedian(scatter) == 4);
    // Large differences alone, past the counted ones.
    DifferenceScatter large;
    for (int d : {7000, -9000, 8000}) addDifference(large, d);
    EXPECT_TRUE(twiceMedian(large) == 16000);
    // |d| >= 5 and >= three times the median, exactly at the edges.
    EXPECT_FALSE(standsOut(4, 0));
    EXPECT_TRUE(standsOut(-5, 2));
    EXPECT_TRUE(standsOut(6, 4));   // median 2: 6 is three times it
    EXPECT_FALSE(standsOut(5, 4));
    EXPECT_TRUE(standsOut(9, 6));   // median 1.5: 4.5 and more
    EXPECT_FALSE(standsOut(4, 3));
}

}  // namespace
}  // namespace talmorix
