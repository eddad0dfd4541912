// The difference between a table value and a computed one in units of the
// table value's last place, with the computed value cut to those places.
#pragma once

#include <cstdint>

#include "tables/compared_entry.h"
#include "tables/exact_units.h"
#include "tables/table_settings.h"

namespace talmorix {

// A value written with `places` fractional places, the last of them
// followed by `decimals` decimal digits (`23;26,21.448`: 2 and 3). A Chinese
// value's places are those of the fraction of a ten-thousandth after "F", so
// its last digit is 1/10000 of 60^-places (`1D1,9,2F8,9`: 2 places).
struct WrittenPrecision {
    int places = 0;
    int decimals = 0;
    bool tenThousandths = false;
};

struct LastPlaceDifference {
    bool ok = false;  // false when the cut value no longer fits (a carry out of the highest place)
    // The computed value cut to the table's precision, in units of its last
    // digit (sexagesimal only; decimal values carry it in `cutDecimal`).
    WideInteger cutUnits = 0;
    DecimalValue cutDecimal = 0;
    WideInteger tableCount = 0;  // the table value in units of its last digit
    WideInteger d = 0;
    EntryMark mark = EntryMark::none;
};

// Sexagesimal: the computed value rounded (ties away from zero, as R O does)
// or truncated (as T R does) to the table value's precision, and d = table -
// computed in units of that precision's last digit.
LastPlaceDifference sexagesimalDifference(const SexagesimalNumber& table, const SexagesimalNumber& computed,
                                          WrittenPrecision precision, PlaceCut cut);

// Decimal: d in units of the last of `places` decimals, the computed value
// already cut to them (as R O or T R does). Not ok when a value times
// 10^places is beyond what d can count (kMostCountedDecimals).
LastPlaceDifference decimalDifference(DecimalValue table, DecimalValue cutComputed, int places);

// The most decimals at which an 80-bit value is counted exactly: its 64-bit
// significand times 5^27 still fits in 128 bits.
constexpr int kMostCountedDecimals = 27;

// value × 10^places rounded to the nearest integer (a tie to the even one, as
// printf writes it), exactly; false beyond kMostCountedDecimals or 2^127.
bool decimalCount(DecimalValue value, int places, WideInteger& count);

// The count of a value's last digit at a precision: `units` (of place 15)
// times 10^decimals (and 10000 for ten-thousandths) / 60^(15 - places), cut
// as asked, exactly for every value of 128 bits.
WideInteger unitsAtPrecision(WideInteger units, WrittenPrecision precision, PlaceCut cut);

EntryMark markOf(WideInteger d);

}  // namespace talmorix
