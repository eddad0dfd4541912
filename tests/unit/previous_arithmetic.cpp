// Kept where the exact reference allows either last place or rejects the operand (a 60 in a place, the overflow mark).
// The operations exactly as they were before they were made faster; calls to
// the frozen helpers are qualified so that the current ones are never reached.
#include "previous_arithmetic.h"

#include <cmath>
#include <cstdint>

#include "sexagesimal/constants.h"
#include "decimal/decimal_value.h"

namespace talmorix::previous {

// ---- Number helpers ----

bool sexIsZero(const SexagesimalNumber& x) {
    for (int16_t d : x.digits)
        if (d != 0) return false;
    return true;
}

bool sexMagnitudeGreater(const SexagesimalNumber& a, const SexagesimalNumber& b) {
    // The walk stops at the last place even when all places agree, so the final comparison reads a
    // valid place and equal magnitudes give false.
    int i = kFirstPlace;
    while (i < kLastPlace && a.place(i) == b.place(i)) ++i;
    return a.place(i) > b.place(i);
}

SexagesimalNumber sexRoundToPlace(SexagesimalNumber x, int k) {
    // At the last place there is no next digit to look at, so the function adds one
    // unconditionally and the caller must already have decided to round up. At a higher place the
    // next digit decides: 0;59,30 rounded to place 1 becomes 60 there, which carries to 1;0.
    const bool roundUp = k == kLastPlace || x.place(k + 1) >= 30;
    if (roundUp) {
        x.place(k) += 1;
        for (int n = k; n >= kFirstPlace + 1 && x.place(n) >= 60; --n) {
            x.place(n) -= 60;
            x.place(n - 1) += 1;
        }
        if (x.place(kFirstPlace) >= 60) {
            x.place(kFirstPlace) = kOverflowMark;
            return x;
        }
    }
    for (int i = k + 1; i <= kLastPlace; ++i) x.place(i) = 0;
    if (previous::sexIsZero(x)) x.sign = 0;
    return x;
}

// ---- Addition and subtraction of magnitudes, which division uses ----

SexagesimalNumber sexAddMagnitudes(SexagesimalNumber a, SexagesimalNumber b) {
    SexagesimalNumber r{};
    int carry = 0;
    for (int i = kLastPlace; i >= kFirstPlace; --i) {
        const int s = a.place(i) + b.place(i) + carry;
        carry = s >= 60 ? 1 : 0;
        r.place(i) = static_cast<int16_t>(s - 60 * carry);
    }
    // A carry out of the top place has nowhere to go, so the mark replaces the top digit while the
    // lower digits stay as summed.
    if (carry == 1) r.place(kFirstPlace) = kOverflowMark;
    return r;
}

// Needs a to be at least b, because a borrow left after the top place is dropped. Division keeps
// to this by comparing magnitudes before it subtracts a product from the remainder.
SexagesimalNumber sexSubtractMagnitudes(SexagesimalNumber a, SexagesimalNumber b) {
    SexagesimalNumber r{};
    int borrow = 0;
    for (int i = kLastPlace; i >= kFirstPlace; --i) {
        const int d = a.place(i) - b.place(i) - borrow;
        borrow = d < 0 ? 1 : 0;
        r.place(i) = static_cast<int16_t>(d + 60 * borrow);
    }
    return r;
}

// ---- Multiplication ----

namespace {

constexpr int kLowestColumn = 2 * kFirstPlace;

// Sums the digit products whose places add up to n. The bounds on i keep both i and n - i within
// the number's places.
int32_t columnSum(const SexagesimalNumber& a, const SexagesimalNumber& b, int n) {
    const int first = n - kLastPlace > kFirstPlace ? n - kLastPlace : kFirstPlace;
    const int last = n - kFirstPlace < kLastPlace ? n - kFirstPlace : kLastPlace;
    int32_t sum = 0;
    for (int i = first; i <= last; ++i) sum += int32_t{a.place(i)} * b.place(n - i);
    return sum;
}

// Gathers what falls just below the last place: column 16 in full, plus column 17 divided by 60.
// Columns further down are left out.
DecimalValue guardValue(const SexagesimalNumber& a, const SexagesimalNumber& b) {
    DecimalValue g = DecimalValue(a.place(1)) * DecimalValue(b.place(15));
    for (int i = 2; i <= kLastPlace; ++i) {
        const DecimalValue lower = DecimalValue(b.place(17 - i)) / 60.0L;
        const DecimalValue pair = DecimalValue(b.place(16 - i)) + lower;
        g = g + DecimalValue(a.place(i)) * pair;
    }
    return g;
}

}  // namespace

SexagesimalNumber sexMultiply(SexagesimalNumber a, SexagesimalNumber b) {
    SexagesimalNumber r{};
    // Dividing by 60 turns the guard value into units of the last place. In the default rounding
    // mode a tie goes to the even integer, so 30 gives 0 and 90 gives 2.
    int32_t carry = static_cast<int32_t>(std::nearbyint(guardValue(a, b) / 60.0L));
    for (int n = kLastPlace; n >= kFirstPlace; --n) {
        carry += columnSum(a, b, n);
        r.place(n) = static_cast<int16_t>(carry % 60);
        carry /= 60;
    }
    // Columns above the first place have no digit to hold them, so a nonzero sum in one of them
    // means overflow. A sum such as 120 has remainder 0 but still leaves carry 2, so it is caught
    // too.
    for (int n = kFirstPlace - 1; n >= kLowestColumn && carry == 0; --n) {
        carry += columnSum(a, b, n);
        carry = carry % 60 != 0 ? 1 : carry / 60;
    }
    if (carry != 0) {
        r.place(kFirstPlace) = kOverflowMark;
        return r;
    }
    r.sign = a.sign == b.sign ? 0 : 1;
    if (previous::sexIsZero(r)) r.sign = 0;
    return r;
}

// ---- Division ----

namespace {

constexpr int kGuardPlace = kLastPlace + 1;

int firstNonzeroPlace(const SexagesimalNumber& x) {
    int p = kFirstPlace;
    while (p < kLastPlace && x.place(p) == 0) ++p;
    return p;
}

// Estimates from the two leading places, with one unit of the second place added to the remainder
// so that the estimate leans high. The caller only corrects downward, so an estimate that was too
// low would stay wrong.
int trialDigit(const SexagesimalNumber& remainder, const SexagesimalNumber& divisor) {
    static const DecimalValue oneSixtieth = 1.0L / 60.0L;
    const DecimalValue numerator =
        DecimalValue(remainder.place(-4)) + DecimalValue(remainder.place(-3)) / 60.0L + oneSixtieth;
    const DecimalValue denominator =
        DecimalValue(divisor.place(-4)) + DecimalValue(divisor.place(-3)) / 60.0L;
    return static_cast<int>(numerator / denominator);
}

SexagesimalNumber timesDigit(const SexagesimalNumber& divisor, int t) {
    SexagesimalNumber p{};
    int carry = 0;
    for (int j = kLastPlace; j > kFirstPlace; --j) {
        carry += t * divisor.place(j);
        p.place(j) = static_cast<int16_t>(carry % 60);
        carry /= 60;
    }
    // The top place takes its carry unreduced and may pass 59, to match a remainder that
    // sexShiftUp has folded.
    p.place(kFirstPlace) = static_cast<int16_t>(t * divisor.place(kFirstPlace) + carry);
    return p;
}

}  // namespace

void sexShiftUp(SexagesimalNumber& x, int k) {
    if (k == 0) return;
    // A shift by one folds the old top digit into the new one, so a remainder of 1 in the top
    // place becomes 60 and nothing is lost. A longer shift drops the places above, which must
    // therefore be zero.
    x.place(kFirstPlace) = k == 1 ? static_cast<int16_t>(60 * x.place(-4) + x.place(-3))
                                  : x.place(kFirstPlace + k);
    for (int i = kFirstPlace + 1; i <= kLastPlace - k; ++i) x.place(i) = x.place(i + k);
    for (int i = kLastPlace + 1 - k; i <= kLastPlace; ++i) x.place(i) = 0;
}

SexagesimalNumber sexDivide(SexagesimalNumber a, SexagesimalNumber b) {
    SexagesimalNumber r = sexZero;
    // Tested before the dividend, so zero divided by zero also gives the division mark.
    if (previous::sexIsZero(b)) {
        r.place(kFirstPlace) = kDivisionByZeroMark;
        return r;
    }
    if (previous::sexIsZero(a)) return r;
    const uint8_t quotientSign = a.sign != b.sign ? 1 : 0;

    const int pb = firstNonzeroPlace(b);
    const int pa = firstNonzeroPlace(a);
    SexagesimalNumber divisor = b;
    SexagesimalNumber remainder = a;
    previous::sexShiftUp(divisor, pb - kFirstPlace);
    previous::sexShiftUp(remainder, pa - kFirstPlace);

    // With both operands shifted to the top, the first quotient digit belongs at pa - pb. One
    // place above the range is still allowed if the divisor is the larger, since that digit would
    // be 0; the remainder is then shifted once and the digits start at kFirstPlace.
    int f = pa - pb;
    if (f < kFirstPlace - 1 ||
        (f == kFirstPlace - 1 && !previous::sexMagnitudeGreater(divisor, remainder))) {
        r.place(kFirstPlace) = kOverflowMark;
        return r;
    }
    if (f == kFirstPlace - 1) {
        previous::sexShiftUp(remainder, 1);
        f = kFirstPlace;
    }

    int guard = 0;
    // Long division, one digit a pass. For 1 / 1;30 the first digit is 0, the shifted remainder
    // has 60 on top, the trial gives 40, and its product 60 leaves nothing, so the result is 0;40.
    do {
        int t = trialDigit(remainder, divisor);
        SexagesimalNumber product = timesDigit(divisor, t);
        while (previous::sexMagnitudeGreater(product, remainder)) {
            --t;
            product = previous::sexSubtractMagnitudes(product, divisor);
        }
        if (f <= kLastPlace)
            r.place(f) = static_cast<int16_t>(t);
        else if (f == kGuardPlace)
            guard = t;
        ++f;
        remainder = previous::sexSubtractMagnitudes(remainder, product);
        previous::sexShiftUp(remainder, 1);
    } while (!previous::sexIsZero(remainder) && f <= kGuardPlace);

    // A guard digit of 30 or more rounds up. If that would overflow, the unrounded quotient is
    // kept.
    if (guard >= 30) {
        const SexagesimalNumber rounded = previous::sexRoundToPlace(r, kLastPlace);
        if (!sexIsOverflow(rounded)) r = rounded;
    }
    r.sign = previous::sexIsZero(r) ? 0 : quotientSign;
    return r;
}

// ---- Square root ----

namespace {

constexpr int kLowIndex = -26;
constexpr int kHighRadicand = 19;

// Index 0 is the place being worked on and lower indices are more significant. Radicand and
// Working share this numbering, so they can be compared and subtracted index by index.
struct Radicand {
    int digits[kHighRadicand - kLowIndex + 1] = {};
    int& operator[](int i) { return digits[i - kLowIndex]; }
};

struct Working {
    int digits[0 - kLowIndex + 1] = {};
    int& operator[](int i) { return digits[i - kLowIndex]; }
};

void addDigit(Working& d, int s) {
    d[0] += s;
    for (int i = 0; i > kLowIndex && d[i] >= 60; --i) {
        d[i - 1] += d[i] / 60;
        d[i] %= 60;
    }
}

Working timesDigit(Working& d, int s) {
    Working t;
    int carry = 0;
    for (int q = 0; q >= kLowIndex; --q) {
        const int v = d[q] * s + carry;
        t[q] = v % 60;
        carry = v / 60;
    }
    return t;
}

bool greaterThanRemainder(Working& t, Radicand& r) {
    for (int q = kLowIndex; q <= 0; ++q)
        if (t[q] != r[q]) return t[q] > r[q];
    return false;
}

void subtractFromRemainder(Radicand& r, Working& t) {
    int borrow = 0;
    for (int q = 0; q >= kLowIndex; --q) {
        int v = r[q] - t[q] - borrow;
        borrow = v < 0 ? 1 : 0;
        r[q] = v + 60 * borrow;
    }
}

template <typename Array>
int firstNonzeroIndex(Array& a) {
    for (int i = kLowIndex; i <= -1; ++i)
        if (a[i] != 0) return i;
    return 0;
}

// Divides the two leading digits of each number, adding 1 to the remainder's so the estimate leans
// high, then scales by 60 for each place between their leading positions.
DecimalValue estimateDigit(Radicand& r, Working& d) {
    const int a = firstNonzeroIndex(r);
    const int b = firstNonzeroIndex(d);
    DecimalValue fl = DecimalValue(60 * r[a] + r[a + 1] + 1) / DecimalValue(60 * d[b] + d[b + 1]);
    for (int i = a; i < b; ++i) fl *= 60.0L;
    for (int i = b; i < a; ++i) fl /= 60.0L;
    return fl;
}

}  // namespace

SexagesimalNumber sexSquareRoot(SexagesimalNumber x) {
    int p = kFirstPlace;
    while (p < kLastPlace && x.place(p) == 0) ++p;
    // Digits are taken in pairs, so the pair must end on an even place, and half of that place is
    // where the root begins.
    if (p % 2 != 0) ++p;

    Radicand R;
    for (int q = kFirstPlace; q <= kLastPlace; ++q) R[q - p] = x.place(q);
    Working D;
    int k = p / 2;
    SexagesimalNumber r = sexZero;

    int s = static_cast<int>(std::sqrt(DecimalValue(60 * R[-1] + R[0])));
    DecimalValue fl = 0;
    do {
        addDigit(D, s);
        Working T = timesDigit(D, s);
        // For the root of 2 the second estimate is 30.5. With D at 2,30 the product 4500 exceeds
        // the remainder 3600, and s falls to 24, where 144 * 24 = 3456 fits. D[0] must fall with s
        // because it holds the same digit.
        while (greaterThanRemainder(T, R)) {
            --s;
            --D[0];
            T = timesDigit(D, s);
        }
        subtractFromRemainder(R, T);
        r.place(k) = static_cast<int16_t>(s);
        // Adding s a second time leaves twice the root so far in D. D then moves up one place and
        // the remainder two, ready for the next digit.
        addDigit(D, s);
        for (int q = kLowIndex; q <= -1; ++q) D[q] = D[q + 1];
        D[0] = 0;
        for (int q = kLowIndex; q <= kHighRadicand - 2; ++q) R[q] = R[q + 2];
        R[kHighRadicand - 1] = R[kHighRadicand] = 0;
        ++k;
        fl = estimateDigit(R, D);
        s = fl >= 60 ? 59 : static_cast<int>(fl);
    } while (k <= kLastPlace);

    // The last pass leaves in fl the estimate for the digit after the last place. The root begins
    // at place -2 or lower, so rounding it up cannot overflow.
    if (fl >= 30) r = previous::sexRoundToPlace(r, kLastPlace);
    r.sign = 0;
    return r;
}

}  // namespace talmorix::previous
