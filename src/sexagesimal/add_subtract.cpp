#include "sexagesimal/add_subtract.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace talmorix {

namespace {

// r = |a| + |b| place by place with the overflow mark; r's sign is left
// alone. True when some place of r is not zero.
bool addOneByOne(const SexagesimalNumber& a, const SexagesimalNumber& b, SexagesimalNumber& r) {
    int carry = 0;
    for (int i = kLastPlace; i >= kFirstPlace; --i) {
        const int s = a.place(i) + b.place(i) + carry;
        carry = s >= 60 ? 1 : 0;
        r.place(i) = static_cast<int16_t>(s - 60 * carry);
    }
    if (carry == 1) r.place(kFirstPlace) = kOverflowMark;
    return !sexIsZero(r);
}

// r = |a| − |b| place by place, place -4 not reduced; r's sign is left alone.
// True when some place of r is not zero.
bool subtractOneByOne(const SexagesimalNumber& a, const SexagesimalNumber& b,
                      SexagesimalNumber& r) {
    int borrow = 0;
    for (int i = kLastPlace; i >= kFirstPlace; --i) {
        const int d = a.place(i) - b.place(i) - borrow;
        borrow = d < 0 ? 1 : 0;
        r.place(i) = static_cast<int16_t>(d + 60 * borrow);
    }
    return !sexIsZero(r);
}

#if defined(__SSE2__)

// The same place-by-place rules with all places at once, in 16-bit lanes.
// Taken when every place is in 0 ... 16383, so that no lane leaves 16 bits.
// Places -4 ... 3, 0 ... 7 and 8 ... 15: three overlapping groups of eight.
constexpr int kLowGroup = 0;
constexpr int kMiddleGroup = 4;
constexpr int kHighGroup = 12;

struct Lanes {
    __m128i low;
    __m128i middle;
    __m128i high;
};

inline Lanes load(const SexagesimalNumber& x) {
    const auto at = [&](int first) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(x.digits + first));
    };
    return {at(kLowGroup), at(kMiddleGroup), at(kHighGroup)};
}

// The groups are written low first, so the overlaps get the same lanes twice.
inline void store(const Lanes& l, SexagesimalNumber& r) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r.digits + kLowGroup), l.low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r.digits + kMiddleGroup), l.middle);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r.digits + kHighGroup), l.high);
}

// The places of a and b together, to test them all at once.
inline __m128i allPlaces(const Lanes& a, const Lanes& b) {
    return _mm_or_si128(_mm_or_si128(_mm_or_si128(a.low, a.middle), a.high),
                        _mm_or_si128(_mm_or_si128(b.low, b.middle), b.high));
}

// Every place in 0 ... 16383: neither of the two top bits is set anywhere.
inline bool fitLanes(__m128i places) {
    constexpr int kHighBytes = 0xAAAA;
    return (_mm_movemask_epi8(_mm_or_si128(places, _mm_slli_epi16(places, 1))) & kHighBytes) == 0;
}

inline bool anyNonzero(__m128i places) {
    return _mm_movemask_epi8(_mm_cmpeq_epi16(places, _mm_setzero_si128())) != 0xFFFF;
}

inline __m128i reversed(__m128i v) {
    v = _mm_shufflelo_epi16(v, 0x1B);
    v = _mm_shufflehi_epi16(v, 0x1B);
    return _mm_shuffle_epi32(v, 0x4E);
}

// Bit j set where place 15 − j is greater than `bound`; `falling` holds the
// three groups with their lanes reversed.
inline int placesAbove(const Lanes& falling, __m128i bound) {
    const __m128i high = _mm_cmpgt_epi16(falling.high, bound);
    const __m128i middle = _mm_cmpgt_epi16(falling.middle, bound);
    const __m128i low = _mm_cmpgt_epi16(falling.low, bound);
    const int upper = _mm_movemask_epi8(_mm_packs_epi16(high, middle));
    const int top = _mm_movemask_epi8(_mm_packs_epi16(low, low)) >> 4 & 0xF;
    return upper | top << 16;
}

// Bit j of the result: a carry (or borrow) comes into place 15 − j, given
// where one is made and where one is made or passed on.
inline int ripple(int generate, int generateOrPass) {
    return (generateOrPass + generate) ^ generateOrPass ^ generate;
}

// All ones in the lanes whose place receives a carry.
inline Lanes carryLanes(int carries) {
    const __m128i fromLow = _mm_set_epi16(1, 2, 4, 8, 16, 32, 64, 128);
    const __m128i fromHigh = _mm_set_epi16(0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000,
                                           static_cast<int16_t>(0x8000));
    const __m128i bits = _mm_set1_epi16(static_cast<int16_t>(carries));
    const __m128i topBits = _mm_set1_epi16(static_cast<int16_t>(carries >> 4));
    const auto has = [](__m128i v, __m128i bit) {
        return _mm_cmpeq_epi16(_mm_and_si128(v, bit), bit);
    };
    return {has(topBits, fromHigh), has(bits, fromHigh), has(bits, fromLow)};
}

