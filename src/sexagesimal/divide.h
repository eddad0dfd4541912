// Exact base-60 long division rounded on the sixteenth quotient digit.
#pragma once

#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

// Moves the places of x up by k ≥ 0 places. For k = 1 the old top place is
// folded into place -4 (60 × place -4 + place -3), the working form of
// division; for k ≥ 2 the places above the new top are dropped.
void sexShiftUp(SexagesimalNumber& x, int k);

// a ÷ b: sixteen exact quotient digits, rounded half up on the sixteenth.
// Zero for a = 0; overflow mark when the quotient reaches 60^5; the
// division-by-zero mark when b = 0 (the other places then carry no meaning).
SexagesimalNumber sexDivide(SexagesimalNumber a, SexagesimalNumber b);

// The same on whole numbers for operands whose places are all digits and on
// the places otherwise, and on the places alone: held against the limbs by
// the sameness test before they go.
SexagesimalNumber sexDivideInUnitsOrPlaces(SexagesimalNumber a, SexagesimalNumber b);
SexagesimalNumber sexDivideByPlaces(SexagesimalNumber a, SexagesimalNumber b);

}  // namespace talmorix
