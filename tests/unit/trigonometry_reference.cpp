/*
 * Does its arithmetic on whole counts of 60^-34 kept as a sign and a magnitude, so sums are exact
 * and rounding enters only at products, quotients and roots. Sine and cosine sum a Taylor series
 * directly; the inverse functions all come down to one arc tangent, whose argument is first made
 * small, with π built from the same kind of series. Each series stops when its running power or
 * term rounds to zero. A zero divisor, a negative radicand or a place that is no digit throws
 * std::logic_error.
 */
#include "trigonometry_reference.h"

#include <stdexcept>
#include <string>

namespace talmorix::testing {

namespace {

[[noreturn]] void referenceFailure(const char* what) {
    throw std::logic_error(std::string("trigonometry reference: ") + what);
}

// n / d rounded to nearest, a half away from zero.
BigNatural divideRounded(const BigNatural& n, const BigNatural& d) {
    if (d.is_zero()) referenceFailure("division by zero");
    BigNatural q, r;
    boost::multiprecision::divide_qr(n, d, q, r);
    // r ≥ d − r is 2r ≥ d without the doubling that could overflow.
    if (r >= d - r) ++q;
    return q;
}

// The exponent must not be negative: the cast would turn it into a huge power.
BigNatural powerOf60(int exponent) {
    return boost::multiprecision::pow(BigNatural(60), static_cast<unsigned>(exponent));
}

const BigNatural& scale() {
    static const BigNatural s = powerOf60(kReferencePlaces);
    return s;
}

// n / 60^34 rounded to nearest.
BigNatural descale(const BigNatural& n) { return (n + scale() / 2) / scale(); }

// Zero never carries a minus sign, whatever the caller asks for.
Real withSign(bool negative, const BigNatural& magnitude) {
    Real r;
    r.magnitude = magnitude;
    r.negative = negative && !magnitude.is_zero();
    return r;
}

// Σ (−1)^n x^(2n + start) / (2n + start)! for start 0 (cosine) or 1 (sine).
Real taylorOfSineKind(const Real& x, uint32_t start) {
    const Real x2 = x * x;
    Real term = start == 0 ? realOfInteger(1) : x;
    Real sum = term;
    // Each pass divides by the next two factors of the factorial: for sine by 2·3, then 4·5; for
    // cosine by 1·2, then 3·4.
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
    // The loop watches the power, not the quotient added, so |t| must be below 1 for it to end.
    for (uint32_t k = 3; !isZero(power); k += 2) {
        power = -(power * t2);
        sum = sum + divideBy(power, k);
    }
    return sum;
}

// arctan(1/n) by the series, with only small divisions.
Real arcTanOfReciprocal(uint32_t n) {
    // n must be at least 2, since for 1 the power never shrinks, and n² must fit 32 bits; 239² is
    // 57121.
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
        units = units * 60 + static_cast<unsigned>(x.place(i));
    }
    // The digits give a whole count of units of the last place, so scaling up to 34 places is
    // exact.
    return withSign(x.sign != 0, units * powerOf60(kReferencePlaces - kLastPlace));
}

Real realOfInteger(int64_t n) {
    const uint64_t m = n < 0 ? static_cast<uint64_t>(-n) : static_cast<uint64_t>(n);
    return withSign(n < 0, BigNatural(m) * scale());
}

Real operator+(const Real& a, const Real& b) {
    if (a.negative == b.negative) return withSign(a.negative, a.magnitude + b.magnitude);
    // The smaller magnitude is taken from the larger, because a negative difference would throw.
    if (a.magnitude >= b.magnitude) return withSign(a.negative, a.magnitude - b.magnitude);
    return withSign(b.negative, b.magnitude - a.magnitude);
}

Real operator-(Real a) { return withSign(!a.negative, a.magnitude); }
Real operator-(const Real& a, const Real& b) { return a + (-b); }

Real operator*(const Real& a, const Real& b) {
    // The raw product carries 60^68, about 402 of the 512 bits, before it is scaled back, so the
    // product's value must stay below roughly 2^110.
    return withSign(a.negative != b.negative, descale(a.magnitude * b.magnitude));
}

Real operator/(const Real& a, const Real& b) {
    return withSign(a.negative != b.negative, divideRounded(a.magnitude * scale(), b.magnitude));
}

Real divideBy(const Real& a, uint32_t n) { return withSign(a.negative, divideRounded(a.magnitude, n)); }

// The root of magnitude · 60^34, truncated.
Real squareRoot(const Real& a) {
    if (a.negative) referenceFailure("root of a negative number");
    // √(m / 60^34) is √(m · 60^34) / 60^34, hence the extra factor under the root.
    return withSign(false, boost::multiprecision::sqrt(a.magnitude * scale()));
}

Real absolute(Real a) {
    a.negative = false;
    return a;
}

bool isZero(const Real& a) { return a.magnitude.is_zero(); }

// Machin: π = 16·arctan(1/5) − 4·arctan(1/239).
Real referencePi() {
    static const Real pi = [] {
        const Real a = arcTanOfReciprocal(5);
        const Real b = arcTanOfReciprocal(239);
        // Repeated addition multiplies by 16 and 4 without rounding; the result is computed once
        // and kept.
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
    if (t.magnitude > one.magnitude) {
        t = one / t;
        complement = true;
    }
    // For x = 1, t goes from 1 to about 0.414 and then 0.199; each pass halves the angle, so the
    // series is added four times below.
    for (int halving = 0; halving < 2; ++halving) t = t / (one + squareRoot(one + t * t));
    const Real series = arcTanSeries(t);
    Real r = series + series + series + series;
    if (complement) r = divideBy(referencePi(), 2) - r;
    return x.negative ? -r : r;
}

Real referenceArcSin(const Real& a) {
    const Real one = realOfInteger(1);
    // At |a| = 1 the root is zero and the division throws; beyond it the root itself throws.
    return referenceArcTan(a / squareRoot(one - a * a));
}

Real referenceArcCos(const Real& a) { return divideBy(referencePi(), 2) - referenceArcSin(a); }

long double unitsOfPlace15(const Real& a) {
    long double v = a.magnitude.convert_to<long double>();
    // Nineteen divisions by 60 lead from place 34 to place 15.
    for (int i = kLastPlace; i < kReferencePlaces; ++i) v /= 60;
    return a.negative ? -v : v;
}

}  // namespace talmorix::testing
