#include "sexagesimal/square_root.h"

#include <cmath>

#include "sexagesimal/constants.h"
#include "sexagesimal/decimal_value.h"

namespace talmorix {

namespace {

// The working arrays are indexed like places: index 0 is the units digit of
// the part in use, negative indices are higher places.
constexpr int kLowIndex = -26;
constexpr int kHighRadicand = 19;

struct Radicand {
    int digits[kHighRadicand - kLowIndex + 1] = {};
    int& operator[](int i) { return digits[i - kLowIndex]; }
};

struct Working {
    int digits[0 - kLowIndex + 1] = {};
    int& operator[](int i) { return digits[i - kLowIndex]; }
};

// Adds s to D[0] and carries upward while a digit is 60 or more.
void addDigit(Working& d, int s) {
    d[0] += s;
    for (int i = 0; i > kLowIndex && d[i] >= 60; --i) {
        d[i - 1] += d[i] / 60;
        d[i] %= 60;
    }
}

Working timesDigit(Working& d, int s) {
    Working t;
    int carry = 0;
    for (int q = 0; q >= kLowIndex; --q) {
        const int v = d[q] * s + carry;
        t[q] = v % 60;
        carry = v / 60;
    }
    return t;
}

// T > R on entries -26 ... 0, compared from the top.
bool greaterThanRemainder(Working& t, Radicand& r) {
    for (int q = kLowIndex; q <= 0; ++q)
        if (t[q] != r[q]) return t[q] > r[q];
    return false;
}

void subtractFromRemainder(Radicand& r, Working& t) {
    int borrow = 0;
    for (int q = 0; q >= kLowIndex; --q) {
        int v = r[q] - t[q] - borrow;
        borrow = v < 0 ? 1 : 0;
        r[q] = v + 60 * borrow;
    }
}

template <typename Array>
int firstNonzeroIndex(Array& a) {
    for (int i = kLowIndex; i <= -1; ++i)
        if (a[i] != 0) return i;
    return 0;
}

// The next digit from the two leading digits of the remainder (raised by one
// unit) and of D, scaled by the distance between them; never too small.
DecimalValue estimateDigit(Radicand& r, Working& d) {
    const int a = firstNonzeroIndex(r);
    const int b = firstNonzeroIndex(d);
    DecimalValue fl = DecimalValue(60 * r[a] + r[a + 1] + 1) / DecimalValue(60 * d[b] + d[b + 1]);
    for (int i = a; i < b; ++i) fl *= 60.0L;
    for (int i = b; i < a; ++i) fl /= 60.0L;
    return fl;
}

}  // namespace

SexagesimalNumber sexSquareRoot(SexagesimalNumber x) {
    int p = kFirstPlace;
    while (p < kLastPlace && x.place(p) == 0) ++p;
    if (p % 2 != 0) ++p;  // -3 and -1 are odd too

    Radicand R;
    for (int q = kFirstPlace; q <= kLastPlace; ++q) R[q - p] = x.place(q);
    Working D;
    int k = p / 2;
    SexagesimalNumber r = sexZero;

    int s = static_cast<int>(std::sqrt(DecimalValue(60 * R[-1] + R[0])));
    DecimalValue fl = 0;
    do {
        addDigit(D, s);
        Working T = timesDigit(D, s);
        while (greaterThanRemainder(T, R)) {
            --s;
            --D[0];
            T = timesDigit(D, s);
        }
        subtractFromRemainder(R, T);
        r.place(k) = static_cast<int16_t>(s);
        addDigit(D, s);
        for (int q = kLowIndex; q <= -1; ++q) D[q] = D[q + 1];
        D[0] = 0;
        for (int q = kLowIndex; q <= kHighRadicand - 2; ++q) R[q] = R[q + 2];
        R[kHighRadicand - 1] = R[kHighRadicand] = 0;
        ++k;
        fl = estimateDigit(R, D);
        s = fl >= 60 ? 59 : static_cast<int>(fl);
    } while (k <= kLastPlace);

    if (fl >= 30) r = sexRoundToPlace(r, kLastPlace);
    r.sign = 0;
    return r;
}

}  // namespace talmorix
