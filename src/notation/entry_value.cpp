/*
 * Turns the text of a finished entry into its value, a decimal number or a sexagesimal one.
 * finishEntry chooses the path by the entry's kind, and for the base-60 kinds it appends the open
 * group before sexagesimalOf picks a reader. One TextReader is then handed from helper to helper,
 * its cursor moving forward, so the order of the run and skip calls is the grammar of each
 * notation. The minus sign stays outside the text and is put on last.
 */
#include "notation/entry_value.h"

#include <charconv>
#include <string_view>

#include "notation/decimal_digits.h"
#include "notation/modes.h"
#include "sexagesimal/constants.h"
#include "sexagesimal/divide.h"

namespace talmorix {

namespace {

// The digits, point and room for a "0" on either side of it.
constexpr int kDecimalTextCapacity = kMaxPlainDigits + 1 + kMaxDecimals + 2;
// The finished text: the open group, or "0" for an empty one, appended.
using FinishedText = EntryChars<kMaxEntryText + 1>;

// Walks a finished text: runs of digits and the separators between them.
struct TextReader {
    std::string_view text;
    size_t at = 0;

    // The '\0' past the end is no digit and no mark, so run and skip stop there by themselves.
    char peek() const { return at < text.size() ? text[at] : '\0'; }
    bool skip(char c) {
        if (peek() != c) return false;
        ++at;
        return true;
    }
    // An empty run reads as 0.
    int64_t run() {
        const size_t start = at;
        while (isDigit(peek())) ++at;
        return digitsValue(text.substr(start, at - start));
    }
};

DecimalValue decimalOf(std::string_view text, bool negative) {
    // Digits are put on both sides of the point: "12" becomes "12.0" and ".5" becomes "0.5".
    EntryChars<kDecimalTextCapacity> normal;
    const size_t point = text.find('.');
    const std::string_view integer = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    normal.append(integer.empty() ? std::string_view("0") : integer);
    normal.append('.');
    normal.append(fraction.empty() ? std::string_view("0") : fraction);
    DecimalValue value = 0;
    std::from_chars(normal.chars, normal.chars + normal.length, value, std::chars_format::fixed);
    return negative && value != 0 ? -value : value;
}

// Fills the integer places from the units upward: 3661 gives 1 in each of the places 0, -1 and -2,
// and 0 above. Fraction places are left alone, and what does not fit above kFirstPlace is dropped.
void writeInteger(SexagesimalNumber& x, int64_t integer) {
    for (int i = 0; i >= kFirstPlace; --i) {
        x.place(i) = static_cast<int16_t>(integer % kPlaceBase);
        integer /= kPlaceBase;
    }
}

// The places from place 1 on: groups separated by ",".
void readFraction(TextReader& reader, SexagesimalNumber& x) {
    int place = 1;
    do {
        const int64_t value = reader.run();
        if (place <= kLastPlace) x.place(place++) = static_cast<int16_t>(value);
    } while (reader.skip(','));
}

// Base-60 groups separated by ",", the last one the units.
int64_t readGroups(TextReader& reader, int64_t value) {
    // `value` carries a group already read. With 1 passed in and "2,3" left, 1 * 60 + 2 = 62, then
    // 62 * 60 + 3 = 3723.
    do {
        value = value * kPlaceBase + reader.run();
    } while (reader.skip(','));
    return value;
}

SexagesimalNumber greekValue(TextReader& reader) {
    SexagesimalNumber x{};
    writeInteger(x, reader.run());
    if (reader.skip(';')) readFraction(reader, x);
    return x;
}

SexagesimalNumber sexagesimalValue(TextReader& reader) {
    SexagesimalNumber x{};
    writeInteger(x, readGroups(reader, 0));
    if (reader.skip(';')) readFraction(reader, x);
    return x;
}

SexagesimalNumber zodiacalValue(TextReader& reader) {
    int64_t circles = 0;
    int64_t sign = 0;
    // The mark behind a number tells what it counts, so the number is read first and moved to
    // circles or sign when R or S follows: "1R2S3" is 1 circle, 2 signs and 3 degrees.
    int64_t field = reader.run();
    if (reader.skip('R')) {
        circles = field;
        field = reader.run();
    }
    if (reader.skip('S')) {
        sign = field;
        field = reader.run();
    }
    SexagesimalNumber x{};
    writeInteger(x, kDegreesPerCircle * circles + kDegreesPerSign * sign + field);
    if (reader.skip(';')) readFraction(reader, x);
    return x;
}

// The integer part, then the ten-thousandths with the fraction of a
// ten-thousandth, which divided by 10000 is exact within fifteen places.
SexagesimalNumber chineseValue(TextReader& reader) {
    // Before "," this run is the leading group of the ten-thousandths, before F their whole count,
    // and otherwise the integer part.
    const int64_t first = reader.run();
    int64_t integer = 0;
    int64_t count = 0;
    if (reader.skip(',')) {
        count = readGroups(reader, first);
    } else if (reader.peek() == 'F') {
        count = first;
    } else {
        integer = first;
        if (reader.skip('D')) count = readGroups(reader, 0);
    }
    SexagesimalNumber tenThousandths{};
    writeInteger(tenThousandths, count);
    if (reader.skip('F')) readFraction(reader, tenThousandths);
    SexagesimalNumber x = sexDivide(tenThousandths, sex10000);
    // Must follow the division: it overwrites the quotient's integer places and keeps its
    // fraction, so the count has to be below 10000 for nothing to be lost.
    writeInteger(x, integer);
    return x;
}

SexagesimalNumber sexagesimalOf(EntryKind kind, std::string_view text, bool negative) {
    TextReader reader{text};
    SexagesimalNumber x{};
    switch (kind) {
        case EntryKind::greek: x = greekValue(reader); break;
        case EntryKind::sexagesimal: x = sexagesimalValue(reader); break;
        case EntryKind::zodiacal: x = zodiacalValue(reader); break;
        case EntryKind::chinese: x = chineseValue(reader); break;
        default: break;
    }
    // The readers build a magnitude; a zero stays unsigned even after a typed minus.
    x.sign = negative && !sexIsZero(x) ? 1 : 0;
    return x;
}

EntryNumber decimalNumber(std::string_view text, bool negative) {
    EntryNumber number;
    number.isDecimal = true;
    number.decimal = decimalOf(text, negative);
    return number;
}

EntryNumber plainInteger(const EntryState& entry, Mode mode) {
    TextReader reader{entry.entryText.view()};
    const int64_t value = reader.run();
    // 777599999 is the largest integer five base-60 places hold; beyond it the text is read again
    // as a decimal.
    if (isDecimalMode(mode) || entry.entryPosition.number >= kDecimalIntegerDigits || value >= kIntegerPartLimit)
        return decimalNumber(entry.entryText.view(), entry.entryNegative);
    EntryNumber number;
    writeInteger(number.sexagesimal, value);
    number.sexagesimal.sign = entry.entryNegative && value != 0 ? 1 : 0;
    number.notation = mode;
    return number;
}

}  // namespace

bool entryCanEnd(const EntryState& entry) {
    return !(entry.entryKind == EntryKind::none && isNothingTyped(entry.entryPosition));
}

EntryNumber finishEntry(const EntryState& entry, Mode mode) {
    if (entry.entryKind == EntryKind::none) return plainInteger(entry, mode);
    if (entry.entryKind == EntryKind::decimal) return decimalNumber(entry.entryText.view(), entry.entryNegative);
    FinishedText text;
    text.append(entry.entryText.view());
    text.append(entry.entryGroup.empty() ? std::string_view("0") : entry.entryGroup.view());
    EntryNumber number;
    number.sexagesimal = sexagesimalOf(entry.entryKind, text.view(), entry.entryNegative);
    // The kind's own value is its mode letter. The result is dereferenced unchecked, so a new kind
    // needs a letter that modeOfLetter knows.
    number.notation = *modeOfLetter(static_cast<char>(entry.entryKind));
    return number;
}

}  // namespace talmorix
