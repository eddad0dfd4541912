// The 10-byte extended form in which decimal values are stored.
#include <gtest/gtest.h>

#include <cmath>

#include "decimal/decimal_value.h"

namespace talmorix {
namespace {

// Pins the ten stored bytes of two values and checks that decodeExtended gives back what
// encodeExtended took in, sign included.
TEST(DecimalValueBytes, LayoutOfOneAndMinusTwoAndAHalf) {
    uint8_t bytes[kExtendedSize];
    encodeExtended(1.0L, bytes);
    const uint8_t one[kExtendedSize] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
    for (int i = 0; i < kExtendedSize; ++i) EXPECT_EQ(bytes[i], one[i]) << "byte " << i;

    // The last two bytes, low byte first, are 0xC000: the sign bit 0x8000 plus the exponent 16383
    // + 1 = 0x4000. The leading 1 is stored too, so 1.25 gives 0xA0 on top.
    encodeExtended(-2.5L, bytes);  // 1.25 × 2^1, sign bit set
    const uint8_t minusTwoAndAHalf[kExtendedSize] = {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0};
    for (int i = 0; i < kExtendedSize; ++i) EXPECT_EQ(bytes[i], minusTwoAndAHalf[i]) << "byte " << i;
}

TEST(DecimalValueBytes, RoundTripIsExact) {
    const DecimalValue values[] = {0.0L, -0.0L, 1.0L / 3.0L, -1e18L + 1.0L, 999999999999999999.0L,
                                   1e-4000L, std::nextafter(1.0L, 2.0L)};
    for (DecimalValue v : values) {
        uint8_t bytes[kExtendedSize];
        encodeExtended(v, bytes);
        const DecimalValue back = decodeExtended(bytes);
        EXPECT_EQ(back, v);
        // -0.0 == 0.0 holds, so only signbit notices a lost sign of zero.
        EXPECT_EQ(std::signbit(back), std::signbit(v));
    }
}

}  // namespace
}  // namespace talmorix
