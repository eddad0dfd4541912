/*
 * Draws sexagesimal test operands from a seeded engine, favouring digit patterns that provoke long
 * carries, borrows, ties and extreme sizes. One entry point picks among several shapes and the
 * other fixes the leading place; both build digits first and choose the sign last, so zero never
 * comes out negative. Every draw advances the same engine, so a case depends on all draws before
 * it, and adding or reordering calls changes the later cases. A failure is reported by its seed
 * and case number so that the run can be repeated.
 */
#include "random_sexagesimal.h"

#include <cstdio>

namespace talmorix::testing {

namespace {

// kShapeCount must stay last, since it bounds the draw in any(). A shape added without its own
// case there yields zero.
enum Shape { kFullWidth, kShort, kFractionOnly, kNearTop, kSparse, kRunOf59, kTiny, kSimple, kZero, kShapeCount };

// Digits that make halves, quarters and exact ties in products and quotients.
constexpr int kSimpleDigits[] = {0, 1, 15, 30, 45, 59};
constexpr int kSimpleDigitCount = sizeof kSimpleDigits / sizeof kSimpleDigits[0];

}  // namespace

// Both ends are included, and low must not exceed high. The same seed can give other numbers with
// another standard library.
int RandomSexagesimal::between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(engine_);
}

std::string RandomSexagesimal::where(int caseNumber) const {
    char text[64];
    std::snprintf(text, sizeof text, "seed 0x%llx, case %d", static_cast<unsigned long long>(seed_),
                  caseNumber);
    return text;
}

void RandomSexagesimal::randomSign(SexagesimalNumber& x) {
    bool nonzero = false;
    for (int16_t d : x.digits) nonzero = nonzero || d != 0;
    // The coin is tossed only for a nonzero number, so a zero uses up no draw here.
    x.sign = nonzero && coin() ? 1 : 0;
}

void RandomSexagesimal::fill(SexagesimalNumber& x, int first, int last) {
    // The style is drawn once for the whole range; places outside it are left alone.
    switch (between(0, 3)) {
    case 0:  // uniform digits
        for (int i = first; i <= last; ++i) x.place(i) = static_cast<int16_t>(digit());
        break;
    case 1:  // mostly 59, the carry and borrow chains
        for (int i = first; i <= last; ++i)
            x.place(i) = static_cast<int16_t>(between(0, 9) < 7 ? 59 : digit());
        break;
    case 2:  // mostly 0
        for (int i = first; i <= last; ++i)
            x.place(i) = static_cast<int16_t>(between(0, 9) < 8 ? 0 : nonzeroDigit());
        break;
    default:  // halves, quarters and the digit extremes
        for (int i = first; i <= last; ++i)
            x.place(i) = static_cast<int16_t>(kSimpleDigits[between(0, kSimpleDigitCount - 1)]);
        break;
    }
}

SexagesimalNumber RandomSexagesimal::any() {
    SexagesimalNumber x;
    switch (between(0, kShapeCount - 1)) {
    case kFullWidth:
        for (int i = kFirstPlace; i <= kLastPlace; ++i) x.place(i) = static_cast<int16_t>(digit());
        break;
    case kShort: {
        const int first = between(kFirstPlace, kLastPlace);
        const int last = between(first, kLastPlace);
        for (int i = first; i <= last; ++i) x.place(i) = static_cast<int16_t>(digit());
        // Written after the loop, which may have put a zero here, so the number really starts at
        // this place.
        x.place(first) = static_cast<int16_t>(nonzeroDigit());
        break;
    }
    case kFractionOnly:
        fill(x, 1, kLastPlace);
        break;
    case kNearTop:
        x.place(kFirstPlace) = 59;
        fill(x, kFirstPlace + 1, kLastPlace);
        break;
    case kSparse:
        for (int i = kFirstPlace; i <= kLastPlace; ++i)
            if (between(0, 7) == 0) x.place(i) = static_cast<int16_t>(nonzeroDigit());
        break;
    case kRunOf59: {
        // The background comes first, so the run of 59 overwrites it and stays unbroken.
        fill(x, kFirstPlace, kLastPlace);
        const int first = between(kFirstPlace, kLastPlace);
        const int last = between(first, kLastPlace);
        for (int i = first; i <= last; ++i) x.place(i) = 59;
        break;
    }
    case kTiny:
        fill(x, between(12, kLastPlace), kLastPlace);
        break;
    case kSimple: {
        x.place(0) = static_cast<int16_t>(between(0, 7));
        const int last = between(1, kLastPlace);
        for (int i = 1; i <= last; ++i)
            x.place(i) = static_cast<int16_t>(kSimpleDigits[between(0, kSimpleDigitCount - 1)]);
        break;
    }
    default:  // zero stays zero
        break;
    }
    randomSign(x);
    return x;
}

SexagesimalNumber RandomSexagesimal::withLeadingPlace(int leading) {
    SexagesimalNumber x;
    // At the last place nothing lies below to fill, and between() would get a low end above its
    // high end.
    if (leading < kLastPlace) fill(x, leading + 1, between(leading + 1, kLastPlace));
    x.place(leading) = static_cast<int16_t>(between(0, 3) == 0 ? 59 : nonzeroDigit());
    randomSign(x);
    return x;
}

}  // namespace talmorix::testing
