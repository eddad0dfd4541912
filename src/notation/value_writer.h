// A value as plain text, every place of it and no padding, in the forms the
// reader of value texts takes back.
#pragma once

#include <string>

#include "notation/letter_numerals.h"
#include "notation/modes.h"
#include "decimal/decimal_value.h"
#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

// Every place of the value, no padding, in the form the entry line reads back
// in `mode` (G, S, Z or C): "-5000;5,0,30", "1,23,20;5,0,30", "13R10S20;5,0,30",
// "5000D13,54F43,20". Trailing zero places are dropped and a zero is never
// negative. A negative value starts with "-" (at the keyboard the sign is the
// C key). An integer of two or more Sexagesimal places keeps its ";" ("1,30;"),
// so that no reading of groups without ";" can take it for 1;30. Places 13 to
// 15 (10 to 15 after the Chinese ten-thousandths) are beyond what the entry
// line takes; readValueText reads them.
std::string writeValueText(const SexagesimalNumber& value, Mode mode);

// Every place of the value in letter numerals, one numeral a place separated
// by blanks ("-λα κε ō ζ"); a value whose integer part is above 359 in the
// digits of the Greek mode.
std::string writeLetterText(const SexagesimalNumber& value, Numerals numerals, AbjadOrder order);

// The shortest decimal text that reads back to the same 80-bit value: fixed
// point with the point always written ("12.", "0.1", "-2.5") from 10^-7 up to
// 10^18, else in scientific form ("1.5e-30"). Zero is "0.".
std::string writeDecimalText(DecimalValue value);

}  // namespace talmorix
