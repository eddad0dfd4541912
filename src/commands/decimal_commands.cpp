#include "commands/decimal_commands.h"

#include <cmath>

#include "registers/stack_operations.h"
#include "screen/messages.h"
#include "state/calculator_state.h"

namespace talmorix {

namespace {

DecimalValue x() { return state.decimalStack[0]; }
DecimalValue y() { return state.decimalStack[1]; }

// A binary result reaches the stack only when it fits.
void dropIfFits(DecimalValue r, bool limitReached) {
    if (decimalFits(r, limitReached))
        dropWithResultDecimal(r);
    else
        showOverflow(kDecimalOverflow);
}

}  // namespace

void decimalAdd() { dropIfFits(x() + y(), true); }
void decimalSubtract() { dropIfFits(y() - x(), true); }
void decimalMultiply() { dropIfFits(x() * y(), true); }

void decimalDivide() {
    if (x() == 0) {
        showError(kErrorDivisionByZero);
        return;
    }
    dropIfFits(y() / x(), false);
}

void decimalSquare() {
    const DecimalValue r = x() * x();
    if (decimalFits(r, true))
        setXDecimal(r);
    else
        showOverflow(kDecimalOverflow);
}

void decimalSquareRoot() {
    if (x() >= 0)
        setXDecimal(std::sqrt(x()));
    else {
        showError(kErrorNegativeSquareRoot);
        // X is written again after the message; a refused root consumes nothing.
        const DecimalValue lastX = state.lastDecimalX;
        setXDecimal(x());
        state.lastDecimalX = lastX;
    }
}

}  // namespace talmorix
