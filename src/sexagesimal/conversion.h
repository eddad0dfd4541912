// Conversion between decimal and sexagesimal values.
#pragma once

#include "decimal/decimal_value.h"
#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

// v as a sexagesimal number of at most fourteen significant places with the
// float's binary tail tidied away. False (x unspecified) when |v| ≥ 60^5.
bool decimalToSexagesimal(DecimalValue v, SexagesimalNumber& x);

// Removes the float's noise from the tail of a converted value: a run of four
// zero places ending in places 9 ... 15 clears what follows it; otherwise a run
// of four 59s there rounds the value up before the run.
void sexTidyTail(SexagesimalNumber& x);

// The sum of the places in extended precision; never a negative zero.
DecimalValue sexagesimalToDecimal(const SexagesimalNumber& x);

}  // namespace talmorix
