// The table of sixtieths must hold exactly the bits that dividing at run time
// gives, or the guard of multiplication and the trial digit of division move.
#include <gtest/gtest.h>

#include <cstring>

#include "sexagesimal/sixtieths.h"

namespace talmorix {
namespace {

bool sameBits(DecimalValue x, DecimalValue y) {
    uint8_t bx[kExtendedSize];
    uint8_t by[kExtendedSize];
    encodeExtended(x, bx);
    encodeExtended(y, by);
    return std::memcmp(bx, by, kExtendedSize) == 0;
}

TEST(Sixtieths, EveryDigitHasTheBitsOfTheDivision) {
    for (int d = 0; d < kPlaceBase; ++d) {
        volatile DecimalValue digit = d;  // divided by the machine, not folded
        const DecimalValue quotient = digit / 60.0L;
        EXPECT_TRUE(sameBits(kSixtieths.value[d], quotient)) << "digit " << d;
        EXPECT_TRUE(sameBits(sixtiethOf(d), quotient)) << "digit " << d;
    }
}

TEST(Sixtieths, OutsideTheDigitsItDivides) {
    for (int d : {-60, -1, 60, 61, 3599, 32767}) {
        volatile DecimalValue value = d;
        EXPECT_TRUE(sameBits(sixtiethOf(d), value / 60.0L)) << d;
    }
}

}  // namespace
}  // namespace talmorix
