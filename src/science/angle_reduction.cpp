#include "science/angle_reduction.h"

#include <cmath>
#include <cstdint>

#include "science/decimal_constants.h"
#include "sexagesimal/add_subtract.h"
#include "sexagesimal/constants.h"
#include "sexagesimal/multiply.h"

namespace talmorix {

namespace {

constexpr int kSixtiesPlace = -1;       // the places above weigh multiples of 3600
constexpr int kDegreesInSixties = 6;    // 360 = 6 × 60
constexpr int kContinuationLastPlace = 6;  // sexTwoPiContinuation ends in place 6
constexpr int kUnitsPlaceShift = kLastPlace;  // a whole number of units of place 15

constexpr DecimalValue kDecimal180 = 180;
constexpr DecimalValue kDecimal360 = 360;
constexpr DecimalValue kHalf = 0.5L;
// A finite value leaves at most one turn after the estimate; the bound only
// keeps a value outside the registers from looping forever.
constexpr int kMostTurnsLeft = 4;

// m × q exactly for a whole q ≥ 0, over m's places `last` up to -3; what is
// carried out of place -3 is place -4. 64-bit sums: a digit times q reaches
// about 7·10^9.
SexagesimalNumber timesWhole(const SexagesimalNumber& m, int64_t q, int last) {
    SexagesimalNumber r{};
    int64_t carry = 0;
    for (int p = last; p > kFirstPlace; --p) {
        const int64_t s = m.place(p) * q + carry;
        carry = s / kPlaceBase;
        r.place(p) = static_cast<int16_t>(s - kPlaceBase * carry);
    }
    r.place(kFirstPlace) = static_cast<int16_t>(carry);
    return r;
}

// q × (places 16 to 21 of 2π), rounded to a whole number of units of place
// 15 and put in places 11 to 15, where those units count.
SexagesimalNumber continuationUnits(int64_t q) {
    const SexagesimalNumber z =
        sexRoundToPlace(timesWhole(sexTwoPiContinuation, q, kContinuationLastPlace), 0);
    SexagesimalNumber units{};
    for (int p = kFirstPlace; p <= 0; ++p) units.place(p + kUnitsPlaceShift) = z.place(p);
    return units;
}

// q whole turns, q × 2π with 2π to 21 places, rounded to 15 places.
SexagesimalNumber wholeTurns(int64_t q) {
    return sexAddMagnitudes(timesWhole(sexTwoPi, q, kLastPlace), continuationUnits(q));
}

// The estimate of the turns in |x|: from the whole part and place 1 only, so
// it may be one short, or through rounding one over.
int64_t estimatedTurns(const SexagesimalNumber& x) {
    const DecimalValue turns =
        (static_cast<DecimalValue>(sexIntegerPart(x)) + static_cast<DecimalValue>(x.place(1)) / kPlaceBase) /
        kDecimalTwoPi;
    return static_cast<int64_t>(turns);
}

// |x| − its whole turns, for |x| ≥ sexTwoPi; a turn too many is given back
// before the subtraction and a turn too few taken after it.
SexagesimalNumber magnitudeWithinTurn(const SexagesimalNumber& x) {
    SexagesimalNumber turns = wholeTurns(estimatedTurns(x));
    if (sexMagnitudeGreater(turns, x)) turns = sexSubtractMagnitudes(turns, sexTwoPi);
    SexagesimalNumber y = sexSubtractMagnitudes(x, turns);
    if (sexMagnitudeGreater(y, sexTwoPi)) y = sexSubtractMagnitudes(y, sexTwoPi);
    return y;
}

DecimalValue fractionalPart(DecimalValue v) { return v - std::trunc(v); }

}  // namespace

SexagesimalNumber sexReduce360(SexagesimalNumber x) {
    for (int p = kFirstPlace; p < kSixtiesPlace; ++p) x.place(p) = 0;
    x.place(kSixtiesPlace) = static_cast<int16_t>(x.place(kSixtiesPlace) % kDegreesInSixties);
    if (sexIsZero(x)) {
        x.sign = 0;
        return x;
    }
    return sexIsNegative(x) ? sexAdd(x, sex360) : x;
}

// The rest keeps the sign of x, so a negative x comes out as sexTwoPi minus
// the reduced magnitude.
SexagesimalNumber sexReduceTwoPi(SexagesimalNumber x) {
    if (sexIsZero(x)) return sexZero;
    SexagesimalNumber y = sexMagnitudeGreater(sexTwoPi, x) ? x : magnitudeWithinTurn(x);
    y.sign = x.sign;
    return sexIsNegative(y) ? sexAdd(y, sexTwoPi) : y;
}

SexagesimalNumber sexDegreesToRadians(SexagesimalNumber x) { return sexMultiply(x, sexRadiansPerDegree); }

SexagesimalNumber sexRadiansToDegrees(SexagesimalNumber x) { return sexMultiply(x, sexDegreesPerRadian); }

// q, rounded from |x| / 2π − 1, leaves a rest between half a turn and one and
// a half, never negative; a last turn then comes off with the leading two
// parts of 2π. Zero stays zero: the turn added to it would stay below the
// bound and give 2π.
DecimalValue decReduceTwoPi(DecimalValue x) {
    if (x == 0) return 0;
    const DecimalValue magnitude = std::fabs(x);
    const auto q = static_cast<DecimalValue>(std::llrint(magnitude / kDecimalTwoPiAbove - 1));
    DecimalValue g = magnitude - q * kTwoPiHead - q * kTwoPiMiddle - q * kTwoPiTail;
    for (int turn = 0; g >= kDecimalTwoPiAbove && turn < kMostTurnsLeft; ++turn) g = g - kTwoPiHead - kTwoPiMiddle;
    return x >= 0 ? g : kDecimalTwoPi - g;
}

// The whole part of |x| modulo 360 is formed in floating point and rounded
// back to a whole number before the fraction of x is put back.
DecimalValue decReduce360(DecimalValue x) {
    const bool negative = x < 0;
    x = std::fabs(x);
    const DecimalValue f = fractionalPart(x);
    DecimalValue t = fractionalPart((x - f) / kDecimal360) * kDecimal360;
    if (fractionalPart(t) >= kHalf) t = t + kHalf;
    t = (t - fractionalPart(t)) + f;
    return negative ? kDecimal360 - t : t;
}

DecimalValue decDegreesToRadians(DecimalValue x) { return (x * kDecimalPi) / kDecimal180; }

DecimalValue decRadiansToDegrees(DecimalValue x) { return (x * kDecimal180) / kDecimalPi; }

}  // namespace talmorix
