// A sexagesimal value as one exact integer count of its last place (60^-15):
// twenty places need 119 bits, so a 128-bit integer holds every value, its
// differences and its multiples by a few powers of ten without loss.
#pragma once

#include <string>

#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

__extension__ typedef __int128 WideInteger;

// 60^n for n in 0 ... 20.
WideInteger powerOfSixty(int n);
// 10^n for n in 0 ... 36.
WideInteger powerOfTen(int n);

// The value in units of place 15; the places need not be in normal form.
WideInteger unitsOf(const SexagesimalNumber& x);
// The normal-form number of `units` (units of place 15); false when its
// magnitude needs more than five integer places.
bool numberOfUnits(WideInteger units, SexagesimalNumber& x);

// n / d rounded to the nearest integer, halves away from zero (d > 0).
WideInteger divideRounded(WideInteger n, WideInteger d);
// n / d with the fraction dropped, toward zero (d > 0).
WideInteger divideTruncated(WideInteger n, WideInteger d);

WideInteger wideAbs(WideInteger n);

// The decimal digits of n, with "-" when it is negative.
std::string wideText(WideInteger n);

}  // namespace talmorix
