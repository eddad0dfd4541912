// The calculator's one long-lived record: both register sets, the texts on
// the screen and every setting.
#pragma once

#include <cstdint>

#include "notation/display_text.h"
#include "notation/modes.h"
#include "science/base_circle.h"
#include "decimal/decimal_value.h"
#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

constexpr int kStackSize = 4;    // X, Y, Z, T
constexpr int kMemoryCount = 10;  // fields 0 ... 9

// The help menu at the right; F1 cycles through the three menus.
enum class HelpMenu : int16_t { none, main, trigonometric, various };

// The full stack: X, Y, Z, T over three memory fields; the memory layout:
// X alone over five.
enum class DisplayLayout : int16_t { fullStack, memory };

struct CalculatorState {
    bool fileAccessEnabled = true;
    DecimalValue decimalStack[kStackSize] = {};
    DecimalValue decimalMemory[kMemoryCount] = {};
    SexagesimalNumber sexagesimalStack[kStackSize] = {};
    SexagesimalNumber sexagesimalMemory[kMemoryCount] = {};
    DisplayText stackText[kStackSize] = {};
    DisplayText decimalDescription[kMemoryCount] = {};
    DisplayText sexagesimalDescription[kMemoryCount] = {};
    AngleUnit angleUnit = AngleUnit::degrees;
    int16_t radius = 1;
    int16_t memoryTop = 0;
    HelpMenu helpMenu = HelpMenu::main;
    Mode mode = Mode::greek;
    Mode lastSexagesimalMode = Mode::greek;
    DisplayLayout displayLayout = DisplayLayout::fullStack;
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
