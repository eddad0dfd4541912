#include "science/decimal_trigonometry.h"

#include <cmath>

#include "science/angle_reduction.h"
#include "science/decimal_constants.h"
#include "failures/error_codes.h"

namespace talmorix {

namespace {

constexpr DecimalValue kRightAngle = 90;
constexpr DecimalValue kStraightAngle = 180;
constexpr DecimalValue kFullTurn = 360;

DecimalValue radiusOf(BaseCircle circle) { return DecimalValue(circle.radius); }
// Twice the radius, doubled as a whole number before it becomes extended.
DecimalValue diameterOf(BaseCircle circle) { return DecimalValue(2 * int32_t{circle.radius}); }

DecimalTrigResult valueOf(DecimalValue v) { return DecimalTrigResult{v, 0, false}; }
DecimalTrigResult errorOf(int16_t code) { return DecimalTrigResult{0, code, false}; }

// An angle in radians given in the circle's unit.
DecimalValue toRadians(DecimalValue x, BaseCircle circle) {
    return inDegrees(circle) ? decDegreesToRadians(x) : x;
}

// A result angle in radians given in the circle's unit.
DecimalValue fromRadians(DecimalValue c, BaseCircle circle) {
    return inDegrees(circle) ? decRadiansToDegrees(c) : c;
}

// a / √(1 − a²), the tangent of the arc whose sine is a; |a| < 1.
DecimalValue tangentOfArcSine(DecimalValue a) { return a / sqrtl(1 - a * a); }

}  // namespace

// 2r·|sin(x/2)|; in degrees the half angle is (x × π) / 360.
DecimalTrigResult decCircleChord(DecimalValue x, BaseCircle circle) {
    const DecimalValue half = inDegrees(circle) ? (x * kDecimalPi) / kFullTurn : x / 2;
    return valueOf(diameterOf(circle) * fabsl(sinl(half)));
}

// r·cos x, with no reduction of x beforehand.
DecimalTrigResult decCircleCosine(DecimalValue x, BaseCircle circle) {
    return valueOf(radiusOf(circle) * cosl(toRadians(x, circle)));
}

// r·sin x, with no reduction of x beforehand.
DecimalTrigResult decCircleSine(DecimalValue x, BaseCircle circle) {
    return valueOf(radiusOf(circle) * sinl(toRadians(x, circle)));
}

// (r × sin a) / cos a. Guards a cosine that is exactly zero (error 7) and a
// result beyond 10^18 (overflow); 90° itself only overflows, as the extended
// π/2 is not quite a right angle.
DecimalTrigResult decCircleTangent(DecimalValue x, BaseCircle circle) {
    const DecimalValue a = toRadians(x, circle);
    const DecimalValue cosine = cosl(a);
    if (cosine == 0) return errorOf(kErrorTangent);
    const DecimalValue t = (radiusOf(circle) * sinl(a)) / cosine;
    if (!decimalFits(t, false)) return DecimalTrigResult{0, 0, true};
    return valueOf(t);
}

// 2·arctan(a / √(1 − a²)) with a = x / 2r. Guards a outside 0 … 1 (error 8)
// and the end point a = 1, which is the exact straight angle.
DecimalTrigResult decCircleArcChord(DecimalValue x, BaseCircle circle) {
    const DecimalValue a = x / diameterOf(circle);
    if (a < 0 || a > 1) return errorOf(kErrorArcChord);
    if (a == 1) return valueOf(inDegrees(circle) ? kStraightAngle : kDecimalPi);
    return valueOf(fromRadians(2 * atanl(tangentOfArcSine(a)), circle));
}

// arctan(√(1 − a²) / a), plus π for a negative a, with a = x / r. Guards
// |a| > 1 (error 5) and the exact end points −1, 1 and 0.
DecimalTrigResult decCircleArcCosine(DecimalValue x, BaseCircle circle) {
    const DecimalValue a = x / radiusOf(circle);
    if (fabsl(a) > 1) return errorOf(kErrorArcCosine);
    if (a == -1) return valueOf(inDegrees(circle) ? kStraightAngle : kDecimalPi);
    if (a == 1) return valueOf(0);
    if (a == 0) return valueOf(inDegrees(circle) ? kRightAngle : kDecimalHalfPi);
    DecimalValue c = atanl(sqrtl(1 - a * a) / a);
    if (a < 0) c = c + kDecimalPi;
    return valueOf(fromRadians(c, circle));
}

// arctan(a / √(1 − a²)) with a = x / r. Guards |a| > 1 (error 6) and the
// exact end points ±1, the signed right angle.
DecimalTrigResult decCircleArcSine(DecimalValue x, BaseCircle circle) {
    const DecimalValue a = x / radiusOf(circle);
    if (fabsl(a) > 1) return errorOf(kErrorArcSine);
    if (fabsl(a) == 1) {
        const DecimalValue s = a >= 0 ? 1 : -1;
        return valueOf(s * (inDegrees(circle) ? kRightAngle : kDecimalHalfPi));
    }
    return valueOf(fromRadians(atanl(tangentOfArcSine(a)), circle));
}

// arctan(x / r); it cannot fail.
DecimalTrigResult decCircleArcTangent(DecimalValue x, BaseCircle circle) {
    return valueOf(fromRadians(atanl(x / radiusOf(circle)), circle));
}

}  // namespace talmorix
