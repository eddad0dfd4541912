#include "sexagesimal/remainder.h"

#include <gtest/gtest.h>

#include <string>

#include "sexagesimal/add_subtract.h"
#include "sexagesimal/multiply.h"
#include "sexagesimal_text.h"

namespace talmorix {
namespace {

using testing::sex;
using testing::sexText;

struct RemainderCase {
    const char* name;
    const char* y;
    const char* x;
    const char* remainder;
};

void PrintTo(const RemainderCase& c, std::ostream* out) { *out << c.y << " RM " << c.x << " → " << c.remainder; }

const RemainderCase kTable[] = {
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

class RemainderTable : public ::testing::TestWithParam<RemainderCase> {};

TEST_P(RemainderTable, IsExact) {
    const RemainderCase& c = GetParam();
    const SexagesimalNumber r = sexRemainder(sex(c.y), sex(c.x));
    EXPECT_EQ(sexText(r), c.remainder);
    EXPECT_TRUE(sexIsNormal(r));
}

INSTANTIATE_TEST_SUITE_P(Cases, RemainderTable, ::testing::ValuesIn(kTable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Remainder, AliasedOperands) {
    SexagesimalNumber y = sex("7;30");
    y = sexRemainder(y, y);
    EXPECT_EQ(sexText(y), "0");
}

}  // namespace
}  // namespace talmorix
