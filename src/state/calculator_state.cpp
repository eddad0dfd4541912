#include "state/calculator_state.h"

namespace talmorix {

thread_local CalculatorState state;

void setDefaults(CalculatorState& s) {
    const bool fileAccess = s.fileAccessEnabled;
    s = CalculatorState{};
    s.fileAccessEnabled = fileAccess;
}

}  // namespace talmorix
