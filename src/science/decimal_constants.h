// Decimal constants, given as exact extended bit patterns or as the decimal
// texts they are converted from.
#pragma once

#include "decimal/decimal_value.h"

namespace talmorix {

// The correctly rounded extended π: the value P pushes in Decimal mode.
inline const DecimalValue kDecimalPi = extendedFromBits(0x4000, 0xC90FDAA22168C235);

// The correctly rounded extended π/2.
inline const DecimalValue kDecimalHalfPi = extendedFromBits(0x3FFF, 0xC90FDAA22168C235);

// The correctly rounded extended 2π.
inline const DecimalValue kDecimalTwoPi = extendedFromBits(0x4001, 0xC90FDAA22168C235);
// One unit of the last significand place above kDecimalTwoPi: a remainder
// that reaches it still holds a whole turn.
inline const DecimalValue kDecimalTwoPiAbove = extendedFromBits(0x4001, 0xC90FDAA22168C236);
// 2π to 45 decimal places as the sum of three parts, each the extended value
// nearest its decimal text; turns are taken off part by part.
inline constexpr DecimalValue kTwoPiHead = 6.283185307179586L;
inline constexpr DecimalValue kTwoPiMiddle = 4.76925286766559E-16L;
inline constexpr DecimalValue kTwoPiTail = 5.768394338799E-33L;

}  // namespace talmorix
