// Whole-number steps on sexagesimal numbers: adding, multiplying and dividing
// by a small whole number place by place, without the general operations.
#pragma once

#include <cstdint>

#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

// |x| + n kept with x's sign, n ≥ 0 small; overflow mark on a carry out of
// place -4.
SexagesimalNumber sexAddInteger(SexagesimalNumber x, int32_t n);
// x · n for n in 0 ... 19998, exact; zero for n = 0; overflow mark on a carry
// out of place -4.
SexagesimalNumber sexMultiplyByInteger(SexagesimalNumber x, int32_t n);
// x ÷ n for n ≥ 1 by long division; place 15 rounded to nearest, a tie to the
// even digit, and a rounding up to 60 carried into the places above.
SexagesimalNumber sexDivideByInteger(SexagesimalNumber x, int32_t n);

}  // namespace talmorix
