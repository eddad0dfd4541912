// The true value of a key program, as plain data: what the real arithmetic
// gave, held to far more places than the calculator keeps, and its error
// measures against a value of fifteen places or of 80 bits.
#pragma once

#include <cstdint>

#include "decimal/decimal_value.h"
#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

// Places after the semicolon held: nine beyond the calculator's fifteen, so
// that e of a value of every place still has its fraction.
constexpr int kTruePlaces = 24;

struct TrueValue {
    bool negative = false;
    uint64_t whole = 0;  // the integer part of the magnitude
    uint8_t sixtieths[kTruePlaces] = {};  // places 1 ... 24, cut (not rounded)
    // The value as two extended numbers whose sum it is to about 128 bits,
    // for the Decimal mode's values, which are binary.
    DecimalValue high = 0;
    DecimalValue low = 0;
};

// (value - truth) in units of `places` sexagesimal places, each unit divided
// further into 10^decimals (a decimal fraction on the last place) and, for a
// value of the Chinese notation, counted in ten-thousandths.
double unitsFromTruth(const SexagesimalNumber& value, const TrueValue& truth, int places, int decimals = 0,
                      bool tenThousandths = false);
// (value - truth) in units of decimal place `places`.
double unitsFromTruth(DecimalValue value, const TrueValue& truth, int places);

// The true value rounded after place `places` (0 ... 15), halves up on the
// magnitude; false when it needs more than five integer places.
bool trueAtPlaces(const TrueValue& truth, int places, SexagesimalNumber& out);

}  // namespace talmorix
