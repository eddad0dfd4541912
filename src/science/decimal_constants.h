// Decimal constants given as exact extended bit patterns.
#pragma once

#include "sexagesimal/decimal_value.h"

namespace talmorix {

// The correctly rounded extended π: the value P pushes in Decimal mode.
inline const DecimalValue kDecimalPi = extendedFromBits(0x4000, 0xC90FDAA22168C235);

}  // namespace talmorix
