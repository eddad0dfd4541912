// Digit-by-digit square root: every digit exact, place 15 rounded on the
// estimate of the sixteenth digit; checked on the named roots and against an
// exact integer square root.
#include <gtest/gtest.h>

#include "exact_reference.h"
#include "operation_cases.h"
#include "random_sexagesimal.h"
#include "sexagesimal/square_root.h"
#include "sexagesimal_text.h"

namespace talmorix {
namespace {

using testing::sex;
using testing::sexText;
using testing::Wide;
using testing::wide;

TEST(SexagesimalSquareRoot, EdgeCases) {
    const testing::UnaryCase cases[] = {
        {"Four", "4", "2"},
        {"Quarter", "0;15", "0;30"},
        {"SixtyToTheFourth", "1,0,0,0,0", "1,0,0"},
        {"SignIsIgnored", "-9", "3"},
        {"One", "1", "1"},
        {"LargestSquareBelowTheTop", "59,59,21,34,49", "7,44,43"},
        {"OneUnitOfPlaceFourteen", "0;0,0,0,0,0,0,0,0,0,0,0,0,0,4", "0;0,0,0,0,0,0,2"},
        {"SquareRootOfTwo", "2", "1;24,51,10,7,46,6,4,44,50,28,51,20,34,26,20"},
        {"FirstRootDigitInPlaceMinusOne", "1,0,0,0", "7,44;45,28,48,20,1,18,23,20,37,41,32,43,48,49,59"},
        {"OddLastPlaceFirstDigitInPlaceEight", "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1",
         "0;0,0,0,0,0,0,0,7,44,45,28,48,20,1,18"},
        {"LargestNumber", "59,59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59",
         "7,44,45;28,48,20,1,18,23,20,37,41,32,43,48,49,59"},
        // The exact sixteenth digit is 29 (…,47,29,…); the estimate is not below
        // 30, so place 15 is rounded up from 47 to 48.
        {"EstimateRoundsUpATrueTwentyNine", "0;47,33,16,23", "0;53,24,57,44,5,11,37,36,20,21,48,42,9,52,48"},
        // Here the estimate of the sixteenth digit is exactly 30 (the true digit
        // is 29): 30 itself rounds up.
        {"EstimateOfExactlyThirtyRoundsUp", "0;11,38", "0;26,25,10,52,57,34,8,46,50,19,38,42,40,56,39"},
        {"EstimateOfExactlyThirtyCarries", "11;34,1", "3;24,3,40,33,18,25,12,42,36,40,37,20,40,11,1"},
    };
    testing::expectCases(sexSquareRoot, cases);
}

struct RootStats {
    int trueTwentyNines = 0;
    int roundedUpTwentyNines = 0;
};

// floor(√x · 60^15), plus one unit when the true sixteenth digit is 30 or
// more; a true 29 may go either way (the estimate can reach 30).
::testing::AssertionResult checkRoot(const SexagesimalNumber& x, RootStats& stats) {
    constexpr int kRoundingDigit = 30;
    const SexagesimalNumber got = sexSquareRoot(x);
    const Wide units = testing::magnitudeUnits(x);
    const Wide sixteenDigits = testing::squareRoot(units * testing::pow60(kLastPlace + 2));
    const Wide floorRoot = sixteenDigits / wide(60);
    const uint64_t digit16 = testing::toSmall(sixteenDigits % wide(60));
    auto fail = [&]() {
        return ::testing::AssertionFailure() << "\n  x = " << sexText(x) << "\n  root = " << sexText(got)
                                             << "\n  exact digit 16 = " << digit16 << "\n  ";
    };
    if (!sexIsNormal(got) || got.sign != 0) return fail() << "not a positive normal-form number";
    const Wide r = testing::magnitudeUnits(got);
    const bool up = r == floorRoot + wide(1);
    if (r != floorRoot && !up) return fail() << "expected " << sexText(testing::fromUnits(floorRoot, false))
                                             << " or one unit more";
    if (digit16 == kRoundingDigit - 1) {
        ++stats.trueTwentyNines;
        if (up) ++stats.roundedUpTwentyNines;
        return ::testing::AssertionSuccess();
    }
    if (up != (digit16 >= kRoundingDigit)) return fail() << (up ? "rounded up" : "not rounded up");
    return ::testing::AssertionSuccess();
}

TEST(SexagesimalSquareRoot, AgreesWithExactReference) {
    constexpr uint64_t kSeed = 0x5A7A00ULL;
    constexpr int kCases = 4000;
    testing::RandomSexagesimal random(kSeed);
    RootStats stats;
    int failures = 0;
    for (int n = 0; n < kCases && failures < testing::kMaxReportedFailures; ++n) {
        SexagesimalNumber x;
        switch (n % 3) {
        case 0:
            do x = random.any();
            while (sexIsZero(x));
            break;
        case 1:
            x = random.withLeadingPlace(kFirstPlace + n / 3 % (kLastPlace - kFirstPlace + 1));
            break;
        default: {  // squares of roots with at most seven places, and their neighbours
            const int leading = random.between(-2, 7);
            SexagesimalNumber root = random.withLeadingPlace(leading);
            for (int i = 8; i <= kLastPlace; ++i) root.place(i) = 0;
            const Wide rootUnits = testing::magnitudeUnits(root);
            Wide square = rootUnits * rootUnits / testing::unitsPerOne();
            if (square >= testing::unitsLimit()) square = testing::unitsLimit() - wide(1);
            const int delta = random.between(-1, 1);
            if (delta > 0 && square + wide(1) < testing::unitsLimit()) square = square + wide(1);
            if (delta < 0 && square > wide(1)) square = square - wide(1);
            x = testing::fromUnits(square, random.coin());
            break;
        }
        }
        const ::testing::AssertionResult ok = checkRoot(x, stats);
        if (!ok) {
            ++failures;
            ADD_FAILURE() << random.where(n) << ": " << ok.message();
        }
    }
    RecordProperty("trueTwentyNines", stats.trueTwentyNines);
    RecordProperty("roundedUpTwentyNines", stats.roundedUpTwentyNines);
}

}  // namespace
}  // namespace talmorix
