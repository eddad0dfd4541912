// The stack in use (decimal in Decimal mode, sexagesimal otherwise): the six
// operations through which every result reaches it, and the stack commands.
// Texts move with their values; only a value new to the stack is formatted.
#pragma once

#include "decimal/decimal_value.h"
#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

// Every operation that replaces X with a result (setX..., dropWithResult...)
// first keeps the X it consumes as LAST X of its number system.
// Values come by value: a caller may pass a register of the stack itself.

// Lift (old T lost), then X ← v.
void pushDecimal(DecimalValue v);
void pushSexagesimal(SexagesimalNumber x);
// X ← v; Y, Z, T unchanged.
void setXDecimal(DecimalValue v);
void setXSexagesimal(SexagesimalNumber x);
// Y ← Z, Z ← T (T keeps its value), then X ← v: the old X and Y are gone.
void dropWithResultDecimal(DecimalValue v);
void dropWithResultSexagesimal(SexagesimalNumber x);

// Enter: lift with X kept; the X row is not redrawn.
void enterCommand();
// New X = old T, Y = old X, Z = old Y, T = old Z.
void rollDown();
// New X = old Y, Y = old Z, Z = old T, T = old X.
void rollUp();
void exchangeXY();
// X removed, the stack drops; LAST X stays.
void clearX();
// A zero X keeps its sign (and becomes LAST X); otherwise the sign flips.
void changeSign();

// X of the stack in use becomes LAST X, for a command that consumes X and
// leaves it as it was (the sign of zero, the root of zero, a conversion).
void rememberLastX();
// L: LAST X of the number system in use, pushed as a typed number is.
void lastXCommand();

}  // namespace talmorix
