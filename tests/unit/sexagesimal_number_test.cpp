// The number record: zero test, comparisons, rounding after a place, the
// 41-byte stored form and the stored constants.
#include <gtest/gtest.h>

#include "random_sexagesimal.h"
#include "sexagesimal/constants.h"
#include "sexagesimal/sexagesimal_number.h"
#include "sexagesimal_text.h"
#include "test_texts.h"

namespace talmorix {
namespace {

using test_texts::kLargest;
using testing::sex;
using testing::sexText;

// Checks the basic operations on the number record by tables of cases written as text: comparison,
// zero and normal-form tests, rounding, the stored bytes and the constants. Inputs go through
// sex() and results come back through sexText(), so a failure shows digits. Numbers that text
// cannot express, such as negative zero, a digit of 60, the marks and folded places, are made by
// setting the sign or a place directly. The byte round trip adds seeded random numbers to the
// fixed cases.
struct ComparisonCase {
    const char* name;
    SexagesimalNumber a;
    SexagesimalNumber b;
    bool aGreater;
    bool equal;
};

// Division's working form: place -4 holds a folded value up to 3599.
SexagesimalNumber workingForm(int top, const char* rest) {
    // The text gives the lower places and `top` then overwrites place -4 directly, since a folded
    // value such as 3599 = 59 × 60 + 59 is no single digit. In the last comparison case both tops
    // are 600, and a 1 in place 0 has to win over a 59 in place 1.
    SexagesimalNumber x = sex(rest);
    x.place(kFirstPlace) = static_cast<int16_t>(top);
    return x;
}

TEST(SexagesimalCompare, MagnitudeOrderAndEquality) {
    const ComparisonCase cases[] = {
        {"SameNumberIsNotGreater", sex("1;30"), sex("1;30"), false, true},
        {"OneAboveJustBelowOne", sex("1;0"), sex("0;59,59"), true, false},
        {"JustBelowOneNotAboveOne", sex("0;59,59"), sex("1"), false, false},
        {"SignsIgnoredMinusTwoAboveOne", sex("-2"), sex("1"), true, false},
        {"PlusOneEqualsMinusOne", sex("1"), sex("-1"), false, true},
        {"LastPlaceDecides", sex("0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,2"),
         sex("0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1"), true, false},
        {"TopPlaceDecides", sex("1,0,0,0,0"), sex("59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59"),
         true, false},
        {"ZeroNotAboveZero", sex("0"), sex("-0"), false, true},
        {"WorkingFormFoldedTopPlace", workingForm(3599, "0"), workingForm(59, "59,59,59;59"), true, false},
        {"WorkingFormEqualTopsThenNextPlace", workingForm(600, "0,0,0,1"), workingForm(600, "0,0,0,0;59"),
         true, false},
    };
    for (const ComparisonCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sexMagnitudeGreater(c.a, c.b), c.aGreater);
        EXPECT_EQ(sexEqual(c.a, c.b), c.equal);
        // Equality is checked in both directions, and so is "greater" when it holds: a comparison
        // that answered true for both orders would pass a check in one direction only. Signs play
        // no part, so 1 and -1 are equal here.
        EXPECT_EQ(sexEqual(c.b, c.a), c.equal);
        if (c.aGreater) {
            EXPECT_FALSE(sexMagnitudeGreater(c.b, c.a));
        }
    }
}

TEST(SexagesimalCompare, ZeroTestIgnoresTheSign) {
    SexagesimalNumber negativeZero;
    // Set by hand: a default-constructed number has all places zero, and giving it a sign makes
    // the negative zero that the normal form excludes.
    negativeZero.sign = 1;
    EXPECT_TRUE(sexIsZero(negativeZero));
    EXPECT_TRUE(sexIsZero(sexZero));
    EXPECT_FALSE(sexIsZero(sex("0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1")));
    EXPECT_FALSE(sexIsZero(sex("1,0,0,0,0")));
}

TEST(SexagesimalNormalForm, DigitsAndNoNegativeZero) {
    EXPECT_TRUE(sexIsNormal(sex(kLargest)));
    EXPECT_TRUE(sexIsNormal(sex("-0;0,1")));
    SexagesimalNumber negativeZero;
    negativeZero.sign = 1;
    EXPECT_FALSE(sexIsNormal(negativeZero));
    SexagesimalNumber sixty = sex("1;2,3");
    // 60 and -1 are the nearest values outside the digit range 0 to 59, so these two checks fix
    // both of its ends.
    sixty.place(3) = 60;
    EXPECT_FALSE(sexIsNormal(sixty));
    SexagesimalNumber below = sex("1;2,3");
    below.place(2) = -1;
    EXPECT_FALSE(sexIsNormal(below));
}

// `k` is the last place kept, from -4 to 15, and `expected` is the text of the result, with
// "OVERFLOW" standing for a carry out of place -4.
struct RoundCase {
    const char* name;
    const char* x;
    int k;
    const char* expected;
};

TEST(SexagesimalRoundToPlace, EdgeCases) {
    // Place k + 1 alone decides, at 30. 0;29,59,59 rounded to place 0 gives 0 although it is
    // almost a half, while 0;30 gives 1. The sign plays no part in this, so -1;30 becomes -2. For
    // k = 15 there is no next place, and one unit is added to place 15 instead: a final 5 becomes
    // 6, and a final 59 carries.
    const RoundCase cases[] = {
        {"JustBelowHalfRoundsDown", "0;29,59,59", 0, "0"},
        {"HalfRoundsUp", "0;30", 0, "1"},
        {"NegativeRoundsAwayFromZero", "-0;0,30", 1, "-0;1"},
        {"NegativeToZeroLosesItsSign", "-0;0,29", 1, "0"},
        {"NegativeHalfOfOneRoundsToMinusTwo", "-1;30", 0, "-2"},
        {"CarryRunsIntoPlaceZero", "0;59,59,59", 2, "1"},
        {"CarryOutOfTheTopOverflows", "59,59,59,59,59;30", 0, "OVERFLOW"},
        {"OnlyTheNextPlaceDecides", "0;0,29,59,59,59", 1, "0"},
        {"TieWhateverFollows", "0;0,30", 1, "0;1"},
        {"PlacesAfterKAreCleared", "1;2,3,4,29,59", 3, "1;2,3,4"},
        {"PlaceFifteenAddsOneUnit", "1;0,0,0,0,0,0,0,0,0,0,0,0,0,0,5", 15, "1;0,0,0,0,0,0,0,0,0,0,0,0,0,0,6"},
        {"PlaceFifteenCarriesIntoFourteen", "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,59", 15,
         "0;0,0,0,0,0,0,0,0,0,0,0,0,0,1"},
        {"PlaceFifteenCarriesThroughEverything",
         "59,59,59,59,58;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59", 15, "59,59,59,59,59"},
        {"PlaceFifteenOnTheLargestOverflows", kLargest, 15, "OVERFLOW"},
        {"TopPlaceRoundsUp", "29,59,0,0,0", -4, "30,0,0,0,0"},
        {"TopPlaceRoundsOver", "59,30,0,0,0", -4, "OVERFLOW"},
        {"TopPlaceRoundsDown", "59,29,59,59,59;59", -4, "59,0,0,0,0"},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SexagesimalNumber r = sexRoundToPlace(sex(c.x), c.k);
        EXPECT_EQ(sexText(r), c.expected);
        // An overflow result carries a mark in place of a digit, so the normal-form check applies
        // only to the other results.
        if (!sexIsOverflow(r)) {
            EXPECT_TRUE(sexIsNormal(r)) << sexText(r);
        }
    }
}

TEST(SexagesimalBytes, ByteFormOfOne) {
    uint8_t bytes[kStoredSize];
    sexWriteBytes(sexOne, bytes);
    // Byte 0 is the sign and each place takes two bytes from place -4 on, so the low byte of place
    // 0 is at 1 + 2 × 4 = 9.
    for (int i = 0; i < kStoredSize; ++i) EXPECT_EQ(bytes[i], i == 9 ? 1 : 0) << "byte " << i;
}

TEST(SexagesimalBytes, LayoutOfSignPlacesAndMarks) {
    SexagesimalNumber x = sex("-1,0,0,0,0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,59");
    uint8_t bytes[kStoredSize];
    sexWriteBytes(x, bytes);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 1);  // place -4, low byte first
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[39], 59);  // place 15
    EXPECT_EQ(bytes[40], 0);

    // The stored form has to keep signed 16-bit values and not only digits: a negative mark needs
    // both bytes, and 3599 is 14 × 256 + 15.
    x.place(kFirstPlace) = kDivisionByZeroMark;
    x.place(kLastPlace) = 3599;  // a folded working-form value
    sexWriteBytes(x, bytes);
    EXPECT_EQ(bytes[1], 0xC4);  // -60 in two's complement
    EXPECT_EQ(bytes[2], 0xFF);
    EXPECT_EQ(bytes[39], 0x0F);  // 3599 = 0x0E0F
    EXPECT_EQ(bytes[40], 0x0E);
}

