// Exact signed addition and subtraction of sexagesimal numbers.
#pragma once

#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

// |a| + |b| with sign 0; overflow mark when the sum reaches 60^5.
SexagesimalNumber sexAddMagnitudes(SexagesimalNumber a, SexagesimalNumber b);
// |a| − |b| with sign 0, for |a| ≥ |b|. Place -4 is not reduced modulo 60, so
// the working form of division (place -4 up to 3599) subtracts correctly.
SexagesimalNumber sexSubtractMagnitudes(SexagesimalNumber a, SexagesimalNumber b);
// a + b, exact; overflow mark when |a + b| reaches 60^5; zero is positive.
SexagesimalNumber sexAdd(SexagesimalNumber a, SexagesimalNumber b);
// a − b, exact; overflow mark when |a − b| reaches 60^5; zero is positive.
SexagesimalNumber sexSubtract(SexagesimalNumber a, SexagesimalNumber b);

}  // namespace talmorix
