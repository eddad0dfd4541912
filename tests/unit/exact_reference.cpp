#include "exact_reference.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace talmorix::testing {

namespace {

__extension__ typedef unsigned __int128 DoubleLimb;

constexpr int kBitsPerLimb = 64;
constexpr int kBits = Wide::kLimbs * kBitsPerLimb;

[[noreturn]] void referenceFailure(const char* what) {
    std::fprintf(stderr, "exact reference: %s\n", what);
    std::abort();
}

bool bit(const Wide& a, int i) { return (a.limb[i / kBitsPerLimb] >> (i % kBitsPerLimb)) & 1U; }

void setBit(Wide& a, int i) { a.limb[i / kBitsPerLimb] |= uint64_t{1} << (i % kBitsPerLimb); }

Wide shiftLeftOne(const Wide& a) {
    if (bit(a, kBits - 1)) referenceFailure("shift overflow");
    Wide r;
    for (int i = Wide::kLimbs - 1; i >= 0; --i) {
        r.limb[i] = a.limb[i] << 1;
        if (i > 0) r.limb[i] |= a.limb[i - 1] >> (kBitsPerLimb - 1);
    }
    return r;
}

int compare(const Wide& a, const Wide& b) {
    for (int i = Wide::kLimbs - 1; i >= 0; --i)
        if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
    return 0;
}

int highestBit(const Wide& a) {
    for (int i = kBits - 1; i >= 0; --i)
        if (bit(a, i)) return i;
    return -1;
}

bool fitsInOneLimb(const Wide& a) {
    for (int i = 1; i < Wide::kLimbs; ++i)
        if (a.limb[i] != 0) return false;
    return true;
}

// Schoolbook division by a one-limb divisor, the common case of the digit
// conversions, much faster than the bit-by-bit loop.
void divideBySmall(const Wide& n, uint64_t d, Wide& quotient, Wide& remainder) {
    DoubleLimb rest = 0;
    for (int i = Wide::kLimbs - 1; i >= 0; --i) {
        rest = (rest << kBitsPerLimb) | n.limb[i];
        quotient.limb[i] = static_cast<uint64_t>(rest / d);
        rest %= d;
    }
    remainder = Wide{};
    remainder.limb[0] = static_cast<uint64_t>(rest);
}

// Shift-and-subtract long division, one bit at a time.
void divideWithRemainder(const Wide& n, const Wide& d, Wide& quotient, Wide& remainder) {
    if (isZero(d)) referenceFailure("division by zero");
    if (fitsInOneLimb(d)) {
        divideBySmall(n, d.limb[0], quotient, remainder);
        return;
    }
    quotient = Wide{};
    remainder = Wide{};
    for (int i = highestBit(n); i >= 0; --i) {
        remainder = shiftLeftOne(remainder);
        if (bit(n, i)) remainder.limb[0] |= 1U;
        if (remainder >= d) {
            remainder = remainder - d;
            setBit(quotient, i);
        }
    }
}

}  // namespace

Wide wide(uint64_t v) {
    Wide w;
    w.limb[0] = v;
    return w;
}

bool operator==(const Wide& a, const Wide& b) { return compare(a, b) == 0; }
bool operator!=(const Wide& a, const Wide& b) { return compare(a, b) != 0; }
bool operator<(const Wide& a, const Wide& b) { return compare(a, b) < 0; }
bool operator<=(const Wide& a, const Wide& b) { return compare(a, b) <= 0; }
bool operator>(const Wide& a, const Wide& b) { return compare(a, b) > 0; }
bool operator>=(const Wide& a, const Wide& b) { return compare(a, b) >= 0; }

Wide operator+(const Wide& a, const Wide& b) {
    Wide r;
    DoubleLimb carry = 0;
    for (int i = 0; i < Wide::kLimbs; ++i) {
        carry += DoubleLimb{a.limb[i]} + b.limb[i];
        r.limb[i] = static_cast<uint64_t>(carry);
        carry >>= kBitsPerLimb;
    }
    if (carry != 0) referenceFailure("addition overflow");
    return r;
}

