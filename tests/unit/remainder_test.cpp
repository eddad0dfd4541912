#include "sexagesimal/remainder.h"

#include <gtest/gtest.h>

#include "operation_cases.h"
#include "sexagesimal_text.h"

namespace talmorix {
namespace {

using testing::sex;
using testing::sexText;

// Y RM X: the dividend Y first, then the divisor X.
TEST(Remainder, IsExact) {
    const testing::OperationCase cases[] = {
        {"SevenByThree", "7", "3", "1"},
        {"SignOfTheDividend", "-7", "3", "-1"},
        {"DivisorSignIgnored", "7", "-3", "1"},
        {"Fractions", "1;30", "0;20", "0;10"},
        {"ZeroDivisorGivesZero", "7", "0", "0"},
        {"ExactMultipleIsPositiveZero", "-6", "3", "0"},
        // The rounded quotient would be exactly 3 and lose the remainder.
        {"QuotientJustBelowAWholeNumber", "3,0,0,0,0", "1,0,0,0,0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1",
         "59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,58"},
        // The quotient reaches 60^5, beyond what a division can deliver.
        {"QuotientBeyondTheRange", "59,59,59,59,59", "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,7",
         "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1"},
        {"SmallerDividendIsItsOwnRemainder", "0;0,1", "5", "0;0,1"},
    };
    testing::expectCases(sexRemainder, cases);
}

TEST(Remainder, AliasedOperands) {
    SexagesimalNumber y = sex("7;30");
    y = sexRemainder(y, y);
    EXPECT_EQ(sexText(y), "0");
}

}  // namespace
}  // namespace talmorix
