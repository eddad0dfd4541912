// Bringing an angle into one turn, and converting it between degrees and
// radians, in both number systems. The trigonometry starts from these.
#pragma once

#include "decimal/decimal_value.h"
#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

// x degrees reduced into [0, 360): the integer places above place -1 are
// multiples of 360 and are dropped, a negative rest gets 360 added.
SexagesimalNumber sexReduce360(SexagesimalNumber x);

// x radians reduced into [0, sexTwoPi], within one unit of place 15 of x
// modulo the true 2π: whole turns come off with 2π to 21 places, so that the
// shortfall of the 15-place sexTwoPi does not grow with the number of turns.
SexagesimalNumber sexReduceTwoPi(SexagesimalNumber x);

// x × sexRadiansPerDegree and x × sexDegreesPerRadian, rounded to 15 places.
SexagesimalNumber sexDegreesToRadians(SexagesimalNumber x);
SexagesimalNumber sexRadiansToDegrees(SexagesimalNumber x);

// x radians reduced into [0, 2π] with 2π split in three parts, so that the
// turns taken off a large x do not carry the error of a single 2π.
DecimalValue decReduceTwoPi(DecimalValue x);

// x degrees reduced modulo 360 with the fraction of x kept as it is; a
// negative whole multiple of 360 gives 360.
DecimalValue decReduce360(DecimalValue x);

// (x × π) / 180 and (x × 180) / π in extended precision.
DecimalValue decDegreesToRadians(DecimalValue x);
DecimalValue decRadiansToDegrees(DecimalValue x);

}  // namespace talmorix
