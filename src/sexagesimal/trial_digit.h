// The trial digit of long division: the two leading places of the remainder,
// raised by one unit of the second, over those of the divisor, in extended
// precision and cut toward zero.
#pragma once

#include <cstdint>

#include "sexagesimal/decimal_value.h"
#include "sexagesimal/sixtieths.h"

namespace talmorix {

// A leading place and one sixtieth of the next, in extended precision.
inline DecimalValue sexLeadingPart(int64_t top, int second) {
    return DecimalValue(top) + sixtiethOf(second);
}

// trunc((top + second ÷ 60 + 1/60) ÷ divisorLead), evaluated as written.
inline int sexTrialDigit(int64_t top, int second, DecimalValue divisorLead) {
    const DecimalValue numerator = sexLeadingPart(top, second) + kSixtieths.value[1];
    return static_cast<int>(numerator / divisorLead);
}

// The divisor's two leading places d4, d3 (d4 in 1 ... 60, d3 in 0 ... 59),
// as the floating-point trial and as the integer M = 60·d4 + d3.
struct TrialDivisor {
    DecimalValue lead;
    uint64_t units;
    uint64_t inverse;  // ⌊2^32 ÷ M⌋ + 1: n·inverse ÷ 2^32 is ⌊n ÷ M⌋ for n·M < 2^32
};

inline TrialDivisor sexTrialDivisor(int d4, int d3) {
    const uint64_t units = static_cast<uint64_t>(60 * d4 + d3);
    return {sexLeadingPart(d4, d3), units, (uint64_t{1} << 32) / units + 1};
}

// sexTrialDigit(top, second, d.lead) for top ≥ 0 and second in 0 ... 59. The
// floating-point quotient is (60·top + second + 1) ÷ M within a few parts in
// 2^64; unless that ratio is a whole number it lies at least 1/M from one, so
// the cut gives its integer part, found without the division. A whole ratio
// is left to the floating point, whose rounding decides it.
inline int sexQuickTrialDigit(int64_t top, int second, const TrialDivisor& d) {
    constexpr uint64_t kQuickLimit = uint64_t{1} << 20;  // with M < 2^12, n·M < 2^32
    const uint64_t n = static_cast<uint64_t>(60 * top + second + 1);
    if (n < kQuickLimit) {
        const uint64_t q = n * d.inverse >> 32;
        if (q * d.units != n) return static_cast<int>(q);
    }
    return sexTrialDigit(top, second, d.lead);
}

}  // namespace talmorix
