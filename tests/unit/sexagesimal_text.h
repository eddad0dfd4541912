// Test helper: numbers written as in the examples, "-59,59;30,0,1".
#pragma once

#include <string>
#include <vector>

#include "decimal/decimal_value.h"
#include "sexagesimal/sexagesimal_number.h"

namespace talmorix::testing {

// Parses integer places separated by ",", an optional ";" and fractional
// places separated by ",". Aborts the test binary on a malformed text.
SexagesimalNumber sex(const std::string& text);
// The same notation back, with every place written and no rounding:
// "-1,30;15,0" style, trailing zero places dropped. Marks show as "OVERFLOW"
// and "DIVZERO".
std::string sexText(const SexagesimalNumber& x);
// A decimal value with every digit it holds and its exact binary form,
// "0.100000000000000000001 (0xc.ccccccccccccccdp-7)".
std::string decimalValueText(DecimalValue v);

}  // namespace talmorix::testing
