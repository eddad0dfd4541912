/*
 * Compares, checks, rounds, cuts and stores base-60 numbers place by place. Rounding and cutting
 * work on a copy of the argument and reset the sign when no nonzero place is left, so they yield
 * no negative zero. Reading bytes takes sign and places as stored; sexIsNormal tells whether they
 * form a normal number.
 */
#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

namespace {

SexagesimalNumber positiveIfZero(SexagesimalNumber x) {
    if (sexIsZero(x)) x.sign = 0;
    return x;
}

}  // namespace

bool sexEqual(const SexagesimalNumber& a, const SexagesimalNumber& b) {
    for (int i = 0; i < kPlaceCount; ++i)
        if (a.digits[i] != b.digits[i]) return false;
    return true;
}

bool sexIsNormal(const SexagesimalNumber& x) {
    for (int16_t d : x.digits)
        if (d < 0 || d > kLargestDigit) return false;
    return x.sign == 0 || (x.sign == 1 && !sexIsZero(x));
}

SexagesimalNumber sexRoundToPlace(SexagesimalNumber x, int k) {
    // k = 15 is tested first, as place 16 would lie past the end of digits.
    const bool roundUp = k == kLastPlace || x.place(k + 1) >= kHalfBase;
    if (roundUp) {
        x.place(k) += 1;
        // Rounding 0;59,30 at k = 1 makes place 1 60, which becomes 0 and carries 1 into place 0.
        for (int n = k; n >= kFirstPlace + 1 && x.place(n) >= kPlaceBase; --n) {
            x.place(n) -= kPlaceBase;
            x.place(n - 1) += 1;
        }
        if (x.place(kFirstPlace) >= kPlaceBase) {
            x.place(kFirstPlace) = kOverflowMark;
            return x;
        }
    }
    for (int i = k + 1; i <= kLastPlace; ++i) x.place(i) = 0;
    if (sexIsZero(x)) x.sign = 0;
    return x;
}

SexagesimalNumber sexTruncateToPlace(SexagesimalNumber x, int k) {
    for (int p = k + 1; p <= kLastPlace; ++p) x.place(p) = 0;
    return positiveIfZero(x);
}

SexagesimalNumber sexFractionAfterPlace(SexagesimalNumber x, int k) {
    for (int p = kFirstPlace; p <= k; ++p) x.place(p) = 0;
    return positiveIfZero(x);
}

void sexWriteBytes(const SexagesimalNumber& x, uint8_t out[kStoredSize]) {
    out[0] = x.sign;
    for (int i = 0; i < kPlaceCount; ++i) {
        // The mark -60 is 0xFFC4 here and is stored as C4, FF.
        const auto bits = static_cast<uint16_t>(x.digits[i]);
        out[1 + 2 * i] = static_cast<uint8_t>(bits & 0xFF);
        out[2 + 2 * i] = static_cast<uint8_t>(bits >> 8);
    }
}

SexagesimalNumber sexReadBytes(const uint8_t in[kStoredSize]) {
    SexagesimalNumber x;
    x.sign = in[0];
    for (int i = 0; i < kPlaceCount; ++i) {
        const auto bits = static_cast<uint16_t>(in[1 + 2 * i] | (in[2 + 2 * i] << 8));
        x.digits[i] = static_cast<int16_t>(bits);
    }
    return x;
}

}  // namespace talmorix
