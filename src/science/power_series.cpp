#include "science/power_series.h"

#include <cstdint>

#include "science/integer_operations.h"
#include "sexagesimal/add_subtract.h"
#include "sexagesimal/constants.h"
#include "sexagesimal/divide.h"
#include "sexagesimal/multiply.h"

namespace talmorix {

namespace {

// The entries of the tangent table: four region boundaries, then the two
// reduction factors.
constexpr int kTanPiOver16 = 0;
constexpr int kTanThreePiOver16 = 1;
constexpr int kTanFivePiOver16 = 2;
constexpr int kTanSevenPiOver16 = 3;
constexpr int kOnePlusRootTwo = 4;
constexpr int kRootTwoMinusOne = 5;

// s − term on even rounds, s + term on odd ones, starting with subtraction.
SexagesimalNumber alternate(SexagesimalNumber s, SexagesimalNumber term, bool subtract) {
    return subtract ? sexSubtract(s, term) : sexAdd(s, term);
}

SexagesimalNumber positiveZero(SexagesimalNumber x) {
    if (sexIsZero(x)) x.sign = 0;
    return x;
}

// Sums first − term + term·x2/((k+1)(k+2)) − … from the given first term,
// k the power of `term`; ends once a newly formed term is zero. Shared by
// sine and cosine, whose terms differ only in where they start.
SexagesimalNumber evenStepSeries(SexagesimalNumber first, SexagesimalNumber term, SexagesimalNumber x2, int32_t k) {
    SexagesimalNumber s = first;
    bool subtract = true;
    do {
        k += 2;
        s = alternate(s, term, subtract);
        subtract = !subtract;
        term = sexMultiply(term, x2);
        term = sexDivideByInteger(term, (k - 1) * k);
    } while (!sexIsZero(term));
    return positiveZero(s);
}

// (f·x − 1)/(f + x) formed as f − (f·f + 1)/(f + x): the tangent of the angle
// of x less the angle whose cotangent is f.
SexagesimalNumber tangentOfDifference(SexagesimalNumber x, SexagesimalNumber f) {
    SexagesimalNumber u = sexMultiply(f, f);
    u = sexAddInteger(u, 1);
    const SexagesimalNumber v = sexAdd(f, x);
    u = sexDivide(u, v);
    return sexSubtract(f, u);
}

}  // namespace

// sin x by its series; |x| ≤ π/4 keeps it to about a dozen terms. Guards the
// negative zero of a vanishing sum.
SexagesimalNumber sexSinSeries(SexagesimalNumber x) {
    const SexagesimalNumber x2 = sexMultiply(x, x);
    const SexagesimalNumber term = sexDivideByInteger(sexMultiply(x, x2), 6);
    return evenStepSeries(x, term, x2, 3);
}

// cos x by its series; |x| ≤ π/4 keeps it to about a dozen terms.
SexagesimalNumber sexCosSeries(SexagesimalNumber x) {
    const SexagesimalNumber x2 = sexMultiply(x, x);
    const SexagesimalNumber term = sexDivideByInteger(x2, 2);
    return evenStepSeries(sexOne, term, x2, 2);
}

// arctan t by its series, the odd power carried apart and divided anew by
// each odd k; |t| ≤ tan π/16 ends it in fewer than twenty terms. Guards the
// negative zero of a vanishing sum.
SexagesimalNumber sexArcTanSeries(SexagesimalNumber t) {
    const SexagesimalNumber t2 = sexMultiply(t, t);
    SexagesimalNumber power = sexMultiply(t, t2);
    int32_t k = 3;
    SexagesimalNumber term = sexDivideByInteger(power, k);
    SexagesimalNumber s = t;
    bool subtract = true;
    do {
        s = alternate(s, term, subtract);
        subtract = !subtract;
        k += 2;
        power = sexMultiply(power, t2);
        term = sexDivideByInteger(power, k);
    } while (!sexIsZero(term));
    return positiveZero(s);
}

// arctan x for x ≥ 0: the table folds x onto t = tan(arctan x − base) with
// |t| ≤ tan π/16, base one of 0, π/8, π/4, 3π/8, π/2, tested from the top.
SexagesimalNumber sexArcTan(SexagesimalNumber x) {
    x.sign = 0;
    SexagesimalNumber t = x;
    SexagesimalNumber base = sexZero;
    if (sexMagnitudeGreater(x, TangentTable[kTanSevenPiOver16])) {
        t = sexDivide(sexOne, x);
        t.sign = sexIsZero(t) ? 0 : 1;
        base = sexPiOver2;
    } else if (sexMagnitudeGreater(x, TangentTable[kTanFivePiOver16])) {
        t = tangentOfDifference(x, TangentTable[kRootTwoMinusOne]);
        base = sexThreePiOver8;
    } else if (sexMagnitudeGreater(x, TangentTable[kTanThreePiOver16])) {
        const SexagesimalNumber u = sexDivide(sexTwo, sexAddInteger(x, 1));
        t = sexSubtract(sexOne, u);
        base = sexPiOver4;
    } else if (sexMagnitudeGreater(x, TangentTable[kTanPiOver16])) {
        t = tangentOfDifference(x, TangentTable[kOnePlusRootTwo]);
        base = sexPiOver8;
    }
    return sexAdd(sexArcTanSeries(t), base);
}

}  // namespace talmorix
