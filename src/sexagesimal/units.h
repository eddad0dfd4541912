// Magnitudes as whole numbers of units of place 15 (60^-15), for the
// operations that are plainest on integers: division and the remainder.
#pragma once

#include <cstdint>

#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

// 60^20 < 2^119, so every magnitude fits, and 60 times one still does.
__extension__ typedef unsigned __int128 SexagesimalUnits;

constexpr SexagesimalUnits sexPowerOf60(int exponent) {
    SexagesimalUnits p = 1;
    for (int i = 0; i < exponent; ++i) p *= kPlaceBase;
    return p;
}

// The first magnitude out of range: 60^20 units, 60^5 wholes.
constexpr SexagesimalUnits kUnitsLimit = sexPowerOf60(kPlaceCount);

// |x| in units, each place taken at its weight as it stands (modulo 2^128).
SexagesimalUnits sexToUnits(const SexagesimalNumber& x);
// The twenty places of u modulo 60^20, and the given sign; a zero is
// positive whatever the sign.
SexagesimalNumber sexFromUnits(SexagesimalUnits u, uint8_t sign);

}  // namespace talmorix
