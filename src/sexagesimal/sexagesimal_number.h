// The base-60 fixed-point number: five integer places and fifteen fractional
// places, each a signed 16-bit digit, and a sign byte.
#pragma once

#include <cstdint>

namespace talmorix {

constexpr int kFirstPlace = -4;   // 60^4, the highest integer place
constexpr int kLastPlace = 15;    // 60^-15, the last fractional place
constexpr int kPlaceCount = kLastPlace - kFirstPlace + 1;
constexpr int kStoredSize = 1 + 2 * kPlaceCount;  // 41 bytes

// Every place holds a digit 0 ... kLargestDigit; a place of half the base
// or more rounds the place before it up.
constexpr int kPlaceBase = 60;
constexpr int kLargestDigit = kPlaceBase - 1;
constexpr int kHalfBase = kPlaceBase / 2;
// 60^5: the five integer places hold every whole number below it.
constexpr int64_t kIntegerPartLimit = int64_t{kPlaceBase} * kPlaceBase * kPlaceBase * kPlaceBase * kPlaceBase;

// Place -4 holds one of these instead of a digit when an operation failed.
constexpr int16_t kOverflowMark = kPlaceBase;
constexpr int16_t kDivisionByZeroMark = -kPlaceBase;

struct SexagesimalNumber {
    uint8_t sign = 0;  // 0 positive or zero; any other value is negative
    int16_t digits[kPlaceCount] = {};

    // places[i] of the record, i in -4 ... 15.
    constexpr int16_t& place(int i) { return digits[i - kFirstPlace]; }
    constexpr int16_t place(int i) const { return digits[i - kFirstPlace]; }
};

inline bool sexIsNegative(const SexagesimalNumber& x) { return x.sign != 0; }
inline bool sexIsOverflow(const SexagesimalNumber& x) { return x.place(kFirstPlace) == kOverflowMark; }
inline bool sexIsDivisionByZero(const SexagesimalNumber& x) {
    return x.place(kFirstPlace) == kDivisionByZeroMark;
}
inline bool sexHasMark(const SexagesimalNumber& x) { return sexIsOverflow(x) || sexIsDivisionByZero(x); }

// True when every place is 0; the sign is not looked at.
inline bool sexIsZero(const SexagesimalNumber& x) {
    int bits = 0;
    for (int16_t d : x.digits) bits |= d;
    return bits == 0;
}
// True when all twenty places agree; the signs are not compared.
bool sexEqual(const SexagesimalNumber& a, const SexagesimalNumber& b);
// The same record: the sign byte and all twenty places.
inline bool operator==(const SexagesimalNumber& a, const SexagesimalNumber& b) {
    return a.sign == b.sign && sexEqual(a, b);
}
// |a| > |b| on the places alone; place -4 compares as a plain signed integer,
// so numbers in the working form of division order correctly too.
inline bool sexMagnitudeGreater(const SexagesimalNumber& a, const SexagesimalNumber& b) {
    int i = kFirstPlace;
    while (i < kLastPlace && a.place(i) == b.place(i)) ++i;
    return a.place(i) > b.place(i);
}
// Every place in 0 ... 59 and no negative zero.
bool sexIsNormal(const SexagesimalNumber& x);
// Places -4 ... 0 as one whole number (below 60^5 when they hold digits);
// the sign is not looked at.
inline int64_t sexIntegerPart(const SexagesimalNumber& x) {
    int64_t n = 0;
    for (int i = kFirstPlace; i <= 0; ++i) n = n * kPlaceBase + x.place(i);
    return n;
}

// x rounded after place k (k in -4 ... 15), a tie decided by place k+1 alone
// and rounded up; k = 15 adds one unit of place 15. Overflow mark on a carry
// out of place -4.
SexagesimalNumber sexRoundToPlace(SexagesimalNumber x, int k);
// x with places k+1 ... 15 cleared (k in 0 ... 14); zero is positive.
SexagesimalNumber sexTruncateToPlace(SexagesimalNumber x, int k);
// x with places -4 ... k cleared (k in 0 ... 14); zero is positive.
SexagesimalNumber sexFractionAfterPlace(SexagesimalNumber x, int k);

// The 41-byte stored form: the sign byte, then the places -4 ... 15 as
// little-endian 16-bit two's-complement integers.
void sexWriteBytes(const SexagesimalNumber& x, uint8_t out[kStoredSize]);
SexagesimalNumber sexReadBytes(const uint8_t in[kStoredSize]);

}  // namespace talmorix
