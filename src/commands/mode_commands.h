// Alt-M, the choice of mode by its letter, and Alt-V, the conversion of X
// into the other number system; and the switches of number system that
// number entry shares with them.
#pragma once

#include <string_view>

#include "notation/modes.h"

namespace talmorix {

constexpr std::string_view kModeQuestion = "Chinese, Greek, Sexagesimal, Zodiacal or Decimal mode?  ";

// Asks for a mode letter; ESC or the current letter changes nothing.
void modeCommand();
// X goes to the other register set, converted, and the mode follows it.
// From Decimal mode an X of 60^5 or more shows error 4 and changes nothing.
void conversionCommand();

// Into Decimal mode, remembering the sexagesimal mode left: the decimal
// registers are shown with the memory window back at field 0.
void switchToDecimalMode();
// From Decimal mode into the sexagesimal mode `mode` (G, C, S or Z).
void switchToSexagesimalMode(Mode mode);

}  // namespace talmorix
