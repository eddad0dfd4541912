#include "sexagesimal/conversion.h"

#include <cmath>
#include <cstdint>

#include "sexagesimal/constants.h"

namespace talmorix {

namespace {

// A float carries about ten or eleven places; fourteen are written and the
// tail tidied.
constexpr int kSignificantPlaces = 14;
// The tidy rules look at runs of this many zeros or 59s inside places 9 ... 15.
constexpr int kRunLength = 4;
constexpr int kTidyFrom = 9;

DecimalValue fractionOf(DecimalValue m) { return m - std::trunc(m); }

void clearAfter(SexagesimalNumber& x, int place) {
    for (int i = place + 1; i <= kLastPlace; ++i) x.place(i) = 0;
}

// A run of at least four zero places ending in places 9 ... 15 clears all
// that follows it; true when it applied.
bool applyZeroRule(SexagesimalNumber& x) {
    int j = kLastPlace;
    while (j > 10 && x.place(j) == 0) --j;
    while (j >= kTidyFrom && x.place(j) != 0) --j;
    if (j < kTidyFrom) return false;
    int k = j;
    while (k > 0 && x.place(k) == 0) --k;
    if (k > j - kRunLength) return false;
    clearAfter(x, j);
    if (sexIsZero(x)) x.sign = 0;
    return true;
}

// A run of at least four 59s ending in places 9 ... 15 rounds x up just
// before the run.
void applyFiftyNineRule(SexagesimalNumber& x) {
    int j = kLastPlace;
    while (j >= kTidyFrom && x.place(j) != kLargestDigit) --j;
    if (j < kTidyFrom) return;
    int k = j;
    while (k > 0 && x.place(k) == kLargestDigit) --k;
    if (k > j - kRunLength) return;
    const SexagesimalNumber rounded = sexRoundToPlace(x, k);
    if (!sexIsOverflow(rounded)) {
        x = rounded;
        return;
    }
    for (int i = j + 1; i <= kLastPlace; ++i) x.place(i) = kLargestDigit;
}

}  // namespace

void sexTidyTail(SexagesimalNumber& x) {
    if (!applyZeroRule(x)) applyFiftyNineRule(x);
}

bool decimalToSexagesimal(DecimalValue v, SexagesimalNumber& x) {
    const uint8_t sign = v < 0 ? 1 : 0;
    DecimalValue m = sign ? -v : v;
    if (!(m < kIntegerPartLimit)) return false;  // NaN is refused too

    x = sexZero;
    int32_t n = static_cast<int32_t>(std::trunc(m));
    for (int i = 0; i >= kFirstPlace; --i) {
        x.place(i) = static_cast<int16_t>(n % kPlaceBase);
        n /= kPlaceBase;
    }
    int significant = 0;
    for (int i = kFirstPlace; i <= 0; ++i)
        if (significant > 0 || x.place(i) != 0) ++significant;

    int i = 1;
    while (significant < kSignificantPlaces && i <= kLastPlace) {
        m = fractionOf(m) * kPlaceBase;
        const int d = static_cast<int>(std::trunc(m));
        x.place(i) = static_cast<int16_t>(d);
        if (significant > 0 || d != 0) ++significant;
        ++i;
    }
    const int last = i - 1;
    if (fractionOf(m) >= 0.5L) {
        x.place(last) += 1;
        for (int j = last; j > kFirstPlace; --j) {
            if (x.place(j) >= kPlaceBase) {
                x.place(j) -= kPlaceBase;
                x.place(j - 1) += 1;
            }
        }
    }
    x.sign = sign;
    sexTidyTail(x);
    return true;
}

DecimalValue sexagesimalToDecimal(const SexagesimalNumber& x) {
    DecimalValue v = x.place(kFirstPlace);
    for (int i = kFirstPlace + 1; i <= 0; ++i) v = v * kPlaceBase + x.place(i);
    DecimalValue w = 1;
    for (int i = 1; i <= kLastPlace; ++i) {
        w = w * kPlaceBase;
        v = x.place(i) / w + v;
    }
    if (x.sign != 0 && v != 0) v = -v;
    return v;
}

}  // namespace talmorix
