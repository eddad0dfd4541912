// The text of a decimal value: fixed point with the point in column 30.
#pragma once

#include "notation/display_text.h"
#include "decimal/decimal_value.h"

namespace talmorix {

// The value rounded to 18 significant digits (ties to even; below 1 the digit
// string is then rounded half up at the 18th decimal), trailing zeros of the
// fraction dropped, never "-0.". For |value| < 10^18.
DisplayText formatDecimal(DecimalValue value);

}  // namespace talmorix
