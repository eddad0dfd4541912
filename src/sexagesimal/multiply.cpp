#include "sexagesimal/multiply.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "sexagesimal/decimal_value.h"

namespace talmorix {

namespace {

// Column n holds the products A[i]·B[n−i]; the lowest column any pair reaches
// is -8, the highest kept exactly is 15.
constexpr int kLowestColumn = 2 * kFirstPlace;

// Σ A[i]·B[n−i] over the pairs of column n. At most 20 × 59², so 32 bits hold it.
int32_t columnSum(const SexagesimalNumber& a, const SexagesimalNumber& b, int n) {
    const int first = n - kLastPlace > kFirstPlace ? n - kLastPlace : kFirstPlace;
    const int last = n - kFirstPlace < kLastPlace ? n - kFirstPlace : kLastPlace;
    int32_t sum = 0;
    for (int i = first; i <= last; ++i) sum += int32_t{a.place(i)} * b.place(n - i);
    return sum;
}

// Column 16 plus one sixtieth of column 17, accumulated in the written order.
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
    // nearbyint rounds ties to even in the default rounding mode.
    int32_t carry = static_cast<int32_t>(std::nearbyint(guardValue(a, b) / 60.0L));
    for (int n = kLastPlace; n >= kFirstPlace; --n) {
        carry += columnSum(a, b, n);
        r.place(n) = static_cast<int16_t>(carry % 60);
        carry /= 60;
    }
    for (int n = kFirstPlace - 1; n >= kLowestColumn && carry == 0; --n) {
        carry += columnSum(a, b, n);
        carry = carry % 60 != 0 ? 1 : carry / 60;
    }
    if (carry != 0) {
        r.place(kFirstPlace) = kOverflowMark;
        return r;
    }
    r.sign = a.sign == b.sign ? 0 : 1;
    if (sexIsZero(r)) r.sign = 0;
    return r;
}

}  // namespace talmorix
