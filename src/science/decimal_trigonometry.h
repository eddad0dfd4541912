// Trigonometry on the base circle in extended floating point: the platform's
// sine, cosine, arc tangent and square root on the argument as it stands.
#pragma once

#include "science/base_circle.h"
#include "decimal/decimal_value.h"

namespace talmorix {

DecimalTrigResult decCircleChord(DecimalValue x, BaseCircle circle);        // 2r·|sin(x/2)|
DecimalTrigResult decCircleCosine(DecimalValue x, BaseCircle circle);       // r·cos x
DecimalTrigResult decCircleSine(DecimalValue x, BaseCircle circle);         // r·sin x
DecimalTrigResult decCircleTangent(DecimalValue x, BaseCircle circle);      // r·tan x
DecimalTrigResult decCircleArcChord(DecimalValue x, BaseCircle circle);     // 2·arcsin(x/2r)
DecimalTrigResult decCircleArcCosine(DecimalValue x, BaseCircle circle);    // arccos(x/r)
DecimalTrigResult decCircleArcSine(DecimalValue x, BaseCircle circle);      // arcsin(x/r)
DecimalTrigResult decCircleArcTangent(DecimalValue x, BaseCircle circle);   // arctan(x/r)

}  // namespace talmorix
