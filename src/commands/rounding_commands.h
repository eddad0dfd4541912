// Cutting X after a chosen place: fractional part (F), rounding (R O) and
// truncation (T R), after decimal places in the Decimal mode and after
// sexagesimal places in the others; in the Chinese mode also at the whole
// number (D) and at the whole ten-thousandths (F).
#pragma once

#include <cstdint>

#include "decimal/decimal_value.h"
#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

constexpr int16_t kDecimalPlacesMaximum = 19;

// F, R O, T R: ask after which place and replace X; ESC leaves X.
void fractionalPartCommand();
void roundCommand();
void truncateCommand();

// x with places k+1 ... 15 cleared (k in 0 ... 14); zero is positive.
SexagesimalNumber sexTruncateToPlace(SexagesimalNumber x, int k);
// x with places -4 ... k cleared (k in 0 ... 14); zero is positive.
SexagesimalNumber sexFractionAfterPlace(SexagesimalNumber x, int k);

// x rounded (halves away from zero) or truncated after decimal place n
// (0 ... 19), as R O and T R do: the table command cuts decimal results so.
DecimalValue decRoundToPlace(DecimalValue x, int n);
DecimalValue decTruncateToPlace(DecimalValue x, int n);

}  // namespace talmorix
