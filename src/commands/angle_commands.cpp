#include "commands/angle_commands.h"

#include <string_view>

#include "commands/decimal_commands.h"
#include "registers/stack_operations.h"
#include "science/angle_reduction.h"
#include "screen/messages.h"
#include "screen/prompt_line.h"
#include "screen/status_rows.h"
#include "state/calculator_state.h"

namespace talmorix {

namespace {

constexpr std::string_view kRadiusQuestion = "New radius of the base circle: ";

bool decimalMode() { return isDecimalMode(state.mode); }
bool inDegrees() { return state.angleUnit == AngleUnit::degrees; }
DecimalValue decimalX() { return state.decimalStack[0]; }
const SexagesimalNumber& sexagesimalX() { return state.sexagesimalStack[0]; }

}  // namespace

void changeRadiusCommand() {
    showPrompt(kRadiusQuestion);
    const int16_t answer = askNumber(kSmallestRadius, kLargestRadius);
    restorePromptLine();
    if (answer == kNumberEscape) return;
    state.radius = answer;
    writeRadius();
}

// Any unit other than 0 counts as radians, so every such value turns to 0.
void switchAngleUnitCommand() {
    state.angleUnit = inDegrees() ? AngleUnit::radians : AngleUnit::degrees;
    writeAngleUnit();
}

// Only a decimal result beyond 10^18 is an overflow; a sexagesimal one
// carries its mark.
void convertToDegreesCommand() {
    if (decimalMode()) {
        const DecimalValue r = decRadiansToDegrees(decimalX());
        if (decimalFits(r, false))
            setXDecimal(r);
        else
            showOverflow(kDecimalOverflow);
        return;
    }
    const SexagesimalNumber r = sexRadiansToDegrees(sexagesimalX());
    if (sexIsOverflow(r))
        showOverflow(kSexagesimalOverflow);
    else
        setXSexagesimal(r);
}

// A degree is less than one, so the result is smaller than X: nothing to test.
void convertToRadiansCommand() {
    if (decimalMode())
        setXDecimal(decDegreesToRadians(decimalX()));
    else
        setXSexagesimal(sexDegreesToRadians(sexagesimalX()));
}

void reduceAngleCommand() {
    if (decimalMode())
        setXDecimal(inDegrees() ? decReduce360(decimalX()) : decReduceTwoPi(decimalX()));
    else
        setXSexagesimal(inDegrees() ? sexReduce360(sexagesimalX()) : sexReduceTwoPi(sexagesimalX()));
}

}  // namespace talmorix
