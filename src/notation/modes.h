// The five mode letters: Decimal and the four sexagesimal notations.
#pragma once

namespace talmorix {

constexpr char kModeDecimal = 'D';
constexpr char kModeGreek = 'G';
constexpr char kModeChinese = 'C';
constexpr char kModeSexagesimal = 'S';
constexpr char kModeZodiacal = 'Z';

inline bool isDecimalMode(char mode) { return mode == kModeDecimal; }

}  // namespace talmorix
