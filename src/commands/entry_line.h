// The entry line: a number typed in any of the five notations, read key by
// key on row 4 and pushed onto the stack of its kind.
#pragma once

#include <string_view>

#include "notation/entry_value.h"
#include "terminal/console.h"

namespace talmorix {

constexpr int kEntryColumn = 10;      // "input:   " fills columns 10-18
constexpr int kEntrySignColumn = 18;  // the minus sign of a negative entry
constexpr std::string_view kEntryLabel = "input:   ";

// Reads the number that starts with `firstDigit` ("0" to "9") until an ending
// key, refusing with a beep every key that cannot continue it, then pushes it
// (switching between Decimal and a sexagesimal mode first when its kind asks
// for it). Returns the ending key with a-z upper-cased; Enter, and ESC (which
// pushes nothing), come back as character 13.
Key enterNumber(Key firstDigit);

// Row 4 blank from column 10 to the end of the line.
void clearEntryLine();
// Pushes a finished number as the entry line does, switching between Decimal
// and a sexagesimal mode first when its kind asks for it.
void pushNumber(const EntryNumber& number);

}  // namespace talmorix
