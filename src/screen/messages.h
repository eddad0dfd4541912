// The one-line messages shown in the X row until a key is pressed.
#pragma once

#include <cstdint>

#include "science/error_codes.h"

namespace talmorix {

// The sexagesimal overflow message for a nonzero kind, the decimal one for 0.
void showOverflow(uint8_t kind);
// The numbered message (1-8); any other code shows nothing.
void showError(int16_t code);

}  // namespace talmorix
