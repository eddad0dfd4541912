// Trigonometry on the base circle in exact sexagesimal arithmetic: each
// angle is folded into the first octant, one series is summed, and the
// result is scaled by the radius.
#pragma once

#include "science/base_circle.h"
#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

SexagesimalTrigResult sexCircleChord(SexagesimalNumber x, BaseCircle circle);       // 2r·|sin(x/2)|
SexagesimalTrigResult sexCircleCosine(SexagesimalNumber x, BaseCircle circle);      // r·cos x
SexagesimalTrigResult sexCircleSine(SexagesimalNumber x, BaseCircle circle);        // r·sin x
SexagesimalTrigResult sexCircleTangent(SexagesimalNumber x, BaseCircle circle);     // r·tan x
SexagesimalTrigResult sexCircleArcChord(SexagesimalNumber x, BaseCircle circle);    // 2·arcsin(x/2r)
SexagesimalTrigResult sexCircleArcCosine(SexagesimalNumber x, BaseCircle circle);   // arccos(x/r)
SexagesimalTrigResult sexCircleArcSine(SexagesimalNumber x, BaseCircle circle);     // arcsin(x/r)
SexagesimalTrigResult sexCircleArcTangent(SexagesimalNumber x, BaseCircle circle);  // arctan(x/r)

}  // namespace talmorix
