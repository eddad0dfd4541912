#include "sexagesimal/square_root.h"

#include <cmath>

#include "sexagesimal/constants.h"
#include "decimal/decimal_value.h"

namespace talmorix {

namespace {

// The working arrays are indexed like places: index 0 is the units digit of
// the part in use, negative indices are higher places. Only entries -26 ... 0
// (and the radicand's 1 ... 19) are ever looked at.
constexpr int kLowIndex = -26;
constexpr int kHighRadicand = 19;
// Root digits at most: places -2 ... 15. Each moves the radicand up two
// entries and D up one.
constexpr int kMostSteps = kLastPlace + 3;
// An index past entry 0: nothing in -26 ... 0 is nonzero.
constexpr int kNothing = 1;

// Shifting moves a window along a longer buffer instead of moving the
// entries; what leaves the window at the top is dropped as before. `top`
// bounds the window: every entry above it is zero.
struct Radicand {
    int buffer[kHighRadicand - kLowIndex + 1 + 2 * kMostSteps] = {};
    int base = -kLowIndex;
    int top = kNothing;
    int& operator[](int i) { return buffer[base + i]; }
};

struct Doubled {
    int buffer[0 - kLowIndex + 2 + kMostSteps] = {};
    int base = -kLowIndex;
    int top = kNothing;
    int& operator[](int i) { return buffer[base + i]; }
};

// D × s; entries above `top` are zero.
struct Product {
    int digits[0 - kLowIndex + 1] = {};
    int top = kNothing;
    int& operator[](int i) { return digits[i - kLowIndex]; }
};

int atLeastLow(int i) { return i < kLowIndex ? kLowIndex : i; }
int higher(int i, int j) { return atLeastLow(i < j ? i : j); }

// Adds s to D[0] and carries upward while a digit is 60 or more.
void addDigit(Doubled& d, int s) {
    d[0] += s;
    int i = 0;
    for (; i > kLowIndex && d[i] >= kPlaceBase; --i) {
        d[i - 1] += d[i] / kPlaceBase;
        d[i] %= kPlaceBase;
    }
    if (i < d.top) d.top = i;
}

// Over D's places, then on while a carry is left: the rest is zero.
void timesDigit(Doubled& d, int s, Product& t) {
    const int last = atLeastLow(d.top);
    int carry = 0;
    int q = 0;
    for (; q >= last; --q) {
        const int v = d[q] * s + carry;
        t[q] = v % kPlaceBase;
        carry = v / kPlaceBase;
    }
    for (; q >= kLowIndex && carry != 0; --q) {
        t[q] = carry % kPlaceBase;
        carry /= kPlaceBase;
    }
    for (int i = t.top; i <= q; ++i) t[i] = 0;  // a shorter product than the last one
    t.top = q + 1;
}

// T > R on entries -26 ... 0, compared from the top.
bool greaterThanRemainder(Product& t, Radicand& r) {
    for (int q = higher(t.top, r.top); q <= 0; ++q)
        if (t[q] != r[q]) return t[q] > r[q];
    return false;
}

// R − T on entries 0 ... -26 with borrows, over the places of both and on
// while a borrow is left; then the top is found again.
void subtractFromRemainder(Radicand& r, Product& t) {
    const int last = higher(t.top, r.top);
    int borrow = 0;
    int q = 0;
    for (; q >= last; --q) {
        const int v = r[q] - t[q] - borrow;
        borrow = v < 0 ? 1 : 0;
        r[q] = v + kPlaceBase * borrow;
    }
    for (; q >= kLowIndex && borrow != 0; --q) {
        const int v = r[q] - borrow;
        borrow = v < 0 ? 1 : 0;
        r[q] = v + kPlaceBase * borrow;
    }
    r.top = q + 1 < last ? q + 1 : last;
    while (r.top <= 0 && r[r.top] == 0) ++r.top;
}

void shiftUp(Doubled& d) {
    ++d.base;
    d.top = atLeastLow(d.top - 1);
}

// The two entries after 0 come into the part in use.
void shiftUp(Radicand& r) {
    r.base += 2;
    r.top = atLeastLow(r.top - 2);
}

template <typename Window>
int firstNonzeroIndex(Window& a) {
    for (int i = atLeastLow(a.top); i <= -1; ++i)
        if (a[i] != 0) return i;
    return 0;
}

// The next digit from the two leading digits of the remainder (raised by one
// unit) and of D, scaled by the distance between them; never too small.
DecimalValue estimateDigit(Radicand& r, Doubled& d) {
    const int a = firstNonzeroIndex(r);
    const int b = firstNonzeroIndex(d);
    DecimalValue fl = DecimalValue(kPlaceBase * r[a] + r[a + 1] + 1) / DecimalValue(kPlaceBase * d[b] + d[b + 1]);
    for (int i = a; i < b; ++i) fl *= kPlaceBase;
    for (int i = b; i < a; ++i) fl /= kPlaceBase;
    return fl;
}

}  // namespace

SexagesimalNumber sexSquareRoot(SexagesimalNumber x) {
    int p = kFirstPlace;
    while (p < kLastPlace && x.place(p) == 0) ++p;
    const int leading = p;
    if (p % 2 != 0) ++p;  // -3 and -1 are odd too

    Radicand R;
    for (int q = kFirstPlace; q <= kLastPlace; ++q) R[q - p] = x.place(q);
    R.top = leading - p;
    Doubled D;
    Product T;
    int k = p / 2;
    SexagesimalNumber r = sexZero;

    int s = static_cast<int>(std::sqrt(DecimalValue(kPlaceBase * R[-1] + R[0])));
    DecimalValue fl = 0;
    do {
        addDigit(D, s);
        timesDigit(D, s, T);
        while (greaterThanRemainder(T, R)) {
            --s;
            --D[0];
            timesDigit(D, s, T);
        }
        subtractFromRemainder(R, T);
        r.place(k) = static_cast<int16_t>(s);
        addDigit(D, s);
        shiftUp(D);
        shiftUp(R);
        ++k;
        fl = estimateDigit(R, D);
        s = fl >= kPlaceBase ? kLargestDigit : static_cast<int>(fl);
    } while (k <= kLastPlace);

    if (fl >= kHalfBase) r = sexRoundToPlace(r, kLastPlace);
    r.sign = 0;
    return r;
}

}  // namespace talmorix
