// The decimal number system's value: 80-bit extended binary floating point.
#pragma once

#include <cstdint>
#include <limits>

namespace talmorix {

using DecimalValue = long double;

static_assert(std::numeric_limits<DecimalValue>::digits == 64,
              "DecimalValue must be the 80-bit extended format with a 64-bit significand");
static_assert(std::numeric_limits<DecimalValue>::max_exponent == 16384,
              "DecimalValue must have the 15-bit exponent of the extended format");

constexpr int kExtendedSize = 10;

// Decimal registers hold magnitudes up to this: sums and products stay
// below it, while a quotient, a typed number or an angle command may reach it.
constexpr DecimalValue kDecimalLimit = 1e18L;

// A result a decimal register may hold: finite and below 10^18 in magnitude
// (`limitReached`: reaching 10^18 already counts as too large).
bool decimalFits(DecimalValue r, bool limitReached);

// The 10-byte little-endian extended form: the 64-bit significand with its
// explicit integer bit, then the sign bit and the 15-bit biased exponent.
void encodeExtended(DecimalValue v, uint8_t out[kExtendedSize]);
DecimalValue decodeExtended(const uint8_t in[kExtendedSize]);
// The value of an extended bit pattern: the 16-bit sign-and-exponent word and
// the 64-bit significand, as constants are written (π is 4000 C90FDAA22168C235).
DecimalValue extendedFromBits(uint16_t signExponent, uint64_t significand);

// x cut after decimal place n (0 ... 19): its fractional part after the
// place, rounded there (halves away from zero) or truncated there. A result
// that is not zero keeps the sign of x; zero is positive.
DecimalValue decFractionAfterPlace(DecimalValue x, int n);
DecimalValue decRoundToPlace(DecimalValue x, int n);
DecimalValue decTruncateToPlace(DecimalValue x, int n);

}  // namespace talmorix
