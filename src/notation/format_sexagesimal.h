// The text of a sexagesimal value in the Sexagesimal, Greek, Zodiacal and
// Chinese notations.
#pragma once

#include "notation/display_text.h"
#include "notation/modes.h"
#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

// The value rounded to 12 places in the notation of `mode` (G, C, S or Z):
// the integer part with its closing mark is 18 characters, so the marks of
// every value of a mode line up; at most 54 characters in all.
DisplayText formatSexagesimal(const SexagesimalNumber& value, Mode mode);

}  // namespace talmorix
