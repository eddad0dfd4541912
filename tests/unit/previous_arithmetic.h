// Test helper: the sexagesimal operations frozen in the form they had before
// they were made faster. Every result of the current operations must match
// these record for record, so this code must never be changed.
#pragma once

#include "sexagesimal/sexagesimal_number.h"

namespace talmorix::previous {

bool sexIsZero(const SexagesimalNumber& x);
bool sexMagnitudeGreater(const SexagesimalNumber& a, const SexagesimalNumber& b);
SexagesimalNumber sexRoundToPlace(SexagesimalNumber x, int k);

SexagesimalNumber sexAddMagnitudes(SexagesimalNumber a, SexagesimalNumber b);
SexagesimalNumber sexSubtractMagnitudes(SexagesimalNumber a, SexagesimalNumber b);

SexagesimalNumber sexMultiply(SexagesimalNumber a, SexagesimalNumber b);

void sexShiftUp(SexagesimalNumber& x, int k);
SexagesimalNumber sexDivide(SexagesimalNumber a, SexagesimalNumber b);

SexagesimalNumber sexSquareRoot(SexagesimalNumber x);

}  // namespace talmorix::previous
