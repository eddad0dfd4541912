#include "sexagesimal/divide.h"

#include "sexagesimal/add_subtract.h"
#include "sexagesimal/constants.h"
#include "sexagesimal/decimal_value.h"

namespace talmorix {

namespace {

constexpr int kGuardPlace = kLastPlace + 1;

int firstNonzeroPlace(const SexagesimalNumber& x) {
    int p = kFirstPlace;
    while (p < kLastPlace && x.place(p) == 0) ++p;
    return p;
}

// A trial digit from the two leading places of the remainder (raised by one
// unit of the second) and of the divisor; never too small, at most a few too large.
int trialDigit(const SexagesimalNumber& remainder, const SexagesimalNumber& divisor) {
    static const DecimalValue oneSixtieth = 1.0L / 60.0L;
    const DecimalValue numerator =
        DecimalValue(remainder.place(-4)) + DecimalValue(remainder.place(-3)) / 60.0L + oneSixtieth;
    const DecimalValue denominator =
        DecimalValue(divisor.place(-4)) + DecimalValue(divisor.place(-3)) / 60.0L;
    return static_cast<int>(numerator / denominator);
}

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

}  // namespace

void sexShiftUp(SexagesimalNumber& x, int k) {
    if (k == 0) return;
    x.place(kFirstPlace) = k == 1 ? static_cast<int16_t>(60 * x.place(-4) + x.place(-3))
                                  : x.place(kFirstPlace + k);
    for (int i = kFirstPlace + 1; i <= kLastPlace - k; ++i) x.place(i) = x.place(i + k);
    for (int i = kLastPlace + 1 - k; i <= kLastPlace; ++i) x.place(i) = 0;
}

SexagesimalNumber sexDivide(SexagesimalNumber a, SexagesimalNumber b) {
    SexagesimalNumber r = sexZero;
    if (sexIsZero(b)) {
        r.place(kFirstPlace) = kDivisionByZeroMark;
        return r;
    }
    if (sexIsZero(a)) return r;
    const uint8_t quotientSign = a.sign != b.sign ? 1 : 0;

    const int pb = firstNonzeroPlace(b);
    const int pa = firstNonzeroPlace(a);
    SexagesimalNumber divisor = b;
    SexagesimalNumber remainder = a;
    sexShiftUp(divisor, pb - kFirstPlace);
    sexShiftUp(remainder, pa - kFirstPlace);

    int f = pa - pb;  // place of the next quotient digit
    if (f < kFirstPlace - 1 || (f == kFirstPlace - 1 && !sexMagnitudeGreater(divisor, remainder))) {
        r.place(kFirstPlace) = kOverflowMark;
        return r;
    }
    if (f == kFirstPlace - 1) {
        sexShiftUp(remainder, 1);
        f = kFirstPlace;
    }

    int guard = 0;
    do {
        int t = trialDigit(remainder, divisor);
        SexagesimalNumber product = timesDigit(divisor, t);
        while (sexMagnitudeGreater(product, remainder)) {
            --t;
            product = sexSubtractMagnitudes(product, divisor);
        }
        if (f <= kLastPlace)
            r.place(f) = static_cast<int16_t>(t);
        else if (f == kGuardPlace)
            guard = t;
        ++f;
        remainder = sexSubtractMagnitudes(remainder, product);
        sexShiftUp(remainder, 1);
    } while (!sexIsZero(remainder) && f <= kGuardPlace);

    if (guard >= 30) {
        const SexagesimalNumber rounded = sexRoundToPlace(r, kLastPlace);
        if (!sexIsOverflow(rounded)) r = rounded;
    }
    r.sign = sexIsZero(r) ? 0 : quotientSign;
    return r;
}

}  // namespace talmorix
