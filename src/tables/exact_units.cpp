#include "tables/exact_units.h"

#include "sexagesimal/units.h"

namespace talmorix {

namespace {

constexpr int kLargestSixtyPower = kPlaceCount;  // 60^20
constexpr int kLargestTenPower = 36;

// The largest magnitude five integer places and fifteen fractional ones hold.
WideInteger largestUnits() { return powerOfSixty(kPlaceCount) - 1; }

}  // namespace

WideInteger powerOfSixty(int n) {
    return static_cast<WideInteger>(sexPowerOf60(n < kLargestSixtyPower ? n : kLargestSixtyPower));
}

WideInteger powerOfTen(int n) {
    WideInteger p = 1;
    for (int i = 0; i < n && i < kLargestTenPower; ++i) p *= 10;
    return p;
}

WideInteger unitsOf(const SexagesimalNumber& x) {
    const auto units = static_cast<WideInteger>(sexToUnits(x));
    return sexIsNegative(x) ? -units : units;
}

bool numberOfUnits(WideInteger units, SexagesimalNumber& x) {
    const bool negative = units < 0;
    const WideInteger m = negative ? -units : units;
    if (m > largestUnits()) return false;
    x = sexFromUnits(static_cast<SexagesimalUnits>(m), negative ? 1 : 0);
    return true;
}

WideInteger wideAbs(WideInteger n) { return n < 0 ? -n : n; }

std::string wideText(WideInteger n) {
    // The magnitude as unsigned, so that the most negative value has one too.
    __extension__ typedef unsigned __int128 Magnitude;
    Magnitude m = n < 0 ? -static_cast<Magnitude>(n) : static_cast<Magnitude>(n);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m != 0);
    return n < 0 ? "-" + digits : digits;
}

WideInteger divideRounded(WideInteger n, WideInteger d) {
    const WideInteger m = wideAbs(n);
    const WideInteger q = (m + d / 2) / d;  // a remainder of half the divisor rounds up
    return n < 0 ? -q : q;
}

WideInteger divideTruncated(WideInteger n, WideInteger d) {
    const WideInteger q = wideAbs(n) / d;
    return n < 0 ? -q : q;
}

}  // namespace talmorix
