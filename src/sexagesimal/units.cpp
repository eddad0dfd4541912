#include "sexagesimal/units.h"

namespace talmorix {

namespace {

// Ten places fit 64 bits (60^10 < 2^60), where a division by 60 is a
// multiplication; a 128-bit one would be a library call per place.
constexpr int kHalfPlaces = kPlaceCount / 2;
constexpr uint64_t kHalfWeight = static_cast<uint64_t>(sexPowerOf60(kHalfPlaces));

void halfFromUnits(uint64_t u, int16_t* places) {
    for (int i = kHalfPlaces - 1; i >= 0; --i) {
        places[i] = static_cast<int16_t>(u % kPlaceBase);
        u /= kPlaceBase;
    }
}

}  // namespace

SexagesimalUnits sexToUnits(const SexagesimalNumber& x) {
    SexagesimalUnits u = 0;
    for (int i = kFirstPlace; i <= kLastPlace; ++i) u = u * kPlaceBase + static_cast<SexagesimalUnits>(x.place(i));
    return u;
}

SexagesimalNumber sexFromUnits(SexagesimalUnits u, uint8_t sign) {
    // Only the remainder of operands outside normal form can reach 60^20.
    if (u >= kUnitsLimit) u %= kUnitsLimit;
    SexagesimalNumber x{};
    halfFromUnits(static_cast<uint64_t>(u / kHalfWeight), x.digits);
    halfFromUnits(static_cast<uint64_t>(u % kHalfWeight), x.digits + kHalfPlaces);
    x.sign = sexIsZero(x) ? 0 : sign;
    return x;
}

}  // namespace talmorix
