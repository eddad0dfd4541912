#include "notation/format_sexagesimal.h"

#include <cstdint>

#include "notation/decimal_digits.h"
#include "notation/modes.h"
#include "sexagesimal/constants.h"
#include "sexagesimal/multiply.h"

namespace talmorix {

namespace {

constexpr int kShownPlaces = 12;         // nothing beyond place 12 is shown
constexpr int kChineseShownPlaces = 9;   // of the remaining fraction of a ten-thousandth
constexpr int kWholeNumberWidth = 17;    // Greek and Chinese integer field
constexpr int kCircleWidth = 9;          // Zodiacal circle count field

// Right-aligns n (not negative) in `width` columns, a minus sign directly
// before its first digit when `negative`.
void appendNumber(DisplayText& t, int32_t n, int width, bool negative) {
    t.append(integerText(n, width, negative).view());
}

// A base-60 place in two columns, a blank in front of a single digit.
void appendPlace(DisplayText& t, int place) { t.append(integerText(place, 2).view()); }

// Rounded to twelve places; a value whose rounding would reach 60^5 is cut
// after place 12 instead, so no impossible digit 60 is ever shown.
SexagesimalNumber shownValue(const SexagesimalNumber& value) {
    SexagesimalNumber r = sexRoundToPlace(value, kShownPlaces);
    if (!sexIsOverflow(r)) return r;
    r = value;
    for (int i = kShownPlaces + 1; i <= kLastPlace; ++i) r.place(i) = 0;
    if (sexIsZero(r)) r.sign = 0;
    return r;
}

void appendSexagesimalInteger(DisplayText& t, const SexagesimalNumber& x, bool negative) {
    t.append("   ");
    int first = kFirstPlace;
    while (first <= 0 && x.place(first) == 0) {
        t.append("   ");
        ++first;
    }
    if (first > 0) {  // all five integer places are 0
        t.clear();
        t.append(negative ? "               -0;" : "                0;");
        return;
    }
    if (negative) {
        t.removeLast();
        t.append('-');
    }
    for (int i = first; i <= 0; ++i) {
        appendPlace(t, x.place(i));
        t.append(i < 0 ? ',' : ';');
    }
}

void appendZodiacalInteger(DisplayText& t, int32_t degrees, bool negative) {
    appendNumber(t, degrees / kDegreesPerCircle, kCircleWidth, negative);
    t.append('r');
    appendNumber(t, degrees % kDegreesPerCircle / kDegreesPerSign, 3, false);
    t.append('s');
    appendNumber(t, degrees % kDegreesPerSign, 3, false);
    t.append(';');
}

// Places 1 ... k, k the last nonzero one up to `lastShown`, each followed by
// ","; then the last character (that "," or the mark before the fraction) goes.
void appendFraction(DisplayText& t, const SexagesimalNumber& x, int lastShown) {
    int k = lastShown;
    while (k > 0 && x.place(k) == 0) --k;
    for (int i = 1; i <= k; ++i) {
        appendPlace(t, x.place(i));
        t.append(',');
    }
    t.removeLast();
}

// The ten-thousandths in places -2 ... 0 closed by "f", then the remaining
// fraction of a ten-thousandth.
void appendChineseFraction(DisplayText& t, const SexagesimalNumber& x) {
    SexagesimalNumber fraction = x;
    fraction.sign = 0;
    for (int i = kFirstPlace; i <= 0; ++i) fraction.place(i) = 0;
    const SexagesimalNumber parts =
        sexRoundToPlace(sexMultiply(fraction, sex10000), kChineseShownPlaces);
    int first = -2;
    while (first < 0 && parts.place(first) == 0) {
        t.append("   ");
        ++first;
    }
    for (int i = first; i <= 0; ++i) {
        appendPlace(t, parts.place(i));
        t.append(i < 0 ? ',' : 'f');
    }
    t.append(' ');
    appendFraction(t, parts, kChineseShownPlaces);
}

}  // namespace

DisplayText formatSexagesimal(const SexagesimalNumber& value, Mode mode) {
    const SexagesimalNumber x = shownValue(value);
    const bool negative = x.sign != 0;
    const int32_t whole = static_cast<int32_t>(sexIntegerPart(x));
    DisplayText t;
    switch (mode) {
        case Mode::sexagesimal:
            appendSexagesimalInteger(t, x, negative);
            appendFraction(t, x, kShownPlaces);
            break;
        case Mode::zodiacal:
            appendZodiacalInteger(t, whole, negative);
            appendFraction(t, x, kShownPlaces);
            break;
        case Mode::chinese:
            appendNumber(t, whole, kWholeNumberWidth, negative);
            t.append('d');
            appendChineseFraction(t, x);
            break;
        default:  // Greek
            appendNumber(t, whole, kWholeNumberWidth, negative);
            t.append(';');
            appendFraction(t, x, kShownPlaces);
            break;
    }
    return t;
}

}  // namespace talmorix
