// Exact base-60 long division rounded on the sixteenth quotient digit.
#pragma once

#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

// a ÷ b: sixteen exact quotient digits, rounded half up on the sixteenth.
// Zero for a = 0; overflow mark when the quotient reaches 60^5; the
// division-by-zero mark when b = 0 (the other places then carry no meaning).
SexagesimalNumber sexDivide(SexagesimalNumber a, SexagesimalNumber b);

// The same on the digit loop over the places as they stand, which sexDivide
// takes when a place of either operand is not a digit (a mark, a 60); its
// results there are kept as they always were, not normalised.
SexagesimalNumber sexDivideByPlaces(SexagesimalNumber a, SexagesimalNumber b);

}  // namespace talmorix
