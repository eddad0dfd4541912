// Decimal digits in texts: the test for one, the value of a run of them, and
// an integer written right-aligned.
#pragma once

#include <charconv>
#include <cstdint>
#include <string_view>

#include "notation/display_text.h"

namespace talmorix {

// Taking an int serves a char and a key code alike.
constexpr bool isDigit(int c) { return c >= '0' && c <= '9'; }

// The value of a run of digits short enough for 64 bits; an empty run is 0.
inline int64_t digitsValue(std::string_view digits) {
    int64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// Room for the 19 digits of any 64-bit magnitude, a minus sign and padding.
using IntegerText = FixedText<24>;

// `magnitude` (not negative) right-aligned in `width` columns, or in as many
// as it needs; a minus sign directly before its first digit when `negative`,
// so that a negative zero can be written too.
inline IntegerText integerText(int64_t magnitude, int width, bool negative = false) {
    char digits[IntegerText::kCapacity];
    const char* end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    const int length = static_cast<int>(end - digits) + (negative ? 1 : 0);
    IntegerText t;
    for (int i = length; i < width; ++i) t.append(' ');
    if (negative) t.append('-');
    t.append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    return t;
}

}  // namespace talmorix
