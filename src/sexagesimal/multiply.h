// Schoolbook base-60 multiplication rounded to fifteen places.
#pragma once

#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

// a × b: every column from 15 up to -4 exact; place 15 rounded on a guard
// made of column 16 plus column 17 ÷ 60 in extended precision, a tie going to
// the even carry. Columns 18 and beyond are never seen, so a product just
// below half a unit can come out one unit low: that is the intended result.
// Overflow mark when the product reaches 60^5.
SexagesimalNumber sexMultiply(SexagesimalNumber a, SexagesimalNumber b);

}  // namespace talmorix
