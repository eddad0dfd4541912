// The exact remainder of one sexagesimal number divided by another.
#pragma once

#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

// a − q·b with q the whole part of the exact quotient a ÷ b: the sign of a and
// |r| < |b|, exact in every place. Zero when b is zero.
SexagesimalNumber sexRemainder(SexagesimalNumber a, SexagesimalNumber b);

}  // namespace talmorix
