// Test helper: a slow, plainly correct exact reference for the sexagesimal
// operations. Magnitudes are whole numbers of units of place 15 (60^-15), held
// in a fixed-width unsigned integer wide enough for the product of two of them.
#pragma once

#include <cstdint>
#include <string>

#include "sexagesimal/sexagesimal_number.h"

namespace talmorix::testing {

// 256-bit unsigned integer, four little-endian 64-bit limbs. Every operation
// aborts the test binary rather than wrap around, so a reference result is
// either exact or loudly wrong.
struct Wide {
    static constexpr int kLimbs = 4;
    uint64_t limb[kLimbs] = {};
};

Wide wide(uint64_t v);
bool operator==(const Wide& a, const Wide& b);
bool operator!=(const Wide& a, const Wide& b);
bool operator<(const Wide& a, const Wide& b);
bool operator<=(const Wide& a, const Wide& b);
bool operator>(const Wide& a, const Wide& b);
bool operator>=(const Wide& a, const Wide& b);
Wide operator+(const Wide& a, const Wide& b);
Wide operator-(const Wide& a, const Wide& b);  // needs a >= b
Wide operator*(const Wide& a, const Wide& b);
Wide operator/(const Wide& n, const Wide& d);  // d != 0
Wide operator%(const Wide& n, const Wide& d);  // d != 0
bool isZero(const Wide& a);
// floor(√n).
Wide squareRoot(const Wide& n);
Wide pow60(int exponent);
// The value when it fits in 64 bits; aborts otherwise.
uint64_t toSmall(const Wide& a);
std::string decimalText(const Wide& a);

// One unit of place 15, and the first magnitude that no longer fits (60^5).
Wide unitsPerOne();  // 60^15
Wide unitsLimit();   // 60^20

// |x| in units of place 15. The places must be digits 0 ... 59.
Wide magnitudeUnits(const SexagesimalNumber& x);
// The normal-form number of magnitude units (< 60^20) and the given sign;
// a zero magnitude always gets sign 0.
SexagesimalNumber fromUnits(const Wide& units, bool negative);

// A signed exact value in units of place 15.
struct SignedUnits {
    bool negative = false;
    Wide magnitude;
};
SignedUnits signedUnits(const SexagesimalNumber& x);
SignedUnits addExact(const SignedUnits& a, const SignedUnits& b);
SignedUnits negate(SignedUnits a);

}  // namespace talmorix::testing
