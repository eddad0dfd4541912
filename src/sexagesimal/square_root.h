// Digit-by-digit base-60 square root.
#pragma once

#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

// √|x| to fifteen places, sign 0; x must not be zero. Every digit is exact;
// place 15 is rounded on a floating-point estimate of the sixteenth digit,
// which can round up a true 29 (one unit above the correctly rounded root).
SexagesimalNumber sexSquareRoot(SexagesimalNumber x);

}  // namespace talmorix
