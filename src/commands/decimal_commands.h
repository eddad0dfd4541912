// The Decimal-mode arithmetic commands; failures show their message and
// leave the stack, its texts and the screen as they were.
#pragma once

#include "decimal/decimal_value.h"

namespace talmorix {

void decimalAdd();         // X + Y
void decimalSubtract();    // Y − X
void decimalMultiply();    // X × Y
void decimalDivide();      // Y ÷ X; only exceeding 10^18 is an overflow
void decimalSquare();      // X × X
void decimalSquareRoot();  // √X for X ≥ 0

}  // namespace talmorix
