#include "science/integer_operations.h"

namespace talmorix {

// Adds n to the integer places; the fraction is untouched. Guards the carry
// out of place -4, which becomes the overflow mark.
SexagesimalNumber sexAddInteger(SexagesimalNumber x, int32_t n) {
    int32_t carry = n;
    for (int p = 0; p >= kFirstPlace && carry != 0; --p) {
        const int32_t s = x.place(p) + carry;
        x.place(p) = static_cast<int16_t>(s % kPlaceBase);
        carry = s / kPlaceBase;
    }
    if (carry != 0) x.place(kFirstPlace) = kOverflowMark;
    return x;
}

// The exact product x · n, place by place from the last; 59 · 19998 plus the
// carry fits 32 bits. Guards n = 0 or x = 0 (a positive zero) and the carry
// out of place -4 (overflow mark).
SexagesimalNumber sexMultiplyByInteger(SexagesimalNumber x, int32_t n) {
    if (n == 0 || sexIsZero(x)) return SexagesimalNumber{};
    SexagesimalNumber r{};
    int32_t carry = 0;
    for (int p = kLastPlace; p >= kFirstPlace; --p) {
        const int32_t s = x.place(p) * n + carry;
        r.place(p) = static_cast<int16_t>(s % kPlaceBase);
        carry = s / kPlaceBase;
    }
    if (carry != 0) {
        r.place(kFirstPlace) = kOverflowMark;
        return r;
    }
    r.sign = x.sign;
    return r;
}

// x ÷ n by long division from place -4. Place 15 is the last remainder over n
// rounded half to even; a digit rounded up to 60 carries upward so every
// place stays below 60. Guards the negative zero of a quotient that vanishes.
SexagesimalNumber sexDivideByInteger(SexagesimalNumber x, int32_t n) {
    SexagesimalNumber q{};
    int32_t r = x.place(kFirstPlace);
    for (int p = kFirstPlace; p < kLastPlace; ++p) {
        // The small numbers of the series start with zero digits: no division.
        const int32_t digit = r < n ? 0 : r / n;
        q.place(p) = static_cast<int16_t>(digit);
        r = (r - digit * n) * kPlaceBase + x.place(p + 1);
    }
    int32_t last = r / n;
    const int32_t twiceRest = 2 * (r % n);
    if (twiceRest > n || (twiceRest == n && last % 2 != 0)) ++last;
    q.place(kLastPlace) = static_cast<int16_t>(last);
    for (int p = kLastPlace; p > kFirstPlace && q.place(p) >= kPlaceBase; --p) {
        q.place(p) = static_cast<int16_t>(q.place(p) - kPlaceBase);
        q.place(p - 1) = static_cast<int16_t>(q.place(p - 1) + 1);
    }
    q.sign = sexIsZero(q) ? 0 : x.sign;
    return q;
}

}  // namespace talmorix