inline Lanes fallingOrder(const Lanes& l) {
    return {reversed(l.low), reversed(l.middle), reversed(l.high)};
}

inline __m128i addLane(__m128i sum, __m128i carry) {
    const __m128i s = _mm_sub_epi16(sum, carry);
    const __m128i over = _mm_cmpgt_epi16(s, _mm_set1_epi16(59));
    return _mm_sub_epi16(s, _mm_and_si128(over, _mm_set1_epi16(60)));
}

inline __m128i subtractLane(__m128i difference, __m128i borrow) {
    const __m128i d = _mm_add_epi16(difference, borrow);
    const __m128i under = _mm_cmplt_epi16(d, _mm_setzero_si128());
    return _mm_add_epi16(d, _mm_and_si128(under, _mm_set1_epi16(60)));
}

inline Lanes both(const Lanes& x, const Lanes& y) {
    return {_mm_and_si128(x.low, y.low), _mm_and_si128(x.middle, y.middle),
            _mm_and_si128(x.high, y.high)};
}

inline Lanes either(const Lanes& x, const Lanes& y) {
    return {_mm_or_si128(x.low, y.low), _mm_or_si128(x.middle, y.middle),
            _mm_or_si128(x.high, y.high)};
}

// Each lane takes the lane of the place below it (place 15 takes zeros). The
// low group's last lane is left zero: the middle group overwrites that place.
inline Lanes fromPlaceBelow(const Lanes& x) {
    return {_mm_srli_si128(x.low, 2),
            _mm_or_si128(_mm_srli_si128(x.middle, 2), _mm_slli_si128(x.high, 14)),
            _mm_srli_si128(x.high, 2)};
}

// All ones in the lanes that receive a carry (or borrow), from the lanes that
// make one and those that pass one on. A carry made below is passed on once
// by shifting; when a passed carry meets a second place that passes it on,
// the binary addition of the place masks ripples them all.
inline Lanes carriesInto(const Lanes& make, const Lanes& pass, const Lanes& falling,
                         __m128i makeAbove, __m128i passAbove) {
    const Lanes made = fromPlaceBelow(make);
    const Lanes passed = fromPlaceBelow(both(pass, made));
    const Lanes again = both(pass, passed);
    const __m128i any = _mm_or_si128(_mm_or_si128(again.low, again.middle), again.high);
    if (_mm_movemask_epi8(any) == 0) return either(made, passed);
    return carryLanes(ripple(placesAbove(falling, makeAbove), placesAbove(falling, passAbove)));
}

// True when a carry (or borrow) leaves place -4, the low group's first lane.
inline bool outOfTop(const Lanes& make, const Lanes& pass, const Lanes& carries) {
    const __m128i out = _mm_or_si128(make.low, _mm_and_si128(pass.low, carries.low));
    return (_mm_movemask_epi8(out) & 1) != 0;
}

// r = |a| + |b|; true when a carry leaves place -4. A place sum of 60 or more
// makes a carry, 59 passes one on.
inline bool addInLanes(const Lanes& a, const Lanes& b, SexagesimalNumber& r) {
    const Lanes s{_mm_add_epi16(a.low, b.low), _mm_add_epi16(a.middle, b.middle),
                  _mm_add_epi16(a.high, b.high)};
    const __m128i fiftyNine = _mm_set1_epi16(59);
    const Lanes make{_mm_cmpgt_epi16(s.low, fiftyNine), _mm_cmpgt_epi16(s.middle, fiftyNine),
                     _mm_cmpgt_epi16(s.high, fiftyNine)};
    const Lanes pass{_mm_cmpeq_epi16(s.low, fiftyNine), _mm_cmpeq_epi16(s.middle, fiftyNine),
                     _mm_cmpeq_epi16(s.high, fiftyNine)};
    const Lanes c = carriesInto(make, pass, fallingOrder(s), fiftyNine, _mm_set1_epi16(58));
    store({addLane(s.low, c.low), addLane(s.middle, c.middle), addLane(s.high, c.high)}, r);
    return outOfTop(make, pass, c);
}

