/*
 * Counts both magnitudes in units of place 15, so the integer remainder is exact, and passes on
 * a's sign.
 */
#include "sexagesimal/remainder.h"

#include "sexagesimal/constants.h"
#include "sexagesimal/units.h"

namespace talmorix {

SexagesimalNumber sexRemainder(SexagesimalNumber a, SexagesimalNumber b) {
    const SexagesimalUnits divisor = sexToUnits(b);
    if (divisor == 0) return sexZero;
    return sexFromUnits(sexToUnits(a) % divisor, a.sign != 0 ? 1 : 0);
}

}  // namespace talmorix
