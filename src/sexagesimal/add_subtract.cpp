#include "sexagesimal/add_subtract.h"

#include "sexagesimal/constants.h"

namespace talmorix {

namespace {

// a + b when `magnitudesAdd`, otherwise the larger magnitude less the
// smaller; the sign is a's unless b's magnitude was the larger and is taken
// away, and a zero result is positive.
SexagesimalNumber combine(const SexagesimalNumber& a, const SexagesimalNumber& b, bool magnitudesAdd) {
    const bool aNegative = sexIsNegative(a);
    if (magnitudesAdd) {
        SexagesimalNumber r = sexAddMagnitudes(a, b);
        r.sign = aNegative && !sexIsZero(r) ? 1 : 0;
        return r;
    }
    const bool aLarger = sexMagnitudeGreater(a, b);
    SexagesimalNumber r = aLarger ? sexSubtractMagnitudes(a, b) : sexSubtractMagnitudes(b, a);
    // Taking a larger b from a turns the sign of a around.
    const bool negative = aLarger == aNegative;
    r.sign = negative && !sexIsZero(r) ? 1 : 0;
    return r;
}

}  // namespace

SexagesimalNumber sexAddMagnitudes(SexagesimalNumber a, SexagesimalNumber b) {
    SexagesimalNumber r = sexZero;
    int carry = 0;
    for (int i = kLastPlace; i >= kFirstPlace; --i) {
        // Two digits and a carry make at most 119: a carry of one at most.
        const int sum = a.place(i) + b.place(i) + carry;
        carry = sum >= kPlaceBase ? 1 : 0;
        r.place(i) = static_cast<int16_t>(sum - kPlaceBase * carry);
    }
    // A carry out of the highest place: the sum reached 60^5.
    if (carry == 1) r.place(kFirstPlace) = kOverflowMark;
    return r;
}

SexagesimalNumber sexSubtractMagnitudes(SexagesimalNumber a, SexagesimalNumber b) {
    SexagesimalNumber r = sexZero;
    int borrow = 0;
    for (int i = kLastPlace; i >= kFirstPlace; --i) {
        // A difference below 0 borrows one unit of the place above, worth 60
        // here. Place -4 never needs to, as |a| ≥ |b|: its difference stays
        // as it is, so a top place folded above 59 comes out right too.
        const int difference = a.place(i) - b.place(i) - borrow;
        borrow = difference < 0 ? 1 : 0;
        r.place(i) = static_cast<int16_t>(difference + kPlaceBase * borrow);
    }
    return r;
}

SexagesimalNumber sexAdd(SexagesimalNumber a, SexagesimalNumber b) {
    return combine(a, b, sexIsNegative(a) == sexIsNegative(b));
}

SexagesimalNumber sexSubtract(SexagesimalNumber a, SexagesimalNumber b) {
    return combine(a, b, sexIsNegative(a) != sexIsNegative(b));
}

}  // namespace talmorix
