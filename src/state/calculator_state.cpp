/*
 * Defines the one global record and resets it from its own member initialisers.
 */
#include "state/calculator_state.h"

namespace talmorix {

CalculatorState state;

void setDefaults(CalculatorState& s) {
    const bool fileAccess = s.fileAccessEnabled;
    s = CalculatorState{};
    s.fileAccessEnabled = fileAccess;
}

}  // namespace talmorix
