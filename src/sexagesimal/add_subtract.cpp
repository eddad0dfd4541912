#include "sexagesimal/add_subtract.h"

#include "sexagesimal/constants.h"

namespace talmorix {

namespace {

// r = |a| + |b| with the overflow mark, r's sign left alone; true when some
// place of r is not zero.
bool addPlaces(const SexagesimalNumber& a, const SexagesimalNumber& b, SexagesimalNumber& r) {
    int carry = 0;
    int any = 0;
    for (int i = kLastPlace; i >= kFirstPlace; --i) {
        // Two digits and a carry make at most 119: a carry of one at most.
        const int sum = a.place(i) + b.place(i) + carry;
        carry = sum >= kPlaceBase ? 1 : 0;
        r.place(i) = static_cast<int16_t>(sum - kPlaceBase * carry);
        any |= r.place(i);
    }
    // A carry out of the highest place: the sum reached 60^5.
    if (carry == 1) r.place(kFirstPlace) = kOverflowMark;
    return carry == 1 || any != 0;
}

// r = |a| − |b| for |a| ≥ |b|, r's sign left alone; true when some place of r
// is not zero.
bool subtractPlaces(const SexagesimalNumber& a, const SexagesimalNumber& b, SexagesimalNumber& r) {
    int borrow = 0;
    int any = 0;
    for (int i = kLastPlace; i >= kFirstPlace; --i) {
        // A difference below 0 borrows one unit of the place above, worth 60
        // here. Place -4 never needs to, as |a| ≥ |b|: its difference stays
        // as it is, so a top place folded above 59 comes out right too.
        const int difference = a.place(i) - b.place(i) - borrow;
        borrow = difference < 0 ? 1 : 0;
        r.place(i) = static_cast<int16_t>(difference + kPlaceBase * borrow);
        any |= r.place(i);
    }
    return any != 0;
}

// a + b when `magnitudesAdd`, otherwise the larger magnitude less the
// smaller; the sign is a's unless b's magnitude was the larger and is taken
// away, and a zero result is positive.
SexagesimalNumber combine(const SexagesimalNumber& a, const SexagesimalNumber& b, bool magnitudesAdd) {
    SexagesimalNumber r;
    bool negative = sexIsNegative(a);
    bool nonzero = false;
    if (magnitudesAdd) {
        nonzero = addPlaces(a, b, r);
    } else {
        const bool aLarger = sexMagnitudeGreater(a, b);
        nonzero = aLarger ? subtractPlaces(a, b, r) : subtractPlaces(b, a, r);
        // Taking a larger b from a turns the sign of a around.
        negative = aLarger == negative;
    }
    r.sign = negative && nonzero ? 1 : 0;
    return r;
}

}  // namespace

SexagesimalNumber sexAddMagnitudes(SexagesimalNumber a, SexagesimalNumber b) {
    SexagesimalNumber r;
    addPlaces(a, b, r);
    return r;
}

SexagesimalNumber sexSubtractMagnitudes(SexagesimalNumber a, SexagesimalNumber b) {
    SexagesimalNumber r;
    subtractPlaces(a, b, r);
    return r;
}

SexagesimalNumber sexAdd(SexagesimalNumber a, SexagesimalNumber b) {
    return combine(a, b, sexIsNegative(a) == sexIsNegative(b));
}

SexagesimalNumber sexSubtract(SexagesimalNumber a, SexagesimalNumber b) {
    return combine(a, b, sexIsNegative(a) != sexIsNegative(b));
}

}  // namespace talmorix
