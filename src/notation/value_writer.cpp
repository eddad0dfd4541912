/*
 * Turns values into plain text without padding. writeValueText lets the mode pick a layout, and
 * its helpers append to one string, whole part first and then the fraction up to its last nonzero
 * place. writeLetterText starts from the Greek layout and converts that text. writeDecimalText
 * works apart from them: it searches for the shortest digits that survive a round trip, then
 * places the point itself. Nothing is kept between calls.
 */
#include "notation/value_writer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <charconv>
#include <optional>

#include "notation/modes.h"
#include "sexagesimal/constants.h"
#include "sexagesimal/multiply.h"

namespace talmorix {

namespace {

// Scans down from the last place and stops at 0, so a result of 0 means no fraction; place 0
// itself is not examined.
int lastNonzeroPlace(const SexagesimalNumber& x) {
    int k = kLastPlace;
    while (k > 0 && x.place(k) == 0) --k;
    return k;
}

// Places first ... last joined by ",".
void appendPlaces(std::string& s, const SexagesimalNumber& x, int first, int last) {
    // An empty range (first above last) appends nothing; appendChinese relies on this when there
    // is no remainder.
    for (int i = first; i <= last; ++i) {
        if (i > first) s += ',';
        s += std::to_string(x.place(i));
    }
}

// Zeros inside the fraction stay and those after it go: places 5, 0, 30, 0 give ";5,0,30".
void appendFraction(std::string& s, const SexagesimalNumber& x) {
    const int k = lastNonzeroPlace(x);
    if (k == 0) return;
    s += ';';
    appendPlaces(s, x, 1, k);
}

// For 5000;5,0,30 the fraction times 10000 is 834 and a remainder of 43,20; 834 is 13,54 in base
// 60, hence "5000D13,54F43,20".
void appendChinese(std::string& s, const SexagesimalNumber& x) {
    s += std::to_string(sexIntegerPart(x));
    s += 'D';
    SexagesimalNumber fraction = x;
    // The caller has already written the "-", and the whole part stands before the D, so both are
    // removed before multiplying.
    fraction.sign = 0;
    for (int i = kFirstPlace; i <= 0; ++i) fraction.place(i) = 0;
    // A fraction of fifteen places times 10000 is exact within fifteen places.
    const SexagesimalNumber parts = sexMultiply(fraction, sex10000);
    const int k = lastNonzeroPlace(parts);
    // No remainder does not mean no ten-thousandths: a fraction of ;30 gives exactly 5000, written
    // "1,23,20F".
    if (k == 0 && sexIsZero(parts)) return;
    // The product stays below 10000, which is 2,46,40, so no place above -2 can be filled.
    int first = -2;
    while (first < 0 && parts.place(first) == 0) ++first;
    appendPlaces(s, parts, first, 0);
    s += 'F';
    appendPlaces(s, parts, 1, k);
}

}  // namespace

std::string writeValueText(const SexagesimalNumber& value, Mode mode) {
    std::string s;
    // The second test keeps a zero that carries a sign from being written as "-0".
    if (value.sign != 0 && !sexIsZero(value)) s += '-';
    const int64_t integer = sexIntegerPart(value);
    switch (mode) {
        case Mode::sexagesimal: {
            // Leading zero places are skipped but place 0 is not, so a zero still gives "0".
            int first = kFirstPlace;
            while (first < 0 && value.place(first) == 0) ++first;
            appendPlaces(s, value, first, 0);
            // 90 becomes "1,30;", while 7, with a single place, stays "7" because appendFraction
            // adds nothing.
            if (lastNonzeroPlace(value) == 0 && first < 0)
                s += ';';
            else
                appendFraction(s, value);
            break;
        }
        case Mode::zodiacal:
            // 5000 holds 13 circles of 360, leaving 320, which is 10 signs of 30 and 20 degrees:
            // "13R10S20".
            s += std::to_string(integer / kDegreesPerCircle) + 'R' +
                 std::to_string(integer % kDegreesPerCircle / kDegreesPerSign) + 'S' +
                 std::to_string(integer % kDegreesPerSign);
            appendFraction(s, value);
            break;
        case Mode::chinese:
            appendChinese(s, value);
            break;
        default:  // Greek
            s += std::to_string(integer);
            appendFraction(s, value);
            break;
    }
    return s;
}

std::string writeLetterText(const SexagesimalNumber& value, Numerals numerals, AbjadOrder order) {
    std::string digits = writeValueText(value, Mode::greek);
    // An empty result means the text has no letter form; the digits are then returned unchanged.
    std::optional<std::string> letters = inLetterNumerals(digits, numerals, order);
    return letters ? *letters : digits;
}

std::string writeDecimalText(DecimalValue value) {
    char text[64];
    if (!std::isfinite(value)) {
        std::snprintf(text, sizeof text, "%Lg", value);
        return text;
    }
    // Negative zero compares equal to 0 too, so it also loses its sign here.
    if (value == 0) return "0.";
    // The fewest significant digits that read back to the same value; the
    // correctly rounded text of that length does when any text of it does.
    constexpr int kMostDigits = 21;  // always enough for a 64-bit significand
    for (int digits = 1; digits <= kMostDigits; ++digits) {
        // One digit stands before the point, so the precision is one less than the number of
        // digits.
        std::snprintf(text, sizeof text, "%.*Le", digits - 1, value);
        DecimalValue back = 0;
        const char* end = text;
        while (*end != '\0') ++end;
        std::from_chars(text, end, back, std::chars_format::scientific);
        if (back == value) break;
    }
    // text is [-]d[.ddd]e±x: its digits and its power of ten.
    std::string_view t(text);
    const bool negative = t.front() == '-';
    if (negative) t.remove_prefix(1);
    const size_t e = t.find('e');
    std::string digits;
    for (char c : t.substr(0, e)) {
        if (c != '.') digits += c;
    }
    const int exponent = std::atoi(std::string(t.substr(e + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int count = static_cast<int>(digits.size());
    std::string s = negative ? "-" : "";
    constexpr int kFixedFrom = -7;
    constexpr int kFixedTo = 17;
    // exponent is the power of ten of the first digit, so it alone decides between fixed point and
    // scientific form.
    if (exponent >= kFixedFrom && exponent <= kFixedTo) {
        if (exponent < 0) {
            s += "0.";
            // 0.00025 has digits 25 and exponent -4, so three zeros follow the point.
            s.append(static_cast<size_t>(-exponent - 1), '0');
            s += digits;
        } else if (count <= exponent + 1) {
            s += digits;
            // 1200 has digits 12 and exponent 3, so two zeros fill the gap before the point.
            s.append(static_cast<size_t>(exponent + 1 - count), '0');
            s += '.';
        } else {
            // 12.5 has digits 125 and exponent 1, so two digits go before the point.
            s += digits.substr(0, static_cast<size_t>(exponent + 1));
            s += '.';
            s += digits.substr(static_cast<size_t>(exponent + 1));
        }
        return s;
    }
    s += digits.substr(0, 1);
    // A single digit takes no point, as in "1e20".
    if (count > 1) s += '.' + digits.substr(1);
    s += 'e' + std::to_string(exponent);
    return s;
}

}  // namespace talmorix
