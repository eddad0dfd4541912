/*
 * Carries out the arithmetic keys in the number system of the current mode. Decimal work is handed
 * to the decimal commands; sexagesimal results are computed here from X and Y, and those that can
 * carry a mark pass through resultIsSound before they reach the stack.
 */
#include "commands/arithmetic_commands.h"

#include "commands/decimal_commands.h"
#include "registers/stack_operations.h"
#include "science/decimal_constants.h"
#include "screen/messages.h"
#include "sexagesimal/add_subtract.h"
#include "sexagesimal/constants.h"
#include "sexagesimal/divide.h"
#include "sexagesimal/multiply.h"
#include "sexagesimal/square_root.h"
#include "state/calculator_state.h"

namespace talmorix {

namespace {

const SexagesimalNumber& x() { return state.sexagesimalStack[0]; }
const SexagesimalNumber& y() { return state.sexagesimalStack[1]; }

bool decimalMode() { return isDecimalMode(state.mode); }

// Reports a marked result; true when the result may be stored.
bool resultIsSound(const SexagesimalNumber& r) {
    if (sexIsOverflow(r)) {
        showOverflow(kSexagesimalOverflow);
        return false;
    }
    if (sexIsDivisionByZero(r)) {
        showError(kErrorDivisionByZero);
        return false;
    }
    return true;
}

// The result is complete before the stack moves, which matters because x() and y() refer to the
// live registers.
void dropIfSound(const SexagesimalNumber& r) {
    if (resultIsSound(r)) dropWithResultSexagesimal(r);
}

}  // namespace

void addCommand() { decimalMode() ? decimalAdd() : dropIfSound(sexAdd(x(), y())); }
void subtractCommand() { decimalMode() ? decimalSubtract() : dropIfSound(sexSubtract(y(), x())); }
void multiplyCommand() { decimalMode() ? decimalMultiply() : dropIfSound(sexMultiply(x(), y())); }
// Y comes first: 12 in Y and 4 in X give 3. A zero in X is not tested beforehand; the mark on the
// result reports it.
void divideCommand() { decimalMode() ? decimalDivide() : dropIfSound(sexDivide(y(), x())); }

void squareCommand() {
    if (decimalMode()) {
        decimalSquare();
        return;
    }
    const SexagesimalNumber r = sexMultiply(x(), x());
    if (resultIsSound(r)) setXSexagesimal(r);
}

void squareRootCommand() {
    if (decimalMode()) {
        decimalSquareRoot();
        return;
    }
    // The sign is tested first, so a negative X never reaches the root. Zero stays as it is, but
    // last X is still updated.
    if (sexIsNegative(x()))
        showError(kErrorNegativeSquareRoot);
    else if (sexIsZero(x()))
        rememberLastX();
    else
        setXSexagesimal(sexSquareRoot(x()));
}

void piCommand() {
    if (decimalMode())
        pushDecimal(kDecimalPi);
    else
        pushSexagesimal(sexPi);
}

}  // namespace talmorix
