// Cutting X after a chosen place: fractional part (F), rounding (R O) and
// truncation (T R), after decimal places in the Decimal mode and after
// sexagesimal places in the others; in the Chinese mode also at the whole
// number (D) and at the whole ten-thousandths (F).
#pragma once

#include <cstdint>

#include "sexagesimal/decimal_value.h"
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

// x rounded after decimal place n (0 ... 19), halves away from zero. The
// scaling is n multiplications by 10 and back n divisions by 10, each
// rounded, so the result is the nearest of that road, not of 10^-n steps.
DecimalValue decRoundToPlace(DecimalValue x, int n);
// |x| × 10 n times, cut to its fraction or to its whole part, ÷ 10 n times,
// with the sign of x unless the result is zero.
DecimalValue decFractionAfterPlace(DecimalValue x, int n);
DecimalValue decTruncateToPlace(DecimalValue x, int n);

}  // namespace talmorix