TEST(SexagesimalBytes, RoundTripKeepsEveryField) {
    constexpr uint64_t kSeed = 0x41B17E5ULL;
    testing::RandomSexagesimal random(kSeed);
    for (int n = 0; n < 500; ++n) {
        SexagesimalNumber x = random.any();
        // Of every five numbers one gets the overflow mark, one the division mark, one a sign byte
        // from 2 to 255, and two stay as drawn. None of the changes may be normalised away:
        // sexReadBytes returns the bytes as they were, unlike the loading of a save file, which
        // turns any nonzero sign of a nonzero number into 1.
        if (n % 5 == 1) x.place(kFirstPlace) = kOverflowMark;
        if (n % 5 == 2) x.place(kFirstPlace) = kDivisionByZeroMark;
        if (n % 5 == 3) x.sign = static_cast<uint8_t>(random.between(2, 255));
        uint8_t bytes[kStoredSize];
        sexWriteBytes(x, bytes);
        const SexagesimalNumber back = sexReadBytes(bytes);
        // The sign needs its own check because sexEqual compares magnitudes only. ASSERT ends the
        // test at the first difference, whose message gives the seed and case number.
        ASSERT_EQ(back.sign, x.sign) << random.where(n);
        ASSERT_TRUE(sexEqual(back, x)) << random.where(n) << ": " << sexText(x) << " came back as "
                                       << sexText(back);
    }
}