Wide operator-(const Wide& a, const Wide& b) {
    if (a < b) referenceFailure("negative difference");
    Wide r;
    uint64_t borrow = 0;
    for (int i = 0; i < Wide::kLimbs; ++i) {
        const uint64_t d = a.limb[i] - b.limb[i] - borrow;
        borrow = (a.limb[i] < b.limb[i] || (a.limb[i] == b.limb[i] && borrow)) ? 1 : 0;
        r.limb[i] = d;
    }
    return r;
}

Wide operator*(const Wide& a, const Wide& b) {
    uint64_t full[2 * Wide::kLimbs] = {};
    for (int i = 0; i < Wide::kLimbs; ++i) {
        DoubleLimb carry = 0;
        for (int j = 0; j < Wide::kLimbs; ++j) {
            carry += DoubleLimb{a.limb[i]} * b.limb[j] + full[i + j];
            full[i + j] = static_cast<uint64_t>(carry);
            carry >>= kBitsPerLimb;
        }
        full[i + Wide::kLimbs] = static_cast<uint64_t>(carry);
    }
    for (int i = Wide::kLimbs; i < 2 * Wide::kLimbs; ++i)
        if (full[i] != 0) referenceFailure("multiplication overflow");
    Wide r;
    std::copy(full, full + Wide::kLimbs, r.limb);
    return r;
}

Wide operator/(const Wide& n, const Wide& d) {
    Wide q, r;
    divideWithRemainder(n, d, q, r);
    return q;
}

Wide operator%(const Wide& n, const Wide& d) {
    Wide q, r;
    divideWithRemainder(n, d, q, r);
    return r;
}

bool isZero(const Wide& a) { return a == Wide{}; }

// Binary digit-by-digit root: the root is built one bit at a time from the top.
Wide squareRoot(const Wide& n) {
    Wide root;
    for (int i = (highestBit(n) + 1) / 2; i >= 0; --i) {
        Wide candidate = root;
        setBit(candidate, i);
        if (candidate * candidate <= n) root = candidate;
    }
    return root;
}

Wide pow60(int exponent) {
    Wide r = wide(1);
    for (int i = 0; i < exponent; ++i) r = r * wide(60);
    return r;
}

uint64_t toSmall(const Wide& a) {
    for (int i = 1; i < Wide::kLimbs; ++i)
        if (a.limb[i] != 0) referenceFailure("value too large for 64 bits");
    return a.limb[0];
}

std::string decimalText(const Wide& a) {
    if (isZero(a)) return "0";
    std::string s;
    Wide v = a;
    const Wide ten = wide(10);
    while (!isZero(v)) {
        s.insert(s.begin(), static_cast<char>('0' + toSmall(v % ten)));
        v = v / ten;
    }
    return s;
}

Wide unitsPerOne() { return pow60(kLastPlace); }
Wide unitsLimit() { return pow60(kLastPlace - kFirstPlace + 1); }

Wide magnitudeUnits(const SexagesimalNumber& x) {
    Wide v;
    for (int i = kFirstPlace; i <= kLastPlace; ++i) {
        if (x.place(i) < 0 || x.place(i) > 59) referenceFailure("place is not a digit");
        v = v * wide(60) + wide(static_cast<uint64_t>(x.place(i)));
    }
    return v;
}

SexagesimalNumber fromUnits(const Wide& units, bool negative) {
    if (units >= unitsLimit()) referenceFailure("magnitude out of range");
    SexagesimalNumber x;
    Wide v = units;
    for (int i = kLastPlace; i >= kFirstPlace; --i) {
        x.place(i) = static_cast<int16_t>(toSmall(v % wide(60)));
        v = v / wide(60);
    }
    x.sign = negative && !isZero(units) ? 1 : 0;
    return x;
}

SignedUnits signedUnits(const SexagesimalNumber& x) { return {x.sign != 0, magnitudeUnits(x)}; }

SignedUnits addExact(const SignedUnits& a, const SignedUnits& b) {
    if (a.negative == b.negative) return {a.negative, a.magnitude + b.magnitude};
    if (a.magnitude >= b.magnitude) return {a.negative, a.magnitude - b.magnitude};
    return {b.negative, b.magnitude - a.magnitude};
}

SignedUnits negate(SignedUnits a) {
    a.negative = !a.negative;
    return a;
}

}  // namespace talmorix::testing
