// The numbered failures an operation can end in; the screen shows the
// message of each (screen/messages.h).
#pragma once

#include <cstdint>

namespace talmorix {

constexpr int16_t kErrorDivisionByZero = 1;
constexpr int16_t kErrorNegativeSquareRoot = 2;
constexpr int16_t kErrorPrinterNotReady = 3;
constexpr int16_t kErrorDecimalTooLarge = 4;
constexpr int16_t kErrorArcCosine = 5;
constexpr int16_t kErrorArcSine = 6;
constexpr int16_t kErrorTangent = 7;
constexpr int16_t kErrorArcChord = 8;

constexpr uint8_t kDecimalOverflow = 0;
constexpr uint8_t kSexagesimalOverflow = 1;

}  // namespace talmorix
