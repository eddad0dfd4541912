// Power series of sine, cosine and arc tangent in exact sexagesimal
// arithmetic, and the arc tangent folded onto its series by the tangent table.
#pragma once

#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

// sin x = x − x³/3! + x⁵/5! − … for a small angle in radians (|x| ≤ π/4).
SexagesimalNumber sexSinSeries(SexagesimalNumber x);
// cos x = 1 − x²/2! + x⁴/4! − … for a small angle in radians (|x| ≤ π/4).
SexagesimalNumber sexCosSeries(SexagesimalNumber x);
// arctan t = t − t³/3 + t⁵/5 − … for a small t (|t| ≤ tan π/16).
SexagesimalNumber sexArcTanSeries(SexagesimalNumber t);
// arctan x in radians for x ≥ 0 of any size (the sign is not looked at).
SexagesimalNumber sexArcTan(SexagesimalNumber x);

}  // namespace talmorix
