#include "sexagesimal/divide.h"

#include <cstdint>
#include <cstring>

#include "sexagesimal/add_subtract.h"
#include "sexagesimal/constants.h"
#include "sexagesimal/decimal_value.h"
#include "sexagesimal/trial_digit.h"
#include "sexagesimal/units.h"

namespace talmorix {

namespace {

constexpr int kGuardPlace = kLastPlace + 1;

int firstNonzeroPlace(const SexagesimalNumber& x) {
    int p = kFirstPlace;
    while (p < kLastPlace && x.place(p) == 0) ++p;
    return p;
}

// Where each quotient digit goes: places up to 15, the guard on place 16.
struct Quotient {
    SexagesimalNumber& r;
    int guard = 0;

    void store(int f, int t) {
        if (f <= kLastPlace)
            r.place(f) = static_cast<int16_t>(t);
        else if (f == kGuardPlace)
            guard = t;
    }
};

constexpr SexagesimalUnits kWholeLimitUnits = sexPowerOf60(-kFirstPlace + 1);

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
    if (quotient >= kWholeLimitUnits) return true;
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

// t × divisor, with place -4 left unreduced to match the working form.
SexagesimalNumber timesDigit(const SexagesimalNumber& divisor, int t) {
    SexagesimalNumber p{};
    int carry = 0;
    for (int j = kLastPlace; j > kFirstPlace; --j) {
        carry += t * divisor.place(j);
        p.place(j) = static_cast<int16_t>(carry % 60);
        carry /= 60;
    }
    p.place(kFirstPlace) = static_cast<int16_t>(t * divisor.place(kFirstPlace) + carry);
    return p;
}

// The digit loop on the places themselves; true when the quotient overflows.
bool divideByPlaces(const SexagesimalNumber& a, const SexagesimalNumber& b, Quotient& q) {
    const int pb = firstNonzeroPlace(b);
    const int pa = firstNonzeroPlace(a);
    SexagesimalNumber divisor = b;
    SexagesimalNumber remainder = a;
    sexShiftUp(divisor, pb - kFirstPlace);
    sexShiftUp(remainder, pa - kFirstPlace);

    int f = pa - pb;  // place of the next quotient digit
    if (f < kFirstPlace - 1 || (f == kFirstPlace - 1 && !sexMagnitudeGreater(divisor, remainder)))
        return true;
    if (f == kFirstPlace - 1) {
        sexShiftUp(remainder, 1);
        f = kFirstPlace;
    }
    const DecimalValue divisorLead = sexLeadingPart(divisor.place(-4), divisor.place(-3));
    do {
        int t = sexTrialDigit(remainder.place(-4), remainder.place(-3), divisorLead);
        SexagesimalNumber product = timesDigit(divisor, t);
        while (sexMagnitudeGreater(product, remainder)) {
            --t;
            product = sexSubtractMagnitudes(product, divisor);
        }
        q.store(f++, t);
        remainder = sexSubtractMagnitudes(remainder, product);
        sexShiftUp(remainder, 1);
    } while (!sexIsZero(remainder) && f <= kGuardPlace);
    return false;
}

// ---- In limbs of seven places, for operands in normal form ----
//
// With every place but the top one in 0 ... 59 the working numbers are plain
// integers, so the digit loop can run on their values: the same trial digit,
// the same correction and the same remainders, seven places to a word.

constexpr int kLimbCount = 3;
constexpr int kLimbPlaces = 7;
constexpr uint64_t kLimbBase = 60ULL * 60 * 60 * 60 * 60 * 60 * 60;
constexpr uint64_t kBelowTopPlace = kLimbBase / 60;  // weight of a limb's first place
constexpr uint64_t kBelowSecondPlace = kBelowTopPlace / 60;
// Above any trial digit: the remainder's top place stays below 60 × 61 and
// the divisor's is at least 1. Added in limb units, it keeps every limb's
// difference from going below zero.
constexpr uint64_t kBorrowBias = 1 << 16;

// Limb 0 holds places -4 ... 2 with place -4 unreduced, as in the working
// form; limbs 1 and 2 hold places 3 ... 9 and 10 ... 16, place 16 being 0.
struct Limbs {
    uint64_t limb[kLimbCount];
};

uint64_t sevenPlaces(const int16_t* p) {
    uint64_t v = 0;
    for (int j = 0; j < kLimbPlaces; ++j) v = v * 60 + static_cast<uint16_t>(p[j]);
    return v;
}

// x with its places moved up by `shift`, 0 ≤ shift < 20; false when a place
// is outside 0 ... 59, place -4 being allowed the overflow mark as well.
bool toLimbs(const SexagesimalNumber& x, int shift, Limbs& l) {
    int16_t places[kLimbCount * kLimbPlaces + kPlaceCount];  // the places, then zeros
    std::memcpy(places, x.digits, sizeof x.digits);
    std::memset(places + kPlaceCount, 0, sizeof places - sizeof x.digits);
    uint16_t most = 0;
    for (int i = 1; i < kPlaceCount; ++i) {
        const uint16_t d = static_cast<uint16_t>(x.digits[i]);
        if (d > most) most = d;
    }
    for (int m = 0; m < kLimbCount; ++m) l.limb[m] = sevenPlaces(places + shift + kLimbPlaces * m);
    return most <= 59 && static_cast<uint16_t>(x.digits[0]) <= kOverflowMark;
}

uint64_t topPlace(const Limbs& x) { return x.limb[0] / kBelowTopPlace; }
int secondPlace(const Limbs& x) { return static_cast<int>(x.limb[0] / kBelowSecondPlace % 60); }

bool greater(const Limbs& x, const Limbs& y) {
    for (int m = 0; m < kLimbCount; ++m)
        if (x.limb[m] != y.limb[m]) return x.limb[m] > y.limb[m];
    return false;
}

bool isZero(const Limbs& x) { return (x.limb[0] | x.limb[1] | x.limb[2]) == 0; }

// r − t·d into r when it is not negative; false (r unchanged) when t·d > r.
bool subtractMultiple(Limbs& r, const Limbs& d, int t) {
    const uint64_t times = static_cast<uint64_t>(t);
    Limbs out;
    uint64_t borrow = 0;
    for (int m = kLimbCount - 1; m > 0; --m) {
        const uint64_t v = r.limb[m] + kBorrowBias * kLimbBase - times * d.limb[m] - borrow;
        const uint64_t q = v / kLimbBase;
        out.limb[m] = v - q * kLimbBase;
        borrow = kBorrowBias - q;
    }
    const uint64_t taken = times * d.limb[0] + borrow;
    if (taken > r.limb[0]) return false;
    out.limb[0] = r.limb[0] - taken;
    r = out;
    return true;
}

// x × 60: every place moves up by one, place -4 folding in place -3.
void timesSixty(Limbs& x) {
    x.limb[0] = x.limb[0] * 60 + x.limb[1] / kBelowTopPlace;
    for (int m = 1; m + 1 < kLimbCount; ++m)
        x.limb[m] = x.limb[m] % kBelowTopPlace * 60 + x.limb[m + 1] / kBelowTopPlace;
    x.limb[kLimbCount - 1] = x.limb[kLimbCount - 1] % kBelowTopPlace * 60;
}

// The digit loop on limbs; true when the quotient overflows. The operands
// must fit the limbs.
bool divideByLimbs(const Limbs& dividend, int pa, const Limbs& divisor, int pb, Quotient& q) {
    Limbs remainder = dividend;
    int f = pa - pb;  // place of the next quotient digit
    if (f < kFirstPlace - 1 || (f == kFirstPlace - 1 && !greater(divisor, remainder))) return true;
    if (f == kFirstPlace - 1) {
        timesSixty(remainder);
        f = kFirstPlace;
    }
    const TrialDivisor trial =
        sexTrialDivisor(static_cast<int>(topPlace(divisor)), secondPlace(divisor));
    do {
        int t = sexQuickTrialDigit(static_cast<int64_t>(topPlace(remainder)),
                                   secondPlace(remainder), trial);
        while (!subtractMultiple(remainder, divisor, t)) --t;
        q.store(f++, t);
        timesSixty(remainder);
    } while (!isZero(remainder) && f <= kGuardPlace);
    return false;
}

// Limbs when both operands fit them, the places otherwise.
bool divideMagnitudes(const SexagesimalNumber& a, const SexagesimalNumber& b, Quotient& q) {
    const int pa = firstNonzeroPlace(a);
    const int pb = firstNonzeroPlace(b);
    Limbs dividend;
    Limbs divisor;
    const bool fitA = toLimbs(a, pa - kFirstPlace, dividend);
    const bool fitB = toLimbs(b, pb - kFirstPlace, divisor);
    if (fitA && fitB) return divideByLimbs(dividend, pa, divisor, pb, q);
    return divideByPlaces(a, b, q);
}

}  // namespace

void sexShiftUp(SexagesimalNumber& x, int k) {
    if (k == 0) return;
    x.place(kFirstPlace) = k == 1 ? static_cast<int16_t>(60 * x.place(-4) + x.place(-3))
                                  : x.place(kFirstPlace + k);
    for (int i = kFirstPlace + 1; i <= kLastPlace - k; ++i) x.place(i) = x.place(i + k);
    for (int i = kLastPlace + 1 - k; i <= kLastPlace; ++i) x.place(i) = 0;
}

// 0: limbs or places, 1: units or places, 2: places alone.
SexagesimalNumber divideWith(SexagesimalNumber a, SexagesimalNumber b, int path) {
    SexagesimalNumber r = sexZero;
    if (sexIsZero(b)) {
        r.place(kFirstPlace) = kDivisionByZeroMark;
        return r;
    }
    if (sexIsZero(a)) return r;
    const uint8_t quotientSign = a.sign != b.sign ? 1 : 0;

    Quotient q{r};
    const bool digits = placesAreDigits(a) && placesAreDigits(b);
    const bool overflow = path == 0   ? divideMagnitudes(a, b, q)
                          : path == 1 && digits ? divideInUnits(a, b, q)
                                                : divideByPlaces(a, b, q);
    if (overflow) {
        r.place(kFirstPlace) = kOverflowMark;
        return r;
    }
    if (q.guard >= 30) {
        const SexagesimalNumber rounded = sexRoundToPlace(r, kLastPlace);
        if (!sexIsOverflow(rounded)) r = rounded;
    }
    r.sign = sexIsZero(r) ? 0 : quotientSign;
    return r;
}

SexagesimalNumber sexDivide(SexagesimalNumber a, SexagesimalNumber b) { return divideWith(a, b, 0); }
SexagesimalNumber sexDivideInUnitsOrPlaces(SexagesimalNumber a, SexagesimalNumber b) { return divideWith(a, b, 1); }
SexagesimalNumber sexDivideByPlaces(SexagesimalNumber a, SexagesimalNumber b) { return divideWith(a, b, 2); }

}  // namespace talmorix
