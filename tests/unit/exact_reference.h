// Test helper: a slow, plainly correct exact reference for the sexagesimal
// operations. Magnitudes are whole numbers of units of place 15 (60^-15), held
// in a fixed-width unsigned integer wide enough for the product of two of them.
#pragma once

#include <cstdint>
#include <string>

#include <boost/multiprecision/cpp_int.hpp>

#include "sexagesimal/sexagesimal_number.h"

namespace talmorix::testing {

// 256 bits, checked: an overflow or a negative difference throws instead of
// wrapping around, so a reference result is either exact or loudly wrong.
using Wide = boost::multiprecision::checked_uint256_t;

inline Wide wide(uint64_t v) { return Wide(v); }
inline bool isZero(const Wide& a) { return a.is_zero(); }
// floor(√n).
inline Wide squareRoot(const Wide& n) { return boost::multiprecision::sqrt(n); }
Wide pow60(int exponent);
// The value when it fits in 64 bits; fails the test otherwise.
uint64_t toSmall(const Wide& a);
inline std::string decimalText(const Wide& a) { return a.str(); }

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
