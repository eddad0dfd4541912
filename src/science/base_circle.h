// The settings every trigonometric computation reads, and what it gives back:
// a value, or the message that replaces it.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "decimal/decimal_value.h"
#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

enum class AngleUnit : int16_t { degrees, radians };

struct BaseCircle {
    int16_t radius = 1;  // 1 ... 9999
    AngleUnit angleUnit = AngleUnit::degrees;
};

// Every field alike: the bytes are compared, and the assertion keeps them
// the fields alone, so that a field added is compared too.
static_assert(std::has_unique_object_representations_v<BaseCircle>, "a BaseCircle holds no padding");
inline bool operator==(const BaseCircle& a, const BaseCircle& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline bool inDegrees(const BaseCircle& circle) { return circle.angleUnit == AngleUnit::degrees; }

// errorCode 0 and overflow false: `value` is the result. Otherwise the
// numbered message (5-8) or the overflow message is due and `value` means
// nothing.
struct SexagesimalTrigResult {
    SexagesimalNumber value;
    int16_t errorCode = 0;
    bool overflow = false;
};

struct DecimalTrigResult {
    DecimalValue value = 0;
    int16_t errorCode = 0;
    bool overflow = false;
};

}  // namespace talmorix
