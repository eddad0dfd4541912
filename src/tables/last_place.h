// The difference between a table value and a computed one in units of the
// table value's last place, with the computed value cut to those places.
#pragma once

#include <cstdint>

#include "tables/compared_entry.h"
#include "tables/exact_units.h"
#include "tables/table_settings.h"

namespace talmorix {

// A value written with `places` fractional places, the last of them
// followed by `decimals` decimal digits (`23;26,21.448`: 2 and 3).
struct WrittenPrecision {
    int places = 0;
    int decimals = 0;
};

struct LastPlaceDifference {
    bool ok = false;  // false when the cut value no longer fits (a carry out of the highest place)
    // The computed value cut to the table's precision, in units of its last
    // digit (sexagesimal only; decimal values carry it in `cutDecimal`).
    WideInteger cutUnits = 0;
    DecimalValue cutDecimal = 0;
    std::int64_t d = 0;
    EntryMark mark = EntryMark::none;
    int miscopiedPlace = kNoPlace;
};

// Sexagesimal: the computed value rounded (ties away from zero, as R O does)
// or truncated (as T R does) to the table value's precision, and d = table -
// computed in units of that precision's last digit.
LastPlaceDifference sexagesimalDifference(const SexagesimalNumber& table, const SexagesimalNumber& computed,
                                          WrittenPrecision precision, PlaceCut cut);

// Decimal: d in units of the last of `places` decimals, the computed value
// already cut to them (as R O or T R does).
LastPlaceDifference decimalDifference(DecimalValue table, DecimalValue cutComputed, int places);

// The count of a value's last digit at a precision: `units` (of place 15)
// times 10^decimals / 60^(15 - places), cut as asked.
WideInteger unitsAtPrecision(WideInteger units, WrittenPrecision precision, PlaceCut cut);

// The digits of a count at a precision as places -4 ... `places`: the last
// holds its decimals too (place value times 10^decimals plus them).
struct PrecisionDigits {
    bool negative = false;
    WideInteger groups[kPlaceCount] = {};  // index place - kFirstPlace
};
PrecisionDigits digitsAtPrecision(WideInteger count, WrittenPrecision precision);

std::int64_t limitedToInt64(WideInteger n);

EntryMark markOf(std::int64_t d);

}  // namespace talmorix
