// The calculator's one long-lived record: both register sets, the texts on
// the screen and every setting.
#pragma once

#include <cstdint>

#include "notation/display_text.h"
#include "notation/modes.h"
#include "sexagesimal/decimal_value.h"
#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

constexpr int kStackSize = 4;    // X, Y, Z, T
constexpr int kMemoryCount = 10;  // fields 0 ... 9

constexpr int16_t kDegrees = 0;
constexpr int16_t kRadians = 1;

struct CalculatorState {
    bool fileAccessEnabled = true;
    DecimalValue decimalStack[kStackSize] = {};
    DecimalValue decimalMemory[kMemoryCount] = {};
    SexagesimalNumber sexagesimalStack[kStackSize] = {};
    SexagesimalNumber sexagesimalMemory[kMemoryCount] = {};
    DisplayText stackText[kStackSize] = {};
    DisplayText decimalDescription[kMemoryCount] = {};
    DisplayText sexagesimalDescription[kMemoryCount] = {};
    int16_t angleUnit = kDegrees;
    int16_t radius = 1;
    int16_t memoryTop = 0;
    int16_t helpMenu = 1;
    char mode = kModeGreek;
    char lastSexagesimalMode = kModeGreek;
    int16_t displayLayout = 0;
    // The X that the last command of each number system consumed, for L;
    // kept for the run only, never saved.
    DecimalValue lastDecimalX = 0;
    SexagesimalNumber lastSexagesimalX{};
};

// The one global record, created before anything runs.
extern CalculatorState state;

// Gives every saved field its start-up default; fileAccessEnabled is kept.
void setDefaults(CalculatorState& s);

}  // namespace talmorix
