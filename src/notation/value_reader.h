// The reader of one number in any notation: the entry line's forms, the
// calculator's own padded texts and the forms editions of ancient tables
// print. Texts are UTF-8 (the editions' ° ′ ″ are not in the PC code page;
// every other character of a number is ASCII, the same in both).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "notation/letter_numerals.h"
#include "notation/modes.h"
#include "decimal/decimal_value.h"
#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

struct ValueReading {
    bool ok = false;
    bool isDecimal = false;
    DecimalValue decimal = 0;
    SexagesimalNumber sexagesimal{};  // normal form, rounded to 15 places where the text holds more
    // Fractional places written: sexagesimal places (for Chinese, the places
    // of the fraction of a ten-thousandth after "F"), or decimals of a decimal
    // number.
    int places = 0;
    int lastPlaceDecimals = 0;  // digits of a decimal fraction on the last group (`23;26,21.448` -> 3), else 0
    // A decimal number exactly as written: its digits without the point and
    // the zeros at either end (none for zero), and the power of ten of the
    // last one ("12.50" is "125" and -1, "1.5e-30" is "15" and -31, "300" is
    // "3" and 2). The sign is the decimal value's.
    std::string decimalDigits;
    int decimalExponent = 0;
    // The mode a sexagesimal text's notation brings (G, S, Z or C), as the
    // entry line switches to it from Decimal mode; none for a plain integer,
    // which keeps the current mode.
    std::optional<Mode> notation;
    std::string why;  // when !ok: one short line saying exactly why the text is refused
};

// integerGroups for a text read as if typed: groups separated by "," alone,
// without ";", are all integer places ("1,30" is 90), ":" separates places
// after one integer group, and blanks between numbers make two numbers.
constexpr int kGroupsAsTyped = 0;
// integerGroups for a paste: groups without ";" as in a file of an edition's
// values (one integer group), but blanks between numbers make two numbers.
constexpr int kGroupsAsPasted = -1;

// Reads one number in any form: what the entry line accepts in `mode` (the C
// key's sign included); what the calculator itself shows in each notation
// (its padding, the Zodiacal r/s and Chinese d/f included); the forms editions
// print: `1;24,51,10`, `1,24,51,10`, `1:24:51:10`, `1 24 51 10` (without ";"
// the integer part is the first `integerGroups` groups; kGroupsAsTyped reads
// as the entry line does; in the Sexagesimal mode groups separated by ","
// alone are integer places, as its notation writes them, whatever
// `integerGroups` says), `23°26′21″` (also with ' and "), a decimal fraction
// on the last group (`23;26,21.448`); decimals also in scientific form
// ("1.5e-30"). Blanks around are ignored; anything else that is not exactly
// one number is refused with a reason. A decimal reaches the registers only
// up to 10^18 in magnitude, a sexagesimal integer part only below 60^5.
// Letter numerals (Greek or abjad, read with `numerals`) are read in any
// mode, as their letters say what they are.
ValueReading readValueText(std::string_view text, Mode mode, int integerGroups = 1,
                           const NumeralReading& numerals = {});

}  // namespace talmorix
