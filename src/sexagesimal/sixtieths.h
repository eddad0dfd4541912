// d ÷ 60 in extended precision for every digit d, looked up instead of divided.
#pragma once

#include "decimal/decimal_value.h"
#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

struct SixtiethsTable {
    DecimalValue value[kPlaceBase] = {};
};

// The compiler divides in the extended format with the rounding of the
// machine's own division, so every entry has the bits of d / 60.0L.
constexpr SixtiethsTable makeSixtieths() {
    SixtiethsTable t{};
    for (int d = 0; d < kPlaceBase; ++d) t.value[d] = DecimalValue(d) / kPlaceBase;
    return t;
}

inline constexpr SixtiethsTable kSixtieths = makeSixtieths();

// DecimalValue(d) / 60.0L, bit for bit, for any d; digits come from the table.
inline DecimalValue sixtiethOf(int d) {
    if (d >= 0 && d < kPlaceBase) return kSixtieths.value[d];
    return DecimalValue(d) / kPlaceBase;
}

}  // namespace talmorix