struct ConstantCase {
    const char* name;
    // A reference, so the checks run on the constant itself and not on a copy.
    const SexagesimalNumber& value;
    const char* digits;
};

TEST(SexagesimalConstants, DigitForDigit) {
    // The digits are written out and not computed, so a wrong digit in any place of a constant is
    // noticed. Some rows check each other: the last two tangents, 1 + √2 and √2 − 1, differ by
    // exactly 2 and so agree in every place after the semicolon.
    const ConstantCase cases[] = {
        {"sexZero", sexZero, "0"},
        {"sexOne", sexOne, "1"},
        {"sexTwo", sexTwo, "2"},
        {"sexPiOver8", sexPiOver8, "0;23,33,43,0,5,55,44,8,25,37,12,2,12,53,4"},
        {"sexPiOver4", sexPiOver4, "0;47,7,26,0,11,51,28,16,51,14,24,4,25,46,7"},
        {"sexThreePiOver8", sexThreePiOver8, "1;10,41,9,0,17,47,12,25,16,51,36,6,38,39,11"},
        {"sexPiOver2", sexPiOver2, "1;34,14,52,0,23,42,56,33,42,28,48,8,51,32,15"},
        {"sexPi", sexPi, "3;8,29,44,0,47,25,53,7,24,57,36,17,43,4,29"},
        {"sexThreePiOver2", sexThreePiOver2, "4;42,44,36,1,11,8,49,41,7,26,24,26,34,36,44"},
        {"sexTwoPi", sexTwoPi, "6;16,59,28,1,34,51,46,14,49,55,12,35,26,8,58"},
        {"sexDegreesPerRadian", sexDegreesPerRadian, "57;17,44,48,22,29,22,22,7,32,46,14,58,15,20,18"},
        {"sexRadiansPerDegree", sexRadiansPerDegree, "0;1,2,49,54,40,15,48,37,42,28,19,12,5,54,22"},
        {"sex360", sex360, "6,0"},
        {"sex10000", sex10000, "2,46,40"},
        {"sexTwoPiContinuation", sexTwoPiContinuation, "0;14,20,7,22,35,45"},
        {"TangentTable[0] tan 11°15'", TangentTable[0], "0;11,56,5,4,16,52,27,55,9,58,39,26,7,53,50"},
        {"TangentTable[1] tan 33°45'", TangentTable[1], "0;40,5,26,35,8,50,45,46,7,2,55,54,59,45,56"},
        {"TangentTable[2] tan 56°15'", TangentTable[2], "1;29,47,46,50,41,2,55,15,48,0,38,36,8,38,36"},
        {"TangentTable[3] tan 78°45'", TangentTable[3], "5;1,38,25,19,49,4,37,24,50,56,22,7,16,46,30"},
        {"TangentTable[4] 1 + √2", TangentTable[4], "2;24,51,10,7,46,6,4,44,50,28,51,20,34,26,20"},
        {"TangentTable[5] √2 − 1", TangentTable[5], "0;24,51,10,7,46,6,4,44,50,28,51,20,34,26,20"},
    };
    for (const ConstantCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sexText(c.value), c.digits);
        EXPECT_EQ(c.value.sign, 0);
        EXPECT_TRUE(sexIsNormal(c.value));
    }
    // The list above covers entries 0 to 5. A table of another size fails here, as a reminder that
    // its new entries need their own rows.
    EXPECT_EQ(kTangentTableSize, 6);
    // sex10000 and sex360 are what their names say.
    EXPECT_EQ(sex10000.place(-2) * 3600 + sex10000.place(-1) * 60 + sex10000.place(0), 10000);
    // 6 × 60 + 0 = 360; likewise 2 × 3600 + 46 × 60 + 40 = 10000 for the constant before it.
    EXPECT_EQ(sex360.place(-1) * 60 + sex360.place(0), 360);
}

}  // namespace
}  // namespace talmorix
