#include "tables/exact_units.h"

#include <cstdint>

namespace talmorix {

namespace {

constexpr int kLargestSixtyPower = kPlaceCount;  // 60^20
constexpr int kLargestTenPower = 36;

// The largest magnitude five integer places and fifteen fractional ones hold.
WideInteger largestUnits() { return powerOfSixty(kPlaceCount) - 1; }

}  // namespace

WideInteger powerOfSixty(int n) {
    WideInteger p = 1;
    for (int i = 0; i < n && i < kLargestSixtyPower; ++i) p *= 60;
    return p;
}

WideInteger powerOfTen(int n) {
    WideInteger p = 1;
    for (int i = 0; i < n && i < kLargestTenPower; ++i) p *= 10;
    return p;
}

WideInteger unitsOf(const SexagesimalNumber& x) {
    WideInteger units = 0;
    for (int i = kFirstPlace; i <= kLastPlace; ++i) units = units * 60 + x.place(i);
    return sexIsNegative(x) ? -units : units;
}

bool numberOfUnits(WideInteger units, SexagesimalNumber& x) {
    const bool negative = units < 0;
    WideInteger m = negative ? -units : units;
    if (m > largestUnits()) return false;
    x = SexagesimalNumber{};
    // One wide division splits the count into two halves of ten places, each
    // below 60^10 < 2^63, whose places then need only 64-bit divisions.
    constexpr int kHalf = kPlaceCount / 2;
    const WideInteger half = powerOfSixty(kHalf);
    std::uint64_t low = static_cast<std::uint64_t>(m % half);
    std::uint64_t high = static_cast<std::uint64_t>(m / half);
    for (int i = kLastPlace; i > kLastPlace - kHalf; --i) {
        x.place(i) = static_cast<int16_t>(low % 60);
        low /= 60;
    }
    for (int i = kLastPlace - kHalf; i >= kFirstPlace; --i) {
        x.place(i) = static_cast<int16_t>(high % 60);
        high /= 60;
    }
    x.sign = negative && units != 0 ? 1 : 0;
    return true;
}

WideInteger wideAbs(WideInteger n) { return n < 0 ? -n : n; }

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
