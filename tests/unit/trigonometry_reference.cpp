#include "trigonometry_reference.h"

#include <cstdio>
#include <cstdlib>

namespace talmorix::testing {

namespace {

constexpr int kBitsPerLimb = 32;
constexpr int kBits = BigNatural::kLimbs * kBitsPerLimb;
constexpr uint32_t kSixtyToTheFifth = 777600000;

[[noreturn]] void referenceFailure(const char* what) {
    std::fprintf(stderr, "trigonometry reference: %s\n", what);
    std::abort();
}

BigNatural natural(uint64_t v) {
    BigNatural r;
    r.limb[0] = static_cast<uint32_t>(v);
    r.limb[1] = static_cast<uint32_t>(v >> kBitsPerLimb);
    return r;
}

bool isZeroNatural(const BigNatural& a) {
    for (uint32_t l : a.limb)
        if (l != 0) return false;
    return true;
}

int compare(const BigNatural& a, const BigNatural& b) {
    for (int i = BigNatural::kLimbs - 1; i >= 0; --i)
        if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
    return 0;
}

BigNatural add(const BigNatural& a, const BigNatural& b) {
    BigNatural r;
    uint64_t carry = 0;
    for (int i = 0; i < BigNatural::kLimbs; ++i) {
        carry += uint64_t{a.limb[i]} + b.limb[i];
        r.limb[i] = static_cast<uint32_t>(carry);
        carry >>= kBitsPerLimb;
    }
    if (carry != 0) referenceFailure("addition overflow");
    return r;
}

BigNatural subtract(const BigNatural& a, const BigNatural& b) {
    if (compare(a, b) < 0) referenceFailure("negative difference");
    BigNatural r;
    int64_t borrow = 0;
    for (int i = 0; i < BigNatural::kLimbs; ++i) {
        int64_t d = int64_t{a.limb[i]} - b.limb[i] - borrow;
        borrow = d < 0 ? 1 : 0;
        if (d < 0) d += int64_t{1} << kBitsPerLimb;
        r.limb[i] = static_cast<uint32_t>(d);
    }
    return r;
}

BigNatural multiplySmall(const BigNatural& a, uint32_t n) {
    BigNatural r;
    uint64_t carry = 0;
    for (int i = 0; i < BigNatural::kLimbs; ++i) {
        carry += uint64_t{a.limb[i]} * n;
        r.limb[i] = static_cast<uint32_t>(carry);
        carry >>= kBitsPerLimb;
    }
    if (carry != 0) referenceFailure("multiplication overflow");
    return r;
}

BigNatural divideSmall(const BigNatural& a, uint32_t n, uint32_t& remainder) {
    BigNatural q;
    uint64_t rest = 0;
    for (int i = BigNatural::kLimbs - 1; i >= 0; --i) {
        rest = (rest << kBitsPerLimb) | a.limb[i];
        q.limb[i] = static_cast<uint32_t>(rest / n);
        rest %= n;
    }
    remainder = static_cast<uint32_t>(rest);
    return q;
}

BigNatural multiply(const BigNatural& a, const BigNatural& b) {
    uint64_t full[2 * BigNatural::kLimbs] = {};
    for (int i = 0; i < BigNatural::kLimbs; ++i) {
        uint64_t carry = 0;
        for (int j = 0; j < BigNatural::kLimbs; ++j) {
            carry += uint64_t{a.limb[i]} * b.limb[j] + full[i + j];
            full[i + j] = static_cast<uint32_t>(carry);
            carry >>= kBitsPerLimb;
        }
        full[i + BigNatural::kLimbs] = carry;
    }
    BigNatural r;
    for (int i = 0; i < 2 * BigNatural::kLimbs; ++i) {
        if (i >= BigNatural::kLimbs && full[i] != 0) referenceFailure("product overflow");
        if (i < BigNatural::kLimbs) r.limb[i] = static_cast<uint32_t>(full[i]);
    }
    return r;
}

bool bit(const BigNatural& a, int i) { return (a.limb[i / kBitsPerLimb] >> (i % kBitsPerLimb)) & 1U; }
void setBit(BigNatural& a, int i) { a.limb[i / kBitsPerLimb] |= uint32_t{1} << (i % kBitsPerLimb); }

int highestBit(const BigNatural& a) {
    for (int i = kBits - 1; i >= 0; --i)
        if (bit(a, i)) return i;
    return -1;
}

BigNatural shiftLeftOne(const BigNatural& a) {
    if (bit(a, kBits - 1)) referenceFailure("shift overflow");
    BigNatural r;
    for (int i = BigNatural::kLimbs - 1; i >= 0; --i) {
        r.limb[i] = a.limb[i] << 1;
        if (i > 0) r.limb[i] |= a.limb[i - 1] >> (kBitsPerLimb - 1);
    }
    return r;
}

BigNatural shiftRightOne(const BigNatural& a) {
    BigNatural r;
    for (int i = 0; i < BigNatural::kLimbs; ++i) {
        r.limb[i] = a.limb[i] >> 1;
        if (i + 1 < BigNatural::kLimbs) r.limb[i] |= a.limb[i + 1] << (kBitsPerLimb - 1);
    }
    return r;
}

// Shift-and-subtract division, one bit at a time, rounded to nearest.
BigNatural divideRounded(const BigNatural& n, const BigNatural& d) {
    if (isZeroNatural(d)) referenceFailure("division by zero");
    BigNatural q, r;
    for (int i = highestBit(n); i >= 0; --i) {
        r = shiftLeftOne(r);
        if (bit(n, i)) r.limb[0] |= 1U;
        if (compare(r, d) >= 0) {
            r = subtract(r, d);
            setBit(q, i);
        }
    }
    if (compare(shiftLeftOne(r), d) >= 0) q = add(q, natural(1));
    return q;
}

BigNatural powerOf60(int exponent) {
    BigNatural r = natural(1);
    for (int i = 0; i < exponent; ++i) r = multiplySmall(r, 60);
    return r;
}

const BigNatural& scale() {
    static const BigNatural s = powerOf60(kReferencePlaces);
    return s;
}

// n / 60^34 rounded to nearest, by divisions by 60^5 and a last 60^4.
BigNatural descale(const BigNatural& n) {
    uint32_t rest = 0;
    BigNatural v = add(n, divideSmall(scale(), 2, rest));
    int places = kReferencePlaces;
    for (; places >= 5; places -= 5) v = divideSmall(v, kSixtyToTheFifth, rest);
    for (; places > 0; --places) v = divideSmall(v, 60, rest);
    return v;
}

Real withSign(bool negative, const BigNatural& magnitude) {
    Real r;
    r.magnitude = magnitude;
    r.negative = negative && !isZeroNatural(magnitude);
    return r;
}

// Σ (−1)^n x^(2n + start) / (2n + start)! for start 0 (cosine) or 1 (sine).
Real taylorOfSineKind(const Real& x, uint32_t start) {
    const Real x2 = x * x;
    Real term = start == 0 ? realOfInteger(1) : x;
    Real sum = term;
    for (uint32_t k = start + 1; !isZero(term); k += 2) {
        term = -divideBy(divideBy(term * x2, k), k + 1);
        sum = sum + term;
    }
    return sum;
}

// arctan t = t − t³/3 + t⁵/5 − … for a small |t|.
Real arcTanSeries(const Real& t) {
    const Real t2 = t * t;
    Real power = t;
    Real sum = t;
    for (uint32_t k = 3; !isZero(power); k += 2) {
        power = -(power * t2);
        sum = sum + divideBy(power, k);
    }
    return sum;
}

// arctan(1/n) by the series, with only small divisions.
Real arcTanOfReciprocal(uint32_t n) {
    Real power = divideBy(realOfInteger(1), n);
    Real sum = power;
    const uint32_t n2 = n * n;
    for (uint32_t k = 3; !isZero(power); k += 2) {
        power = -divideBy(power, n2);
        sum = sum + divideBy(power, k);
    }
    return sum;
}

}  // namespace

Real realOf(const SexagesimalNumber& x) {
    BigNatural units;
    for (int i = kFirstPlace; i <= kLastPlace; ++i) {
        if (x.place(i) < 0 || x.place(i) > 59) referenceFailure("place is not a digit");
        units = add(multiplySmall(units, 60), natural(static_cast<uint64_t>(x.place(i))));
    }
    return withSign(x.sign != 0, multiply(units, powerOf60(kReferencePlaces - kLastPlace)));
}

Real realOfInteger(int64_t n) {
    const uint64_t m = n < 0 ? static_cast<uint64_t>(-n) : static_cast<uint64_t>(n);
    return withSign(n < 0, multiply(natural(m), scale()));
}

Real operator+(const Real& a, const Real& b) {
    if (a.negative == b.negative) return withSign(a.negative, add(a.magnitude, b.magnitude));
    if (compare(a.magnitude, b.magnitude) >= 0) return withSign(a.negative, subtract(a.magnitude, b.magnitude));
    return withSign(b.negative, subtract(b.magnitude, a.magnitude));
}

Real operator-(Real a) { return withSign(!a.negative, a.magnitude); }
Real operator-(const Real& a, const Real& b) { return a + (-b); }

Real operator*(const Real& a, const Real& b) {
    return withSign(a.negative != b.negative, descale(multiply(a.magnitude, b.magnitude)));
}

Real operator/(const Real& a, const Real& b) {
    return withSign(a.negative != b.negative, divideRounded(multiply(a.magnitude, scale()), b.magnitude));
}

Real divideBy(const Real& a, uint32_t n) {
    uint32_t rest = 0;
    BigNatural q = divideSmall(a.magnitude, n, rest);
    if (uint64_t{rest} * 2 >= n) q = add(q, natural(1));
    return withSign(a.negative, q);
}

// Binary digit-by-digit root of magnitude · 60^34, truncated: the root
// gains one bit per step, with shifts and subtractions only.
Real squareRoot(const Real& a) {
    if (a.negative) referenceFailure("root of a negative number");
    BigNatural n = multiply(a.magnitude, scale());
    BigNatural root;
    BigNatural place;
    const int top = highestBit(n);
    if (top < 0) return Real{};
    setBit(place, top - top % 2);
    while (!isZeroNatural(place)) {
        const BigNatural trial = add(root, place);
        root = shiftRightOne(root);
        if (compare(n, trial) >= 0) {
            n = subtract(n, trial);
            root = add(root, place);
        }
        place = shiftRightOne(shiftRightOne(place));
    }
    return withSign(false, root);
}

Real absolute(Real a) {
    a.negative = false;
    return a;
}

bool isZero(const Real& a) { return isZeroNatural(a.magnitude); }

// Machin: π = 16·arctan(1/5) − 4·arctan(1/239).
Real referencePi() {
    static const Real pi = [] {
        const Real a = arcTanOfReciprocal(5);
        const Real b = arcTanOfReciprocal(239);
        return a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a - (b + b + b + b);
    }();
    return pi;
}

Real referenceSin(const Real& x) { return taylorOfSineKind(x, 1); }
Real referenceCos(const Real& x) { return taylorOfSineKind(x, 0); }

// arctan x = π/2 − arctan(1/x) above 1, then two halvings
// arctan t = 2·arctan(t / (1 + √(1 + t²))) bring the series argument below
// tan(π/16).
Real referenceArcTan(const Real& x) {
    const Real one = realOfInteger(1);
    Real t = absolute(x);
    bool complement = false;
    if (compare(t.magnitude, one.magnitude) > 0) {
        t = one / t;
        complement = true;
    }
    for (int halving = 0; halving < 2; ++halving) t = t / (one + squareRoot(one + t * t));
    const Real series = arcTanSeries(t);
    Real r = series + series + series + series;
    if (complement) r = divideBy(referencePi(), 2) - r;
    return x.negative ? -r : r;
}

Real referenceArcSin(const Real& a) {
    const Real one = realOfInteger(1);
    return referenceArcTan(a / squareRoot(one - a * a));
}

Real referenceArcCos(const Real& a) { return divideBy(referencePi(), 2) - referenceArcSin(a); }

long double unitsOfPlace15(const Real& a) {
    long double v = 0;
    for (int i = BigNatural::kLimbs - 1; i >= 0; --i) v = v * 4294967296.0L + a.magnitude.limb[i];
    for (int i = kLastPlace; i < kReferencePlaces; ++i) v /= 60;
    return a.negative ? -v : v;
}

}  // namespace talmorix::testing
