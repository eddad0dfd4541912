#include "tables/last_place.h"

#include <cmath>

#include "notation/entry_grammar.h"

namespace talmorix {

namespace {

__extension__ typedef unsigned __int128 Magnitude;

WideInteger lastDigitSize(WrittenPrecision precision) { return powerOfSixty(kLastPlace - precision.places); }

// How many last digits one unit of the value holds, as a product of tens:
// the decimals on the last place, and four more for ten-thousandths.
int tensPerUnit(WrittenPrecision precision) {
    constexpr int kTenThousandthsTens = 4;
    return precision.decimals + (precision.tenThousandths ? kTenThousandthsTens : 0);
}

}  // namespace

EntryMark markOf(WideInteger d) {
    if (d == 0) return EntryMark::none;
    return d == 1 || d == -1 ? EntryMark::one : EntryMark::more;
}

WideInteger unitsAtPrecision(WideInteger units, WrittenPrecision precision, PlaceCut cut) {
    const WideInteger size = lastDigitSize(precision);
    const WideInteger m = wideAbs(units);
    // m / size times the tens, one ten at a time on the remainder, so that no
    // product is wider than ten times the divisor.
    WideInteger count = m / size;
    WideInteger rest = m % size;
    for (int i = tensPerUnit(precision); i > 0; --i) {
        rest *= 10;
        count = count * 10 + rest / size;
        rest %= size;
    }
    if (cut == PlaceCut::round && 2 * rest >= size) ++count;  // a half rounds away from zero
    return units < 0 ? -count : count;
}

LastPlaceDifference sexagesimalDifference(const SexagesimalNumber& table, const SexagesimalNumber& computed,
                                          WrittenPrecision precision, PlaceCut cut) {
    LastPlaceDifference result;
    // The table value is exact at its precision when it was read from that many digits.
    result.tableCount = unitsAtPrecision(unitsOf(table), precision, PlaceCut::round);
    result.cutUnits = unitsAtPrecision(unitsOf(computed), precision, cut);
    const WideInteger largest = powerOfSixty(kPlaceCount) / lastDigitSize(precision) * powerOfTen(tensPerUnit(precision));
    result.ok = wideAbs(result.cutUnits) < largest;
    result.d = result.tableCount - result.cutUnits;
    result.mark = markOf(result.d);
    return result;
}

bool decimalCount(DecimalValue value, int places, WideInteger& count) {
    if (!std::isfinite(value) || places < 0 || places > kMostCountedDecimals) return false;
    if (value == 0) {
        count = 0;
        return true;
    }
    // value = significand × 2^(exponent - 64), so value × 10^places is the
    // significand × 5^places, shifted by places + exponent - 64 bits.
    int exponent = 0;
    const DecimalValue fraction = std::frexp(std::fabs(value), &exponent);
    constexpr int kSignificandBits = 64;
    const auto significand = static_cast<Magnitude>(static_cast<unsigned long long>(std::ldexp(fraction, kSignificandBits)));
    Magnitude scaled = significand;
    for (int i = 0; i < places; ++i) scaled *= 5;
    const int shift = places + exponent - kSignificandBits;
    constexpr int kMagnitudeBits = 127;
    Magnitude n = 0;
    if (shift >= 0) {
        if (shift >= kMagnitudeBits || (scaled >> (kMagnitudeBits - shift)) != 0) return false;
        n = scaled << shift;
    } else if (-shift <= kMagnitudeBits) {
        const int right = -shift;
        n = scaled >> right;
        const Magnitude rest = scaled - (n << right);
        const Magnitude half = static_cast<Magnitude>(1) << (right - 1);
        if (rest > half || (rest == half && (n & 1) != 0)) ++n;
    }  // else below a half of the last decimal: 0
    if ((n >> kMagnitudeBits) != 0) return false;
    count = value < 0 ? -static_cast<WideInteger>(n) : static_cast<WideInteger>(n);
    return true;
}

LastPlaceDifference decimalDifference(DecimalValue table, DecimalValue cutComputed, int places) {
    LastPlaceDifference result;
    result.cutDecimal = cutComputed;
    WideInteger computedCount = 0;
    result.ok = decimalCount(table, places, result.tableCount) && decimalCount(cutComputed, places, computedCount);
    if (!result.ok) return result;
    result.d = result.tableCount - computedCount;
    result.mark = markOf(result.d);
    return result;
}

}  // namespace talmorix
