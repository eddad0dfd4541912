// Test helper: sine, cosine, arc tangent and π in fixed point with 34 base-60
// places, far beyond the fifteen of the calculator, from exact integer
// arithmetic and Taylor series; an independent yardstick for the trigonometry.
#pragma once

#include <cstdint>

#include <boost/multiprecision/cpp_int.hpp>

#include "sexagesimal/sexagesimal_number.h"

namespace talmorix::testing {

// Fractional base-60 places of a reference value.
constexpr int kReferencePlaces = 34;

// 512 bits, checked: an overflow or a negative difference throws instead of
// wrapping around.
using BigNatural = boost::multiprecision::checked_uint512_t;

// ±magnitude / 60^34.
struct Real {
    bool negative = false;
    BigNatural magnitude;
};

Real realOf(const SexagesimalNumber& x);
Real realOfInteger(int64_t n);
Real operator+(const Real& a, const Real& b);
Real operator-(const Real& a, const Real& b);
Real operator-(Real a);
// Rounded to 34 places.
Real operator*(const Real& a, const Real& b);
Real operator/(const Real& a, const Real& b);  // b nonzero
Real divideBy(const Real& a, uint32_t n);      // n nonzero
Real squareRoot(const Real& a);                // a ≥ 0
Real absolute(Real a);
bool isZero(const Real& a);

Real referencePi();
Real referenceSin(const Real& x);     // any moderate |x| (a few turns)
Real referenceCos(const Real& x);
Real referenceArcTan(const Real& x);  // any x
Real referenceArcSin(const Real& a);  // |a| < 1
Real referenceArcCos(const Real& a);  // |a| < 1

// a in units of place 15 (60^-15), as extended floating point: the size of
// an error.
long double unitsOfPlace15(const Real& a);

}  // namespace talmorix::testing
