#include "commands/reciprocal_remainder.h"

#include <cmath>

#include "commands/decimal_commands.h"
#include "registers/stack_operations.h"
#include "screen/messages.h"
#include "sexagesimal/constants.h"
#include "sexagesimal/divide.h"
#include "sexagesimal/remainder.h"
#include "state/calculator_state.h"

namespace talmorix {

namespace {

void decimalReciprocal() {
    const DecimalValue x = state.decimalStack[0];
    if (x == 0) {
        showError(kErrorDivisionByZero);
        return;
    }
    const DecimalValue q = 1 / x;
    if (decimalFits(q, false))
        setXDecimal(q);
    else
        showOverflow(kDecimalOverflow);
}

void sexagesimalReciprocal() {
    const SexagesimalNumber& x = state.sexagesimalStack[0];
    if (sexIsZero(x)) {
        showError(kErrorDivisionByZero);
        return;
    }
    const SexagesimalNumber q = sexDivide(sexOne, x);
    if (sexIsOverflow(q))
        showOverflow(kSexagesimalOverflow);
    else
        setXSexagesimal(q);
}

// The fractional part of Y ÷ X times X, in extended precision.
void decimalRemainder() {
    const DecimalValue x = state.decimalStack[0];
    if (x == 0) {
        showError(kErrorDivisionByZero);
        return;
    }
    const DecimalValue q = state.decimalStack[1] / x;
    const DecimalValue r = (q - std::trunc(q)) * x;
    if (decimalFits(r, true))
        dropWithResultDecimal(r);
    else
        showOverflow(kDecimalOverflow);
}

}  // namespace

void reciprocalCommand() {
    if (isDecimalMode(state.mode))
        decimalReciprocal();
    else
        sexagesimalReciprocal();
}

// In the sexagesimal modes the remainder is exact, taken from the exact
// quotient rather than the rounded one (which can round up to a whole number).
void remainderCommand() {
    if (isDecimalMode(state.mode))
        decimalRemainder();
    else
        dropWithResultSexagesimal(sexRemainder(state.sexagesimalStack[1], state.sexagesimalStack[0]));
}

}  // namespace talmorix
