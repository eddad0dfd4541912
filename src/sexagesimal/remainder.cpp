#include "sexagesimal/remainder.h"

#include "sexagesimal/constants.h"

namespace talmorix {

namespace {

// Magnitudes in units of place 15: 60^20 < 2^119, so every number fits.
__extension__ typedef unsigned __int128 Units;

Units toUnits(const SexagesimalNumber& x) {
    Units u = 0;
    for (int i = kFirstPlace; i <= kLastPlace; ++i) u = u * kPlaceBase + static_cast<Units>(x.place(i));
    return u;
}

SexagesimalNumber fromUnits(Units u, uint8_t sign) {
    SexagesimalNumber x = sexZero;
    for (int i = kLastPlace; i >= kFirstPlace; --i) {
        x.place(i) = static_cast<int16_t>(u % kPlaceBase);
        u /= kPlaceBase;
    }
    x.sign = sexIsZero(x) ? 0 : sign;
    return x;
}

}  // namespace

SexagesimalNumber sexRemainder(SexagesimalNumber a, SexagesimalNumber b) {
    const Units divisor = toUnits(b);
    if (divisor == 0) return sexZero;
    return fromUnits(toUnits(a) % divisor, a.sign != 0 ? 1 : 0);
}

}  // namespace talmorix
