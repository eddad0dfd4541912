#include "truth/true_value.h"

#include <cmath>

namespace talmorix {

namespace {

// The digit of the truth at place i (-4 ... 24); integer places above 60^4
// fold into place -4.
long double truthPlace(const TrueValue& truth, int i) {
    if (i >= 1) return truth.sixtieths[i - 1];
    uint64_t whole = truth.whole;
    for (int p = 0; p > i; --p) whole /= kPlaceBase;
    if (i == kFirstPlace) return static_cast<long double>(whole);
    return static_cast<long double>(whole % kPlaceBase);
}

}  // namespace

double unitsFromTruth(const SexagesimalNumber& value, const TrueValue& truth, int places, int decimals,
                      bool tenThousandths) {
    const long double valueSign = sexIsNegative(value) ? -1 : 1;
    const long double truthSign = truth.negative ? -1 : 1;
    // Summed from the last place up, so that the small terms are not lost
    // beside the large ones, which cancel exactly when the two are close.
    long double sum = 0;
    for (int i = kTruePlaces; i >= kFirstPlace; --i) {
        const long double digit = (i <= kLastPlace ? valueSign * value.place(i) : 0) - truthSign * truthPlace(truth, i);
        if (digit != 0) sum += digit * std::pow(60.0L, places - i);
    }
    sum *= std::pow(10.0L, decimals);
    if (tenThousandths) sum *= 10000;
    return static_cast<double>(sum);
}

double unitsFromTruth(DecimalValue value, const TrueValue& truth, int places) {
    return static_cast<double>(((value - truth.high) - truth.low) * std::pow(10.0L, places));
}

bool trueAtPlaces(const TrueValue& truth, int places, SexagesimalNumber& out) {
    out = SexagesimalNumber{};
    uint64_t whole = truth.whole;
    for (int i = 0; i >= kFirstPlace; --i) {
        out.place(i) = static_cast<int16_t>(whole % kPlaceBase);
        whole /= kPlaceBase;
    }
    if (whole != 0) return false;
    for (int i = 1; i <= places; ++i) out.place(i) = truth.sixtieths[i - 1];
    if (places < kTruePlaces && truth.sixtieths[places] >= kHalfBase) {
        int i = places;
        ++out.place(i);
        while (i > kFirstPlace && out.place(i) >= kPlaceBase) {
            out.place(i) = static_cast<int16_t>(out.place(i) - kPlaceBase);
            ++out.place(--i);
        }
        if (out.place(kFirstPlace) >= kPlaceBase) return false;
    }
    out.sign = truth.negative && !sexIsZero(out) ? 1 : 0;
    return true;
}

}  // namespace talmorix
