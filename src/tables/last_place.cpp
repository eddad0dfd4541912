#include "tables/last_place.h"

#include <cmath>
#include <limits>


namespace talmorix {

namespace {

WideInteger lastDigitSize(WrittenPrecision precision) { return powerOfSixty(kLastPlace - precision.places); }

// The one place in which two counts at the same precision differ, or kNoPlace.
int onlyDifferingPlace(WideInteger a, WideInteger b, WrittenPrecision precision) {
    const PrecisionDigits x = digitsAtPrecision(a, precision);
    const PrecisionDigits y = digitsAtPrecision(b, precision);
    if (x.negative != y.negative && a != 0 && b != 0) return kNoPlace;
    int found = kNoPlace;
    for (int p = kFirstPlace; p <= precision.places; ++p) {
        if (x.groups[p - kFirstPlace] == y.groups[p - kFirstPlace]) continue;
        if (found != kNoPlace) return kNoPlace;
        found = p;
    }
    return found;
}

}  // namespace

std::int64_t limitedToInt64(WideInteger n) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    if (n > kMost) return kMost;
    if (n < -kMost) return -kMost;
    return static_cast<std::int64_t>(n);
}

EntryMark markOf(std::int64_t d) {
    if (d == 0) return EntryMark::none;
    return d == 1 || d == -1 ? EntryMark::one : EntryMark::more;
}

WideInteger unitsAtPrecision(WideInteger units, WrittenPrecision precision, PlaceCut cut) {
    const WideInteger scaled = units * powerOfTen(precision.decimals);
    const WideInteger size = lastDigitSize(precision);
    return cut == PlaceCut::round ? divideRounded(scaled, size) : divideTruncated(scaled, size);
}

PrecisionDigits digitsAtPrecision(WideInteger count, WrittenPrecision precision) {
    PrecisionDigits digits;
    digits.negative = count < 0;
    WideInteger m = wideAbs(count);
    const WideInteger lastGroup = kPlaceBase * powerOfTen(precision.decimals);
    digits.groups[precision.places - kFirstPlace] = m % lastGroup;
    m /= lastGroup;
    for (int p = precision.places - 1; p >= kFirstPlace; --p) {
        // the highest place keeps whatever is left, so nothing is lost
        if (p == kFirstPlace) {
            digits.groups[0] = m;
            break;
        }
        digits.groups[p - kFirstPlace] = m % kPlaceBase;
        m /= kPlaceBase;
    }
    return digits;
}

LastPlaceDifference sexagesimalDifference(const SexagesimalNumber& table, const SexagesimalNumber& computed,
                                          WrittenPrecision precision, PlaceCut cut) {
    LastPlaceDifference result;
    // The table value is exact at its precision when it was read from that many digits.
    const WideInteger tableCount = unitsAtPrecision(unitsOf(table), precision, PlaceCut::round);
    result.cutUnits = unitsAtPrecision(unitsOf(computed), precision, cut);
    const WideInteger largest = powerOfSixty(kPlaceCount) / lastDigitSize(precision) * powerOfTen(precision.decimals);
    result.ok = wideAbs(result.cutUnits) < largest;
    const WideInteger d = tableCount - result.cutUnits;
    result.d = limitedToInt64(d);
    result.mark = markOf(result.d);
    if (result.mark == EntryMark::more) result.miscopiedPlace = onlyDifferingPlace(tableCount, result.cutUnits, precision);
    return result;
}

LastPlaceDifference decimalDifference(DecimalValue table, DecimalValue cutComputed, int places) {
    LastPlaceDifference result;
    result.cutDecimal = cutComputed;
    DecimalValue scale = 1;
    for (int i = 0; i < places; ++i) scale *= 10;
    const DecimalValue d = std::nearbyint((table - result.cutDecimal) * scale);
    result.ok = std::isfinite(result.cutDecimal);
    constexpr DecimalValue kMost = static_cast<DecimalValue>(std::numeric_limits<std::int64_t>::max());
    result.d = d >= kMost ? std::numeric_limits<std::int64_t>::max()
               : d <= -kMost ? -std::numeric_limits<std::int64_t>::max()
                             : static_cast<std::int64_t>(d);
    result.mark = markOf(result.d);
    return result;
}

}  // namespace talmorix
