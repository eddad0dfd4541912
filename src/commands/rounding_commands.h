// Cutting X after a chosen place: fractional part (F), rounding (R O) and
// truncation (T R), after decimal places in the Decimal mode and after
// sexagesimal places in the others; in the Chinese mode also at the whole
// number (D) and at the whole ten-thousandths (F).
#pragma once

namespace talmorix {

// F, R O, T R: ask after which place and replace X; ESC leaves X.
void fractionalPartCommand();
void roundCommand();
void truncateCommand();

}  // namespace talmorix
