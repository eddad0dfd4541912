#include "sexagesimal/multiply.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "decimal/decimal_value.h"
#include "sexagesimal/sixtieths.h"

namespace talmorix {

namespace {

// Column n holds the products A[i]·B[n−i]; the lowest column any pair reaches
// is -8, the highest kept exactly is 15.
constexpr int kLowestColumn = 2 * kFirstPlace;

// a's places -4 ... 15 in lanes 0 ... 19 and zeros after: a whole number of
// vector lanes, so the compiler turns each column into a few dot products.
constexpr int kLanes = 24;
// b's places in falling order with zeros on both sides: the pairs of column n
// meet a's lanes in lanes 15 − n ... 38 − n.
constexpr int kReversedLanes = 2 * kLanes - 1;
constexpr int kReversedTop = kLastPlace - kFirstPlace;  // lane 0 holds place 19

struct Operands {
    int16_t a[kLanes];
    int16_t bFalling[kReversedLanes];
};

// Every lane written once, the zeros in small pieces: clearing the whole
// record first costs more than the rest of the loading.
void loadOperands(const SexagesimalNumber& a, const SexagesimalNumber& b, Operands& o) {
    constexpr int kZerosBefore = kReversedTop - kLastPlace;  // lanes of places 19 ... 16
    constexpr int kZerosAfter = kReversedLanes - kZerosBefore - kPlaceCount;
    std::memcpy(o.a, a.digits, sizeof a.digits);
    std::memset(o.a + kPlaceCount, 0, sizeof o.a - sizeof a.digits);
    std::memset(o.bFalling, 0, kZerosBefore * sizeof o.bFalling[0]);
    std::memset(o.bFalling + kZerosBefore + kPlaceCount, 0, kZerosAfter * sizeof o.bFalling[0]);
    for (int i = kFirstPlace; i <= kLastPlace; ++i) o.bFalling[kReversedTop - i] = b.place(i);
}

template <int Lanes>
int32_t dotProduct(const int16_t* x, const int16_t* y) {
    int32_t sum = 0;
    for (int k = 0; k < Lanes; ++k) sum += int32_t{x[k]} * y[k];
    return sum;
}

// Up to column 7, lanes 16 ... 23 meet b's zeros above place -4.
constexpr int kShortLanes = 16;
constexpr int kLastShortColumn = 7;

// Σ A[i]·B[n−i] over the pairs of column n, n in -4 ... 15; lanes beyond a's
// places are zero and add nothing.
int32_t columnSum(const Operands& o, int n) {
    const int16_t* b = o.bFalling + (kLastPlace - n);
    return n <= kLastShortColumn ? dotProduct<kShortLanes>(o.a, b) : dotProduct<kLanes>(o.a, b);
}

// Columns -5 ... -8 pair integer places only: a few pairs, summed directly.
int32_t highColumnSum(const SexagesimalNumber& a, const SexagesimalNumber& b, int n) {
    int32_t sum = 0;
    for (int i = kFirstPlace; i <= n - kFirstPlace; ++i)
        sum += int32_t{a.place(i)} * b.place(n - i);
    return sum;
}

// Column 16 plus one sixtieth of column 17, accumulated in the written order.
// A term with a zero factor adds a zero, which leaves g as it was.
DecimalValue guardValue(const SexagesimalNumber& a, const SexagesimalNumber& b) {
    DecimalValue g = DecimalValue(a.place(1)) * DecimalValue(b.place(15));
    for (int i = 2; i <= kLastPlace; ++i) {
        if (a.place(i) == 0 || (b.place(16 - i) == 0 && b.place(17 - i) == 0)) continue;
        const DecimalValue lower = sixtiethOf(b.place(17 - i));
        const DecimalValue pair = DecimalValue(b.place(16 - i)) + lower;
        g = g + DecimalValue(a.place(i)) * pair;
    }
    return g;
}

}  // namespace

SexagesimalNumber sexMultiply(SexagesimalNumber a, SexagesimalNumber b) {
    Operands o;
    loadOperands(a, b, o);
    // rint rounds exactly as nearbyint (ties to even in the default mode) but
    // skips saving the floating-point environment; only the inexact flag differs.
    int32_t carry = static_cast<int32_t>(std::rint(guardValue(a, b) / kPlaceBase));

    SexagesimalNumber r{};
    bool nonzero = false;
    for (int n = kLastPlace; n >= kFirstPlace; --n) {
        carry += columnSum(o, n);
        r.place(n) = static_cast<int16_t>(carry % kPlaceBase);
        nonzero = nonzero || r.place(n) != 0;
        carry /= kPlaceBase;
    }
    for (int n = kFirstPlace - 1; n >= kLowestColumn && carry == 0; --n) {
        carry += highColumnSum(a, b, n);
        carry = carry % kPlaceBase != 0 ? 1 : carry / kPlaceBase;
    }
    if (carry != 0) {
        r.place(kFirstPlace) = kOverflowMark;
        return r;
    }
    r.sign = nonzero && a.sign != b.sign ? 1 : 0;
    return r;
}

}  // namespace talmorix
