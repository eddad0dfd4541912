#include "sexagesimal/divide.h"

#include <cstdint>

#include "sexagesimal/add_subtract.h"
#include "sexagesimal/constants.h"
#include "decimal/decimal_value.h"
#include "sexagesimal/sixtieths.h"
#include "sexagesimal/units.h"

namespace talmorix {

namespace {

// Fifteen places are kept and a sixteenth, the guard, decides the rounding.
constexpr int kGuardPlace = kLastPlace + 1;
// A quotient of 60^5 or more does not fit five integer places.
constexpr SexagesimalUnits kWholeLimit = sexPowerOf60(-kFirstPlace + 1);

// The quotient's places up to 15, and its guard digit.
struct Quotient {
    SexagesimalNumber r = sexZero;
    int guard = 0;

    void store(int place, int digit) {
        if (place <= kLastPlace)
            r.place(place) = static_cast<int16_t>(digit);
        else if (place == kGuardPlace)
            guard = digit;
    }
};

// ---- On whole numbers, for operands in normal form ----

bool placesAreDigits(const SexagesimalNumber& x) {
    for (int16_t d : x.digits)
        if (d < 0 || d > kLargestDigit) return false;
    return true;
}

// Long division of the two magnitudes as integers; true when the quotient
// overflows.
bool divideInUnits(const SexagesimalNumber& a, const SexagesimalNumber& b, Quotient& q) {
    const SexagesimalUnits divisor = sexToUnits(b);
    SexagesimalUnits rest = sexToUnits(a);
    // Both count units of place 15, so their ratio is the quotient's whole part.
    SexagesimalUnits quotient = rest / divisor;
    if (quotient >= kWholeLimit) return true;
    rest -= quotient * divisor;
    // Each further digit is the remainder (below the divisor) times 60 over
    // the divisor, exactly: places 1 ... 15 and the guard.
    for (int place = 1; place <= kGuardPlace; ++place) {
        rest *= kPlaceBase;
        const SexagesimalUnits digit = rest / divisor;
        rest -= digit * divisor;
        quotient = quotient * kPlaceBase + digit;
    }
    q.guard = static_cast<int>(quotient % kPlaceBase);
    q.r = sexFromUnits(quotient / kPlaceBase, 0);
    return false;
}

// ---- Place by place, for operands outside normal form ----

int firstNonzeroPlace(const SexagesimalNumber& x) {
    int p = kFirstPlace;
    while (p < kLastPlace && x.place(p) == 0) ++p;
    return p;
}

// Moves the places of x up by k ≥ 0. For k = 1 the old top place is folded
// into place -4 (60 × place -4 + place -3): the working form of the loop.
void shiftUp(SexagesimalNumber& x, int k) {
    if (k == 0) return;
    x.place(kFirstPlace) = k == 1 ? static_cast<int16_t>(kPlaceBase * x.place(-4) + x.place(-3))
                                  : x.place(kFirstPlace + k);
    for (int i = kFirstPlace + 1; i <= kLastPlace - k; ++i) x.place(i) = x.place(i + k);
    for (int i = kLastPlace + 1 - k; i <= kLastPlace; ++i) x.place(i) = 0;
}

// A leading place and one sixtieth of the next, in extended precision.
DecimalValue leadingPart(int top, int second) { return DecimalValue(top) + sixtiethOf(second); }

// The trial digit: the remainder's two leading places raised by one unit of
// the second, over the divisor's, cut toward zero. Never below the true
// digit, so the loop only corrects it downward.
int trialDigit(const SexagesimalNumber& remainder, DecimalValue divisorLead) {
    const DecimalValue numerator = leadingPart(remainder.place(-4), remainder.place(-3)) + kSixtieths.value[1];
    return static_cast<int>(numerator / divisorLead);
}

// t × divisor, with place -4 left unreduced to match the working form.
SexagesimalNumber timesDigit(const SexagesimalNumber& divisor, int t) {
    SexagesimalNumber p{};
    int carry = 0;
    for (int j = kLastPlace; j > kFirstPlace; --j) {
        carry += t * divisor.place(j);
        p.place(j) = static_cast<int16_t>(carry % kPlaceBase);
        carry /= kPlaceBase;
    }
    p.place(kFirstPlace) = static_cast<int16_t>(t * divisor.place(kFirstPlace) + carry);
    return p;
}

// The digit loop on the places themselves; true when the quotient overflows.
bool divideByPlaces(const SexagesimalNumber& a, const SexagesimalNumber& b, Quotient& q) {
    // Both leading places moved to place -4; the quotient's first digit
    // then belongs at place pa − pb.
    const int pb = firstNonzeroPlace(b);
    const int pa = firstNonzeroPlace(a);
    SexagesimalNumber divisor = b;
    SexagesimalNumber remainder = a;
    shiftUp(divisor, pb - kFirstPlace);
    shiftUp(remainder, pa - kFirstPlace);

    int f = pa - pb;  // place of the next quotient digit
    // A digit above place -4 is a quotient of 60^5 or more.
    if (f < kFirstPlace - 1 || (f == kFirstPlace - 1 && !sexMagnitudeGreater(divisor, remainder)))
        return true;
    if (f == kFirstPlace - 1) {
        shiftUp(remainder, 1);
        f = kFirstPlace;
    }
    const DecimalValue divisorLead = leadingPart(divisor.place(-4), divisor.place(-3));
    do {
        int t = trialDigit(remainder, divisorLead);
        SexagesimalNumber product = timesDigit(divisor, t);
        while (sexMagnitudeGreater(product, remainder)) {
            --t;
            product = sexSubtractMagnitudes(product, divisor);
        }
        q.store(f++, t);
        remainder = sexSubtractMagnitudes(remainder, product);
        shiftUp(remainder, 1);
    } while (!sexIsZero(remainder) && f <= kGuardPlace);
    return false;
}

SexagesimalNumber quotientOf(const SexagesimalNumber& a, const SexagesimalNumber& b, bool inUnits) {
    SexagesimalNumber r = sexZero;
    if (sexIsZero(b)) {
        r.place(kFirstPlace) = kDivisionByZeroMark;
        return r;
    }
    if (sexIsZero(a)) return r;
    const uint8_t quotientSign = a.sign != b.sign ? 1 : 0;

    Quotient q;
    if (inUnits ? divideInUnits(a, b, q) : divideByPlaces(a, b, q)) {
        r.place(kFirstPlace) = kOverflowMark;
        return r;
    }
    r = q.r;
    // The guard rounds half up, unless that would reach 60^5.
    if (q.guard >= kHalfBase) {
        const SexagesimalNumber rounded = sexRoundToPlace(r, kLastPlace);
        if (!sexIsOverflow(rounded)) r = rounded;
    }
    r.sign = sexIsZero(r) ? 0 : quotientSign;
    return r;
}

}  // namespace

SexagesimalNumber sexDivide(SexagesimalNumber a, SexagesimalNumber b) {
    return quotientOf(a, b, placesAreDigits(a) && placesAreDigits(b));
}

SexagesimalNumber sexDivideByPlaces(SexagesimalNumber a, SexagesimalNumber b) {
    return quotientOf(a, b, false);
}

}  // namespace talmorix
