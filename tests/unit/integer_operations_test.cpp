// The whole-number steps of the trigonometry: adding 1, multiplying by up to
// 19998 and dividing with the last place rounded half to even, checked on
// the named cases and against exact big-integer arithmetic.
#include <gtest/gtest.h>

#include "exact_reference.h"
#include "random_sexagesimal.h"
#include "science/integer_operations.h"
#include "sexagesimal_text.h"
#include "test_texts.h"

namespace talmorix {
namespace {

using test_texts::kLargest;
using test_texts::kOneUnit;
using testing::sex;
using testing::sexText;
using testing::Wide;
using testing::wide;

// One row for either operation: x and expected are texts read by sex, and n is the divisor or the
// factor.
struct WholeCase {
    const char* name;
    const char* x;
    int n;
    const char* expected;
};

TEST(SexagesimalIntegerOperations, DivisionRoundsTheLastPlaceHalfToEven) {
    // A unit here is 1 in place 15, the last one. CarryRunsThroughEveryPlace starts from 2 · 60^15
    // - 1 units; half of that is a tie between 60^15 - 1, which is odd, and 60^15, so the even one
    // wins and the result is exactly 1. 5,33,18 is 5 · 3600 + 33 · 60 + 18 = 19998.
    const WholeCase cases[] = {
        {"HalfAUnitGoesToTheEvenZero", kOneUnit, 2, "0"},
        {"OneAndAHalfUnitsGoToTwo", "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,3", 2, "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,2"},
        {"TwoAndAHalfUnitsGoToTwo", "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,5", 2, "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,2"},
        {"AboveHalfRoundsUp", "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,2", 3, "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1"},
        {"BelowHalfRoundsDown", kOneUnit, 3, "0"},
        // 119 units ÷ 2: place 15 is 59½, a tie going to the even 60, carried up.
        {"RoundingToSixtyCarries", "0;0,0,0,0,0,0,0,0,0,0,0,0,0,1,59", 2, "0;0,0,0,0,0,0,0,0,0,0,0,0,0,1"},
        {"CarryRunsThroughEveryPlace", "1;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59", 2, "1"},
        {"NegativeKeepsItsSign", "-5", 2, "-2;30"},
        {"NegativeVanishingIsPositiveZero", "-0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1", 19998, "0"},
        {"ExactByTheLargestDiameter", "5,33,18", 19998, "1"},
        {"LargestByOne", kLargest, 1, kLargest},
    };
    for (const WholeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SexagesimalNumber q = sexDivideByInteger(sex(c.x), c.n);
        // The expected text is parsed and written again, so both sides have gone through the same
        // writer and the spelling in the table does not matter.
        EXPECT_EQ(sexText(q), sexText(sex(c.expected)));
        EXPECT_TRUE(sexIsNormal(q)) << sexText(q);
    }
}

TEST(SexagesimalIntegerOperations, MultiplicationAndAdditionCarryOrOverflow) {
    // 0;30 · 19998 = 9999 = 2 · 3600 + 46 · 60 + 39. Multiplying by 60 moves each digit up one
    // place, so 12,57,35,59;59 just fills the five integer places.
    const WholeCase products[] = {
        {"ByZeroIsPositiveZero", "-3;30", 0, "0"},
        {"ByTheLargestDiameter", "0;30", 19998, "2,46,39"},
        {"NegativeKeepsItsSign", "-1;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1", 60, "-1,0;0,0,0,0,0,0,0,0,0,0,0,0,0,1"},
        {"TopPlaceJustFits", "12,57,35,59;59", 60, "12,57,35,59,59"},
    };
    for (const WholeCase& c : products) {
        SCOPED_TRACE(c.name);
        const SexagesimalNumber p = sexMultiplyByInteger(sex(c.x), c.n);
        EXPECT_EQ(sexText(p), sexText(sex(c.expected)));
        EXPECT_TRUE(sexIsNormal(p)) << sexText(p);
    }
    // Half of 60^5 doubled reaches 60^5; one unit less does not.
    EXPECT_TRUE(sexIsOverflow(sexMultiplyByInteger(sex("30,0,0,0,0"), 2)));
    // 60^4 · 60 = 60^5 is one past the largest integer part, and the negative sign does not change
    // the limit.
    EXPECT_TRUE(sexIsOverflow(sexMultiplyByInteger(sex("-1,0,0,0,0"), 60)));
    EXPECT_FALSE(sexIsOverflow(sexMultiplyByInteger(sex("29,59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59"), 2)));
    EXPECT_EQ(sexText(sexAddInteger(sex("59;59"), 1)), "1,0;59");
    // The integer is added to the magnitude and the sign is kept: minus one unit becomes minus (1
    // and one unit), where a signed sum would give a positive number just below 1.
    EXPECT_EQ(sexText(sexAddInteger(sex("-0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1"), 1)),
              "-1;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1");
    EXPECT_TRUE(sexIsOverflow(sexAddInteger(sex("59,59,59,59,59;30"), 1)));
}

// Random numbers against the exact quotient rounded half to even and the
// exact product.
TEST(SexagesimalIntegerOperations, AgreeWithExactArithmetic) {
    testing::RandomSexagesimal random(0x1D1F1DE5);
    int failures = 0;
    // Stops once enough failures are reported, so a broken operation does not flood the output.
    // One round can add two, one for the quotient and one for the product.
    for (int i = 0; i < 20000 && failures < testing::kMaxReportedFailures; ++i) {
        const SexagesimalNumber x = random.any();
        // Mixes small divisors with the full range up to 19998. Both ranges start at 1, so the
        // reference never divides by zero.
        const int n = random.coin() ? random.between(1, 120) : random.between(1, 19998);
        const Wide units = testing::magnitudeUnits(x);
        const Wide divisor = wide(static_cast<uint64_t>(n));
        Wide q = units / divisor;
        // Twice the remainder is compared with the divisor, which finds a tie without fractions.
        // For 119 / 2 the quotient is 59 and the remainder 1; twice that equals the divisor and 59
        // is odd, so q becomes 60.
        const Wide twiceRest = (units % divisor) * wide(2);
        if (twiceRest > divisor || (twiceRest == divisor && (q % wide(2)) == wide(1))) q = q + wide(1);
        const SexagesimalNumber quotient = sexDivideByInteger(x, n);
        // Rounding works on the magnitude and the sign is put back here; fromUnits drops it when
        // the quotient has vanished.
        const std::string expectedQuotient = sexText(testing::fromUnits(q, x.sign != 0));
        if (sexText(quotient) != expectedQuotient) {
            ++failures;
            ADD_FAILURE() << random.where(i) << ": " << sexText(x) << " / " << n << " = " << sexText(quotient)
                          << ", expected " << expectedQuotient;
        }
        // The magnitude is below 60^20, about 119 bits, and the factor adds at most 15, so the
        // product stays well within 256 bits.
        const Wide product = units * divisor;
        const SexagesimalNumber p = sexMultiplyByInteger(x, n);
        const bool overflows = product >= testing::unitsLimit();
        // The digits are compared only when the product fits: fromUnits throws for a magnitude of
        // 60^20 or more, so the overflow test has to come first.
        if (sexIsOverflow(p) != overflows ||
            (!overflows && sexText(p) != sexText(testing::fromUnits(product, x.sign != 0)))) {
            ++failures;
            ADD_FAILURE() << random.where(i) << ": " << sexText(x) << " * " << n << " = " << sexText(p);
        }
    }
}

}  // namespace
}  // namespace talmorix
