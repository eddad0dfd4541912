#include "decimal/decimal_value.h"

#include <cmath>
#include <cstring>

namespace talmorix {

namespace {

enum class Cut { fraction, round, truncate };

constexpr DecimalValue kTen = 10;
constexpr DecimalValue kHalf = 0.5L;

DecimalValue fractionalPart(DecimalValue v) { return v - std::trunc(v); }

DecimalValue timesTenRepeatedly(DecimalValue v, int n) {
    for (int i = 0; i < n; ++i) v = v * kTen;
    return v;
}

DecimalValue byTenRepeatedly(DecimalValue v, int n) {
    for (int i = 0; i < n; ++i) v = v / kTen;
    return v;
}

// |x| scaled up by n places, cut by `cut`, scaled back, the sign of x put
// back on a result that is not zero (there is no negative zero to show).
DecimalValue decimalCut(Cut cut, DecimalValue x, int n) {
    const bool negative = x < 0;
    DecimalValue s = timesTenRepeatedly(std::fabs(x), n);
    switch (cut) {
        case Cut::fraction:
            s = fractionalPart(s);
            break;
        case Cut::round:
            if (fractionalPart(s) >= kHalf) s = s + kHalf;
            s = s - fractionalPart(s);
            break;
        case Cut::truncate:
            s = s - fractionalPart(s);
            break;
    }
    s = byTenRepeatedly(s, n);
    return negative && s != 0 ? -s : s;
}

}  // namespace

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

DecimalValue decFractionAfterPlace(DecimalValue x, int n) { return decimalCut(Cut::fraction, x, n); }
DecimalValue decRoundToPlace(DecimalValue x, int n) { return decimalCut(Cut::round, x, n); }
DecimalValue decTruncateToPlace(DecimalValue x, int n) { return decimalCut(Cut::truncate, x, n); }

}  // namespace talmorix
