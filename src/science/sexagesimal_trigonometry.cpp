#include "science/sexagesimal_trigonometry.h"

#include <cstdint>

#include "science/angle_reduction.h"
#include "failures/error_codes.h"
#include "science/integer_operations.h"
#include "science/power_series.h"
#include "sexagesimal/add_subtract.h"
#include "sexagesimal/constants.h"
#include "sexagesimal/divide.h"
#include "sexagesimal/multiply.h"
#include "sexagesimal/square_root.h"

namespace talmorix {

namespace {

SexagesimalTrigResult valueOf(SexagesimalNumber v) { return SexagesimalTrigResult{v, 0, false}; }
SexagesimalTrigResult errorOf(int16_t code) { return SexagesimalTrigResult{sexZero, code, false}; }
SexagesimalTrigResult overflowed() { return SexagesimalTrigResult{sexZero, 0, true}; }

bool greater(const SexagesimalNumber& a, const SexagesimalNumber& b) { return sexMagnitudeGreater(a, b); }

// x with the sign asked for, except that a zero stays positive.
SexagesimalNumber withSign(SexagesimalNumber x, bool negative) {
    x.sign = negative && !sexIsZero(x) ? 1 : 0;
    return x;
}

SexagesimalNumber magnitude(SexagesimalNumber x) { return withSign(x, false); }

SexagesimalNumber wholeNumber(int32_t n) { return sexMultiplyByInteger(sexOne, n); }

int32_t diameterOf(BaseCircle circle) { return 2 * int32_t{circle.radius}; }

// The argument of a direct function in radians, non-negative and at most
// about 2π: reduced to one turn in the circle's unit first.
SexagesimalNumber preparedAngle(SexagesimalNumber x, BaseCircle circle) {
    if (inDegrees(circle)) return sexDegreesToRadians(sexReduce360(x));
    return sexReduceTwoPi(x);
}

// A result angle in radians given in the circle's unit; zero is positive.
SexagesimalTrigResult angleResult(SexagesimalNumber r, BaseCircle circle) {
    if (inDegrees(circle)) r = sexRadiansToDegrees(r);
    if (sexIsZero(r)) r.sign = 0;
    return valueOf(r);
}

// sin a for 0 ≤ |a| ≤ π/2: the sine series up to π/4, the cosine series of
// the complement above it.
SexagesimalNumber sineOfQuadrant(SexagesimalNumber a) {
    if (greater(a, sexPiOver4)) return sexCosSeries(sexSubtract(sexPiOver2, a));
    return sexSinSeries(a);
}

// cos a for 0 ≤ |a| ≤ π/2, folded the same way.
SexagesimalNumber cosineOfQuadrant(SexagesimalNumber a) {
    if (greater(a, sexPiOver4)) return sexSinSeries(sexSubtract(sexPiOver2, a));
    return sexCosSeries(a);
}

// a / √(1 − a²), the tangent of the arc whose sine is a, for 0 < |a| < 1;
// the overflow mark when a lies so near 1 that it reaches 60^5.
SexagesimalNumber tangentOfArcSine(SexagesimalNumber a) {
    const SexagesimalNumber t = sexSquareRoot(sexSubtract(sexOne, sexMultiply(a, a)));
    return sexDivide(a, t);
}

}  // namespace

// 2r·|sin(x/2)|: the half angle is reduced to one turn, folded into the
// first quadrant by the symmetries of |sin|, and its sine scaled by 2r.
SexagesimalTrigResult sexCircleChord(SexagesimalNumber x, BaseCircle circle) {
    SexagesimalNumber a = preparedAngle(sexDivideByInteger(x, 2), circle);
    if (greater(a, sexPi)) a = sexSubtract(a, sexPi);
    if (greater(a, sexPiOver2)) a = sexSubtract(sexPi, a);
    const SexagesimalNumber r = magnitude(sineOfQuadrant(a));
    return valueOf(sexMultiplyByInteger(r, diameterOf(circle)));
}

// r·cos x: the turn is folded onto 0 … π, the second quadrant onto the first
// with the sign turned. Guards the negative zero.
SexagesimalTrigResult sexCircleCosine(SexagesimalNumber x, BaseCircle circle) {
    SexagesimalNumber a = preparedAngle(x, circle);
    if (greater(a, sexPi)) a = sexSubtract(sexTwoPi, a);
    const bool negative = greater(a, sexPiOver2);
    if (negative) a = sexSubtract(sexPi, a);
    const SexagesimalNumber r = sexMultiplyByInteger(cosineOfQuadrant(a), circle.radius);
    return valueOf(withSign(r, negative));
}

// r·sin x: the second half turn is mirrored and the result made negative,
// the second quadrant folded onto the first. A degree angle just below a
// whole turn lands past 2π (the stored π/180 is high) and its mirror is a
// tiny negative angle: its sine stays negative. Guards the negative zero.
namespace {

SexagesimalTrigResult circleSine(SexagesimalNumber x, BaseCircle circle) {
    SexagesimalNumber a = preparedAngle(x, circle);
    const bool negative = greater(a, sexPi);
    if (negative) a = sexSubtract(sexTwoPi, a);
    if (greater(a, sexPiOver2)) a = sexSubtract(sexPi, a);
    SexagesimalNumber r = sexMultiplyByInteger(sineOfQuadrant(a), circle.radius);
    if (negative && !sexIsZero(r)) r.sign = 1;
    return valueOf(r);
}

}  // namespace

// The last sine is kept: a fit's key program takes the sine of the same
// parameter for every entry of a candidate, which was a fifth of its time.
SexagesimalTrigResult sexCircleSine(SexagesimalNumber x, BaseCircle circle) {
    struct LastSine {
        bool kept = false;
        SexagesimalNumber x;
        BaseCircle circle;
        SexagesimalTrigResult result;
    };
    static LastSine last;
    if (last.kept && last.x == x && last.circle == circle) return last.result;
    last.result = circleSine(x, circle);
    last.x = x;
    last.circle = circle;
    last.kept = true;
    return last.result;
}

// r·tan x: the angle is moved by π or 2π onto −π/2 … π/2; below π/4 the
// quotient sin/cos of the angle itself, above it cos/sin of its complement.
// Guards an exactly zero complement (error 7) and a quotient or product that
// reaches 60^5 (overflow), as at 90°, which lies 45 units past π/2.
SexagesimalTrigResult sexCircleTangent(SexagesimalNumber x, BaseCircle circle) {
    SexagesimalNumber a = preparedAngle(x, circle);
    if (greater(a, sexThreePiOver2))
        a = sexSubtract(a, sexTwoPi);
    else if (greater(a, sexPiOver2))
        a = sexSubtract(a, sexPi);
    SexagesimalNumber q;
    if (greater(sexPiOver4, a)) {
        q = sexDivide(sexSinSeries(a), sexCosSeries(a));
        if (sexIsOverflow(q)) return overflowed();
    } else {
        const SexagesimalNumber b = withSign(sexSubtractMagnitudes(sexPiOver2, a), sexIsNegative(a));
        const SexagesimalNumber c = sexSinSeries(b);
        if (sexIsZero(c)) return errorOf(kErrorTangent);
        q = sexDivide(sexCosSeries(b), c);
        if (sexIsOverflow(q)) return overflowed();
        q = withSign(q, sexIsNegative(a));
    }
    q = sexMultiplyByInteger(q, circle.radius);
    if (sexIsOverflow(q)) return overflowed();
    return valueOf(q);
}

// 2·arcsin(x / 2r) from 0 to π. The domain is tested on x itself, as a = x/2r
// rounds to place 15 and could land on 0 or 1 from outside; then the end
// points 0 and 1, and a quotient so near 1 that it overflows, give 0 and π.
SexagesimalTrigResult sexCircleArcChord(SexagesimalNumber x, BaseCircle circle) {
    const int32_t diameter = diameterOf(circle);
    if (sexIsNegative(x) || greater(x, wholeNumber(diameter))) return errorOf(kErrorArcChord);
    const SexagesimalNumber a = sexDivideByInteger(x, diameter);
    if (sexIsNegative(a) || greater(a, sexOne)) return errorOf(kErrorArcChord);
    SexagesimalNumber r = sexZero;
    if (sexEqual(a, sexOne)) {
        r = sexPi;
    } else if (!sexIsZero(a)) {
        const SexagesimalNumber t = tangentOfArcSine(a);
        r = sexIsOverflow(t) ? sexPi : sexMultiplyByInteger(sexArcTan(t), 2);
    }
    return angleResult(r, circle);
}

// arccos(x / r) from 0 to π as the arc tangent of √(1 − a²)/a, mirrored for
// a negative a. The domain is tested on x itself (a rounds); the end points
// 0, ±1 and a quotient that overflows near a = 0 give π/2, π or 0.
SexagesimalTrigResult sexCircleArcCosine(SexagesimalNumber x, BaseCircle circle) {
    if (greater(x, wholeNumber(circle.radius))) return errorOf(kErrorArcCosine);
    const SexagesimalNumber a = sexDivideByInteger(x, circle.radius);
    if (greater(a, sexOne)) return errorOf(kErrorArcCosine);
    const bool negative = sexIsNegative(a);
    SexagesimalNumber r = sexPiOver2;
    if (sexEqual(a, sexOne)) {
        r = negative ? sexPi : sexZero;
    } else if (!sexIsZero(a)) {
        const SexagesimalNumber t = sexSquareRoot(sexSubtract(sexOne, sexMultiply(a, a)));
        const SexagesimalNumber q = sexDivide(t, a);
        if (!sexIsOverflow(q)) {
            r = sexArcTan(magnitude(q));
            if (negative) r = sexSubtract(sexPi, r);
        }
    }
    return angleResult(r, circle);
}

// arcsin(x / r) from −π/2 to π/2 with the sign of x. The domain is tested on
// x itself (a rounds); the end points 0 and ±1 and a quotient that overflows
// near |a| = 1 give 0 and ±π/2.
SexagesimalTrigResult sexCircleArcSine(SexagesimalNumber x, BaseCircle circle) {
    const bool negative = sexIsNegative(x);
    if (greater(x, wholeNumber(circle.radius))) return errorOf(kErrorArcSine);
    const SexagesimalNumber a = sexDivideByInteger(x, circle.radius);
    if (greater(a, sexOne)) return errorOf(kErrorArcSine);
    SexagesimalNumber r = sexZero;
    if (sexEqual(a, sexOne)) {
        r = sexPiOver2;
    } else if (!sexIsZero(a)) {
        const SexagesimalNumber t = tangentOfArcSine(a);
        r = sexIsOverflow(t) ? sexPiOver2 : sexArcTan(magnitude(t));
    }
    return angleResult(withSign(r, negative), circle);
}

// arctan(x / r) from −π/2 to π/2 with the sign of x / r; it cannot fail.
SexagesimalTrigResult sexCircleArcTangent(SexagesimalNumber x, BaseCircle circle) {
    const SexagesimalNumber a = sexDivideByInteger(x, circle.radius);
    const SexagesimalNumber r = withSign(sexArcTan(a), sexIsNegative(a));
    return angleResult(r, circle);
}

}  // namespace talmorix
