#include "decimal/decimal_value.h"

#include <cmath>
#include <cstring>

namespace talmorix {

bool decimalFits(DecimalValue r, bool limitReached) {
    if (!std::isfinite(r)) return false;
    const DecimalValue magnitude = std::fabs(r);
    return limitReached ? magnitude < kDecimalLimit : magnitude <= kDecimalLimit;
}

// On x86 the first ten bytes of a long double are exactly the extended form
// (the rest is padding), checked by the static assertions of the header.
void encodeExtended(DecimalValue v, uint8_t out[kExtendedSize]) {
    unsigned char raw[sizeof(DecimalValue)] = {};
    std::memcpy(raw, &v, sizeof v);
    std::memcpy(out, raw, kExtendedSize);
}

DecimalValue decodeExtended(const uint8_t in[kExtendedSize]) {
    unsigned char raw[sizeof(DecimalValue)] = {};
    std::memcpy(raw, in, kExtendedSize);
    DecimalValue v;
    std::memcpy(&v, raw, sizeof v);
    return v;
}

DecimalValue extendedFromBits(uint16_t signExponent, uint64_t significand) {
    uint8_t bytes[kExtendedSize];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(significand >> (8 * i));
    bytes[8] = static_cast<uint8_t>(signExponent & 0xFF);
    bytes[9] = static_cast<uint8_t>(signExponent >> 8);
    return decodeExtended(bytes);
}

}  // namespace talmorix
