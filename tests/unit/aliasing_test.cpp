// Every operation may write its result into one of its operands: the result
// must be the same as into a fresh destination.
#include <gtest/gtest.h>

#include <functional>

#include "random_sexagesimal.h"
#include "sexagesimal/add_subtract.h"
#include "sexagesimal/divide.h"
#include "sexagesimal/multiply.h"
#include "sexagesimal/square_root.h"
#include "sexagesimal_text.h"

namespace talmorix {
namespace {

using testing::sex;
using testing::sexText;

using Binary = std::function<SexagesimalNumber(SexagesimalNumber, SexagesimalNumber)>;

// Computes each operation once into a fresh variable and again with an operand as the destination,
// then requires both records to agree. Two tests do this over seeded random operands, for the
// binary and the unary operations. The third follows one variable through self-assignments with
// known results.
struct BinaryOperation {
    const char* name;
    Binary apply;
};

// Comparing the sign bytes first makes a zero with sign 1 differ from a zero with sign 0.
bool sameRecord(const SexagesimalNumber& a, const SexagesimalNumber& b) {
    return a.sign == b.sign && sexEqual(a, b);
}

TEST(SexagesimalAliasing, BinaryOperationsIntoEitherOperand) {
    const BinaryOperation operations[] = {
        {"sexAdd", sexAdd},
        {"sexSubtract", sexSubtract},
        {"sexAddMagnitudes", sexAddMagnitudes},
        {"sexSubtractMagnitudes",
         [](SexagesimalNumber a, SexagesimalNumber b) {
             // Magnitude subtraction needs the larger operand first, and random pairs come in
             // either order. The choice depends on the values alone, so the fresh and the aliased
             // call make the same one.
             return sexMagnitudeGreater(b, a) ? sexSubtractMagnitudes(b, a) : sexSubtractMagnitudes(a, b);
         }},
        {"sexMultiply", sexMultiply},
        {"sexDivide", sexDivide},
    };
    constexpr uint64_t kSeed = 0xA11A5ULL;
    testing::RandomSexagesimal random(kSeed);
    for (const BinaryOperation& op : operations) {
        SCOPED_TRACE(op.name);
        for (int n = 0; n < 200; ++n) {
            const SexagesimalNumber a = random.any();
            // Every tenth pair has a zero second operand, which includes division by zero; what is
            // checked is that the results agree, not what they are.
            const SexagesimalNumber b = n % 10 == 0 ? sex("0") : random.any();
            const SexagesimalNumber fresh = op.apply(a, b);
            const SexagesimalNumber freshSame = op.apply(a, a);
            SexagesimalNumber x = a;
            SexagesimalNumber y = b;
            x = op.apply(x, y);
            ASSERT_TRUE(sameRecord(x, fresh)) << random.where(n) << ": into the first operand";
            // The previous step overwrote x, so a is restored before each new one; y still holds b
            // until the next line.
            x = a;
            y = op.apply(x, y);
            ASSERT_TRUE(sameRecord(y, fresh)) << random.where(n) << ": into the second operand";
            x = a;
            x = op.apply(x, x);
            ASSERT_TRUE(sameRecord(x, freshSame)) << random.where(n) << ": x with itself, into x";
        }
    }
}

// Each result feeds the next step until x is loaded again. The last one rounds 0;59,59,59 at place
// 2, where the carry runs up into the whole part and the minus sign stays.
TEST(SexagesimalAliasing, NamedResultsWithItself) {
    SexagesimalNumber x = sex("-29,59;59,30");
    x = sexAdd(x, x);
    EXPECT_EQ(sexText(x), "-59,59;59");
    x = sexSubtract(x, x);
    EXPECT_EQ(sexText(x), "0");
    x = sex("-7,44;43");
    x = sexMultiply(x, x);
    EXPECT_EQ(sexText(x), "59,59,21;34,49");
    x = sexDivide(x, x);
    EXPECT_EQ(sexText(x), "1");
    x = sex("7,44,43");
    x = sexSquareRoot(x);
    EXPECT_EQ(sexText(x), "2,46;58,55,19,33,6,20,0,15,38,25,41,50,54,45,32");
    x = sex("-0;59,59,59");
    x = sexRoundToPlace(x, 2);
    EXPECT_EQ(sexText(x), "-1");
}

TEST(SexagesimalAliasing, UnaryOperationsIntoTheirOperand) {
    constexpr uint64_t kSeed = 0x5E1F5ULL;
    testing::RandomSexagesimal random(kSeed);
    for (int n = 0; n < 300; ++n) {
        const SexagesimalNumber a = random.any();
        // The place is drawn from the whole range, so rounding also happens left of the semicolon.
        const int k = random.between(kFirstPlace, kLastPlace);
        SexagesimalNumber x = a;
        x = sexRoundToPlace(x, k);
        ASSERT_TRUE(sameRecord(x, sexRoundToPlace(a, k))) << random.where(n) << ": sexRoundToPlace";
        // Zero skips the square root comparison, so this test says nothing about the root of zero.
        if (!sexIsZero(a)) {
            x = a;
            x = sexSquareRoot(x);
            ASSERT_TRUE(sameRecord(x, sexSquareRoot(a))) << random.where(n) << ": sexSquareRoot";
        }
    }
}

}  // namespace
}  // namespace talmorix
