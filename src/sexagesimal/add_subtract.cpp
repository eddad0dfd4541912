#include "sexagesimal/add_subtract.h"

namespace talmorix {

SexagesimalNumber sexAddMagnitudes(SexagesimalNumber a, SexagesimalNumber b) {
    SexagesimalNumber r{};
    int carry = 0;
    for (int i = kLastPlace; i >= kFirstPlace; --i) {
        const int s = a.place(i) + b.place(i) + carry;
        carry = s >= 60 ? 1 : 0;
        r.place(i) = static_cast<int16_t>(s - 60 * carry);
    }
    if (carry == 1) r.place(kFirstPlace) = kOverflowMark;
    return r;
}

SexagesimalNumber sexSubtractMagnitudes(SexagesimalNumber a, SexagesimalNumber b) {
    SexagesimalNumber r{};
    int borrow = 0;
    for (int i = kLastPlace; i >= kFirstPlace; --i) {
        const int d = a.place(i) - b.place(i) - borrow;
        borrow = d < 0 ? 1 : 0;
        r.place(i) = static_cast<int16_t>(d + 60 * borrow);
    }
    return r;
}

namespace {

SexagesimalNumber withSign(SexagesimalNumber r, bool negative) {
    r.sign = negative ? 1 : 0;
    if (sexIsZero(r)) r.sign = 0;
    return r;
}

// |a| − |b| or |b| − |a|, whichever is not negative; `aLarger` says which was taken.
SexagesimalNumber magnitudeDifference(const SexagesimalNumber& a, const SexagesimalNumber& b,
                                      bool& aLarger) {
    aLarger = sexMagnitudeGreater(a, b);
    return aLarger ? sexSubtractMagnitudes(a, b) : sexSubtractMagnitudes(b, a);
}

}  // namespace

SexagesimalNumber sexAdd(SexagesimalNumber a, SexagesimalNumber b) {
    const bool aNegative = sexIsNegative(a);
    if (aNegative == sexIsNegative(b)) return withSign(sexAddMagnitudes(a, b), aNegative);
    bool aLarger = false;
    const SexagesimalNumber r = magnitudeDifference(a, b, aLarger);
    return withSign(r, aLarger == aNegative);
}

SexagesimalNumber sexSubtract(SexagesimalNumber a, SexagesimalNumber b) {
    const bool aNegative = sexIsNegative(a);
    if (aNegative != sexIsNegative(b)) return withSign(sexAddMagnitudes(a, b), aNegative);
    bool aLarger = false;
    const SexagesimalNumber r = magnitudeDifference(a, b, aLarger);
    return withSign(r, aLarger == aNegative);
}

}  // namespace talmorix
