// The sexagesimal operations against their frozen previous form: on seeded
// random operands of many shapes both must give the same record, every place
// and the sign byte, marks included.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <utility>

#include "previous_arithmetic.h"
#include "random_sexagesimal.h"
#include "sexagesimal/add_subtract.h"
#include "sexagesimal/constants.h"
#include "sexagesimal/divide.h"
#include "sexagesimal/multiply.h"
#include "sexagesimal/square_root.h"

namespace talmorix {
namespace {

using testing::RandomSexagesimal;

// Fewer cases under the sanitizers, which slow the operations several times over.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALMORIX_SAMENESS_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TALMORIX_SAMENESS_SANITIZED)
constexpr int kCaseScale = 4;
#else
constexpr int kCaseScale = 1;
#endif
constexpr int kCasesPerOperation = 150000 / kCaseScale;
constexpr int kLargestFoldedPlace = 60 * 60 - 1;  // 59,59 folded into place -4

struct Operands {
    SexagesimalNumber a;
    SexagesimalNumber b;
};

using Binary = SexagesimalNumber (*)(SexagesimalNumber, SexagesimalNumber);
using Draw = Operands (*)(RandomSexagesimal&);

std::string recordText(const SexagesimalNumber& x) {
    std::string text = "sign " + std::to_string(x.sign) + " places";
    for (int16_t d : x.digits) text += " " + std::to_string(d);
    return text;
}

bool sameRecord(const SexagesimalNumber& a, const SexagesimalNumber& b) {
    if (a.sign != b.sign) return false;
    for (int i = 0; i < kPlaceCount; ++i)
        if (a.digits[i] != b.digits[i]) return false;
    return true;
}

int clampPlace(int p) { return p < kFirstPlace ? kFirstPlace : (p > kLastPlace ? kLastPlace : p); }

// Now and then a sign byte other than 0 and 1, on zero too: the operations
// must treat it as they always did.
void oddSign(RandomSexagesimal& random, SexagesimalNumber& x) {
    if (random.between(0, 15) == 0) x.sign = static_cast<uint8_t>(random.between(0, 255));
}

SexagesimalNumber unitOfLastPlace() {
    SexagesimalNumber u{};
    u.place(kLastPlace) = 1;
    return u;
}

// A digit at one place and nothing else: a power of sixty times a digit.
SexagesimalNumber singleDigit(int place, int digit) {
    SexagesimalNumber x{};
    x.place(place) = static_cast<int16_t>(digit);
    return x;
}

// Only places ... last can be nonzero, with `digit` at place last.
SexagesimalNumber endingAt(RandomSexagesimal& random, int last, int digit) {
    SexagesimalNumber x = random.withLeadingPlace(random.between(kFirstPlace, last));
    for (int i = last + 1; i <= kLastPlace; ++i) x.place(i) = 0;
    x.place(last) = static_cast<int16_t>(digit);
    return x;
}

// A short number: at most `span` places from a random leading place.
SexagesimalNumber shortNumber(RandomSexagesimal& random, int span) {
    const int first = random.between(kFirstPlace, kLastPlace);
    const int last = clampPlace(first + random.between(0, span - 1));
    SexagesimalNumber x{};
    for (int i = first; i <= last; ++i) x.place(i) = static_cast<int16_t>(random.between(0, 59));
    x.place(first) = static_cast<int16_t>(random.between(1, 59));
    if (random.coin()) x.sign = 1;
    return x;
}

// Now and then the overflow mark in place -4, as an unchecked result would
// carry it into the next operation. (A divisor with the division-by-zero
// mark never ends its correction loop, so that mark is not drawn.)
void markNowAndThen(RandomSexagesimal& random, SexagesimalNumber& x) {
    if (random.between(0, 31) == 0) x.place(kFirstPlace) = kOverflowMark;
}

// Now and then a place of 60 below the top: outside normal form, where the
// operations must still do exactly what they did.
void sixtyNowAndThen(RandomSexagesimal& random, SexagesimalNumber& x) {
    if (random.between(0, 31) == 0) x.place(random.between(kFirstPlace + 1, kLastPlace)) = 60;
}

Operands anyPair(RandomSexagesimal& random) {
    Operands o{random.any(), random.any()};
    oddSign(random, o.a);
    oddSign(random, o.b);
    markNowAndThen(random, o.a);
    markNowAndThen(random, o.b);
    sixtyNowAndThen(random, random.coin() ? o.a : o.b);
    return o;
}

// Leading places whose sum (for products) or difference (for quotients) lies
// in low ... high, which puts the result's first digit near there.
Operands leadingPlacesNear(RandomSexagesimal& random, int low, int high, bool difference) {
    const int pb = random.between(kFirstPlace, kLastPlace);
    const int target = random.between(low, high);
    const int pa = clampPlace(difference ? target + pb : target - pb);
    return {random.withLeadingPlace(pa), random.withLeadingPlace(pb)};
}

// Equal magnitudes, one unit apart, or the same number: the borrow chains
// and the zero results.
Operands nearlyEqual(RandomSexagesimal& random) {
    SexagesimalNumber a = random.any();
    SexagesimalNumber b = a;
    switch (random.between(0, 3)) {
    case 0:
        b.sign = a.sign == 0 ? 1 : 0;
        break;
    case 1:
        b = previous::sexAddMagnitudes(a, unitOfLastPlace());
        if (sexIsOverflow(b)) b = a;
        b.sign = random.coin() ? 1 : 0;
        break;
    case 2:
        if (!previous::sexIsZero(a)) b = previous::sexSubtractMagnitudes(a, unitOfLastPlace());
        b.sign = random.coin() ? 1 : 0;
        break;
    default:
        break;
    }
    return {a, b};
}

// Column 16 is a·b of the two last places, an odd multiple of 30, and
// column 17 is empty: an exact tie of the guard. Or column 17 gets one pair
// more, which moves g off the tie or by whole units.
Operands guardTie(RandomSexagesimal& random) {
    int x = 0;
    int y = 0;
    do {
        x = random.between(1, 59);
        y = random.between(1, 59);
    } while (x * y % 60 != 30);
    const int i = random.between(1, kLastPlace);
    Operands o{endingAt(random, i, x), endingAt(random, 16 - i, y)};
    if (i >= 2 && random.coin()) {
        o.a.place(i - 1) = 0;  // keeps column 16 to the one pair
        const int step = 60 / std::gcd(x, 60);  // x × a multiple of step is whole units of g
        o.b.place(17 - i) = static_cast<int16_t>(random.coin() ? random.between(1, 59)
                                                               : step * random.between(0, 60 / step - 1));
    }
    return o;
}

// Digits drawn from halves, quarters and the extremes on both sides.
Operands simpleDigits(RandomSexagesimal& random) {
    constexpr int kSimple[] = {0, 1, 15, 20, 30, 40, 45, 59};
    Operands o{};
    for (SexagesimalNumber* x : {&o.a, &o.b}) {
        const int first = random.between(kFirstPlace, kLastPlace);
        for (int i = first; i <= kLastPlace; ++i)
            if (random.between(0, 2) != 0) x->place(i) = static_cast<int16_t>(kSimple[random.between(0, 7)]);
        if (!previous::sexIsZero(*x) && random.coin()) x->sign = 1;
    }
    return o;
}

Operands productDraw(RandomSexagesimal& random) {
    switch (random.between(0, 5)) {
    case 0:
        return anyPair(random);
    case 1:
        return leadingPlacesNear(random, -6, -2, false);
    case 2:
        return guardTie(random);
    case 3:
        return simpleDigits(random);
    case 4:
        return {shortNumber(random, 4), random.any()};
    default:
        return leadingPlacesNear(random, 10, 20, false);
    }
}

// A divisor that is a digit times a power of sixty: the quotient is the
// dividend shifted, so place 16 repeats one of its digits, 30 among them.
Operands powerOfSixtyDivisor(RandomSexagesimal& random) {
    const int digits[] = {1, 2, 30, 59};
    Operands o{random.any(), singleDigit(random.between(kFirstPlace, kLastPlace), digits[random.between(0, 3)])};
    if (random.coin()) o.a.place(kLastPlace) = 30;
    return o;
}

// a = q × b with short q and b, so the product is exact and the division
// ends early with a zero remainder.
Operands exactQuotient(RandomSexagesimal& random) {
    const SexagesimalNumber q = shortNumber(random, 5);
    const SexagesimalNumber b = shortNumber(random, 5);
    const SexagesimalNumber a = previous::sexMultiply(q, b);
    return {sexIsOverflow(a) ? q : a, b};
}

Operands quotientDraw(RandomSexagesimal& random) {
    switch (random.between(0, 6)) {
    case 0:
        return anyPair(random);
    case 1:
        return leadingPlacesNear(random, -7, -3, true);
    case 2:
        return leadingPlacesNear(random, 13, 18, true);
    case 3:
        return powerOfSixtyDivisor(random);
    case 4:
        return exactQuotient(random);
    case 5:
        return simpleDigits(random);
    default:
        return nearlyEqual(random);
    }
}

// A number in the working form of division: place -4 up to 59,59 folded.
SexagesimalNumber workingForm(RandomSexagesimal& random) {
    SexagesimalNumber x = random.any();
    x.sign = 0;
    x.place(kFirstPlace) = static_cast<int16_t>(random.coin() ? random.between(0, kLargestFoldedPlace)
                                                              : random.between(0, 59));
    return x;
}

// Working-form operands, the larger first, as division subtracts them.
Operands workingFormPair(RandomSexagesimal& random) {
    Operands o{workingForm(random), workingForm(random)};
    if (random.between(0, 3) == 0) o.b = o.a;
    if (previous::sexMagnitudeGreater(o.b, o.a)) std::swap(o.a, o.b);
    return o;
}

// A nonzero radicand: any shape, a given leading place, or an exact square.
Operands radicandDraw(RandomSexagesimal& random) {
    SexagesimalNumber x{};
    switch (random.between(0, 3)) {
    case 0:
        x = random.any();
        break;
    case 1:
        x = random.withLeadingPlace(random.between(kFirstPlace, kLastPlace));
        break;
    case 2: {
        const SexagesimalNumber r = shortNumber(random, 8);
        x = previous::sexMultiply(r, r);
        if (sexIsOverflow(x)) x = r;
        break;
    }
    default:
        x = simpleDigits(random).a;
        break;
    }
    oddSign(random, x);
    markNowAndThen(random, x);
    sixtyNowAndThen(random, x);
    if (previous::sexIsZero(x)) x = unitOfLastPlace();
    return {x, sexZero};
}

SexagesimalNumber currentSquareRoot(SexagesimalNumber x, SexagesimalNumber) { return sexSquareRoot(x); }
SexagesimalNumber previousSquareRoot(SexagesimalNumber x, SexagesimalNumber) {
    return previous::sexSquareRoot(x);
}

struct Sameness {
    const char* name;
    Binary current;
    Binary frozen;
    Draw draw;
    uint64_t seed;
};

void expectSame(const Sameness& s) {
    RandomSexagesimal random(s.seed);
    int failures = 0;
    for (int n = 0; n < kCasesPerOperation && failures < testing::kMaxReportedFailures; ++n) {
        const Operands o = s.draw(random);
        const SexagesimalNumber got = s.current(o.a, o.b);
        const SexagesimalNumber want = s.frozen(o.a, o.b);
        if (sameRecord(got, want)) continue;
        ++failures;
        ADD_FAILURE() << s.name << ", " << random.where(n) << "\n  a = " << recordText(o.a)
                      << "\n  b = " << recordText(o.b) << "\n  now " << recordText(got)
                      << "\n  was " << recordText(want);
    }
}

TEST(SexagesimalSameness, Multiply) {
    expectSame({"sexMultiply", sexMultiply, previous::sexMultiply, productDraw, 0x3A170005ULL});
}

TEST(SexagesimalSameness, Divide) {
    const Sameness operations[] = {
        {"sexDivide", sexDivide, previous::sexDivide, quotientDraw, 0xD1F0006ULL},
        {"sexDivide by places", sexDivideByPlaces, previous::sexDivide, quotientDraw, 0xD1F0006ULL},
    };
    for (const Sameness& s : operations) expectSame(s);
}

TEST(SexagesimalSameness, SquareRoot) {
    expectSame({"sexSquareRoot", currentSquareRoot, previousSquareRoot, radicandDraw, 0x5A770007ULL});
}

TEST(SexagesimalSameness, ZeroTestAndComparison) {
    RandomSexagesimal random(0x2E70009ULL);
    int failures = 0;
    for (int n = 0; n < kCasesPerOperation && failures < testing::kMaxReportedFailures; ++n) {
        const Operands o = random.coin() ? workingFormPair(random) : anyPair(random);
        const bool zeroSame = sexIsZero(o.a) == previous::sexIsZero(o.a);
        const bool greaterSame = sexMagnitudeGreater(o.a, o.b) == previous::sexMagnitudeGreater(o.a, o.b) &&
                                 sexMagnitudeGreater(o.b, o.a) == previous::sexMagnitudeGreater(o.b, o.a);
        if (zeroSame && greaterSame) continue;
        ++failures;
        ADD_FAILURE() << random.where(n) << "\n  a = " << recordText(o.a) << "\n  b = " << recordText(o.b);
    }
}

}  // namespace
}  // namespace talmorix