// r = |a| − |b| with place -4 not reduced; true when some place is not zero.
// A difference below 0 makes a borrow, 0 passes one on; the ripple looks at
// the negated difference, which makes one above 0.
inline bool subtractInLanes(const Lanes& a, const Lanes& b, SexagesimalNumber& r) {
    const Lanes d{_mm_sub_epi16(a.low, b.low), _mm_sub_epi16(a.middle, b.middle),
                  _mm_sub_epi16(a.high, b.high)};
    const __m128i zero = _mm_setzero_si128();
    const Lanes make{_mm_cmplt_epi16(d.low, zero), _mm_cmplt_epi16(d.middle, zero),
                     _mm_cmplt_epi16(d.high, zero)};
    const Lanes pass{_mm_cmpeq_epi16(d.low, zero), _mm_cmpeq_epi16(d.middle, zero),
                     _mm_cmpeq_epi16(d.high, zero)};
    const Lanes negated{_mm_sub_epi16(b.low, a.low), _mm_sub_epi16(b.middle, a.middle),
                        _mm_sub_epi16(b.high, a.high)};
    const Lanes c = carriesInto(make, pass, fallingOrder(negated), zero, _mm_set1_epi16(-1));
    const Lanes result{subtractLane(d.low, c.low), subtractLane(d.middle, c.middle),
                       subtractLane(d.high, c.high)};
    store(result, r);
    return anyNonzero(_mm_or_si128(_mm_or_si128(result.low, result.middle), result.high));
}

#endif

// r = |a| + |b| with the overflow mark; r's sign is left alone. True when
// some place of r is not zero.
inline bool addPlaces(const SexagesimalNumber& a, const SexagesimalNumber& b,
                      SexagesimalNumber& r, bool inLanes = true) {
#if defined(__SSE2__)
    if (!inLanes) return addOneByOne(a, b, r);
    const Lanes la = load(a);
    const Lanes lb = load(b);
    const __m128i places = allPlaces(la, lb);
    if (fitLanes(places)) {
        // No place is negative, so the sum is zero only when both are.
        const bool overflow = addInLanes(la, lb, r);
        if (overflow) r.place(kFirstPlace) = kOverflowMark;
        return overflow || anyNonzero(places);
    }
#endif
    return addOneByOne(a, b, r);
}

// r = |a| − |b|, place -4 not reduced; r's sign is left alone. True when some
// place of r is not zero.
inline bool subtractPlaces(const SexagesimalNumber& a, const SexagesimalNumber& b,
                           SexagesimalNumber& r, bool inLanes = true) {
#if defined(__SSE2__)
    if (!inLanes) return subtractOneByOne(a, b, r);
    const Lanes la = load(a);
    const Lanes lb = load(b);
    if (fitLanes(allPlaces(la, lb))) return subtractInLanes(la, lb, r);
#endif
    return subtractOneByOne(a, b, r);
}

// a + b when `sameWay` (the magnitudes add), a − b otherwise, with the sign of
// a when the magnitudes add or |a| is the larger, and no negative zero.
inline SexagesimalNumber combine(const SexagesimalNumber& a, const SexagesimalNumber& b,
                                 bool sameWay, bool inLanes = true) {
    SexagesimalNumber r;
    const bool aNegative = sexIsNegative(a);
    bool nonzero = false;
    bool negative = aNegative;
    if (sameWay) {
        nonzero = addPlaces(a, b, r, inLanes);
    } else {
        const bool aLarger = sexMagnitudeGreater(a, b);
        nonzero = aLarger ? subtractPlaces(a, b, r, inLanes) : subtractPlaces(b, a, r, inLanes);
        negative = aLarger == aNegative;
    }
    r.sign = negative && nonzero ? 1 : 0;
    return r;
}

}  // namespace

SexagesimalNumber sexAddMagnitudes(SexagesimalNumber a, SexagesimalNumber b) {
    SexagesimalNumber r;
    addPlaces(a, b, r);
    r.sign = 0;
    return r;
}

SexagesimalNumber sexSubtractMagnitudes(SexagesimalNumber a, SexagesimalNumber b) {
    SexagesimalNumber r;
    subtractPlaces(a, b, r);
    r.sign = 0;
    return r;
}

SexagesimalNumber sexAdd(SexagesimalNumber a, SexagesimalNumber b) {
    return combine(a, b, sexIsNegative(a) == sexIsNegative(b));
}

SexagesimalNumber sexSubtract(SexagesimalNumber a, SexagesimalNumber b) {
    return combine(a, b, sexIsNegative(a) != sexIsNegative(b));
}

SexagesimalNumber sexAddMagnitudesPlaceByPlace(SexagesimalNumber a, SexagesimalNumber b) {
    SexagesimalNumber r;
    addOneByOne(a, b, r);
    r.sign = 0;
    return r;
}

SexagesimalNumber sexSubtractMagnitudesPlaceByPlace(SexagesimalNumber a, SexagesimalNumber b) {
    SexagesimalNumber r;
    subtractOneByOne(a, b, r);
    r.sign = 0;
    return r;
}

SexagesimalNumber sexAddPlaceByPlace(SexagesimalNumber a, SexagesimalNumber b) {
    return combine(a, b, sexIsNegative(a) == sexIsNegative(b), false);
}

SexagesimalNumber sexSubtractPlaceByPlace(SexagesimalNumber a, SexagesimalNumber b) {
    return combine(a, b, sexIsNegative(a) != sexIsNegative(b), false);
}

}  // namespace talmorix
