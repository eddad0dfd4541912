/*
 * Runs division, square root, multiplication and subtraction on fixed operands and compares the
 * written results exactly. Operands enter as text through sex and results leave through sexText,
 * so a change in either helper can fail a case as well. Many of the cases sit where the fifteenth
 * place is rounded or where a number nears the top or bottom of the range.
 */
#include <gtest/gtest.h>

#include "sexagesimal/add_subtract.h"
#include "sexagesimal/divide.h"
#include "sexagesimal/multiply.h"
#include "sexagesimal/square_root.h"
#include "sexagesimal_text.h"

namespace talmorix {
using testing::sex;
using testing::sexText;

TEST(Smoke, NamedExamples) {
    EXPECT_EQ(sexText(sexDivide(sex("1"), sex("7"))), "0;8,34,17,8,34,17,8,34,17,8,34,17,8,34,17");
    // 4/7 repeats 34,17,8, so the sixteenth digit would be 34; that is at least 30 and turns the
    // last 8 into 9.
    EXPECT_EQ(sexText(sexDivide(sex("4"), sex("7"))), "0;34,17,8,34,17,8,34,17,8,34,17,8,34,17,9");
    EXPECT_EQ(sexText(sexDivide(sex("6"), sex("7"))), "0;51,25,42,51,25,42,51,25,42,51,25,42,51,25,43");
    EXPECT_EQ(sexText(sexSquareRoot(sex("2"))), "1;24,51,10,7,46,6,4,44,50,28,51,20,34,26,20");
    EXPECT_EQ(sexText(sexSquareRoot(sex("1,0,0,0"))), "7,44;45,28,48,20,1,18,23,20,37,41,32,43,48,49,59");
    EXPECT_EQ(sexText(sexSquareRoot(sex("0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1"))), "0;0,0,0,0,0,0,0,7,44,45,28,48,20,1,18");
    EXPECT_EQ(sexText(sexSquareRoot(sex("0;47,33,16,23"))), "0;53,24,57,44,5,11,37,36,20,21,48,42,9,52,48");
    EXPECT_EQ(sexText(sexSquareRoot(sex("59,59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59"))), "7,44,45;28,48,20,1,18,23,20,37,41,32,43,48,49,59");
    // The product is 30 · 61 = 1830 units of place 17, or 30.5 of place 16: just over half a unit
    // of place 15, so it rounds up to 1.
    EXPECT_EQ(sexText(sexMultiply(sex("0;0,30"), sex("0;0,0,0,0,0,0,0,0,0,0,0,0,0,1,1"))), "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1");
    EXPECT_EQ(sexText(sexMultiply(sex("0;0,55,48,5"), sex("0;0,0,0,0,0,0,0,0,0,0,0,39,19,35,31"))), "?");
    EXPECT_EQ(sexText(sexMultiply(sex("59,59,59,59,59"), sex("1;1"))), "OVERFLOW");
    EXPECT_EQ(sexText(sexMultiply(sex("7,44,43"), sex("7,44,43"))), "59,59,21,34,49");
    EXPECT_EQ(sexText(sexSubtract(sex("0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1"), sex("1"))), "-0;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59");
    EXPECT_EQ(sexText(sexDivide(sex("0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,30"), sex("1,0"))), "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1");
    // 60^4 divided by 1/60 is 60^5, which needs a sixth whole place.
    EXPECT_EQ(sexText(sexDivide(sex("1,0,0,0,0"), sex("0;1"))), "OVERFLOW");
    EXPECT_EQ(sexText(sexDivide(sex("59,59,59,59,59"), sex("1;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1"))), "?");
}

}  // namespace talmorix
