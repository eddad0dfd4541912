// The grammar of a typed number: the entry's state and one step per key
// class. Every step either refuses the key, leaving the state exactly as it
// was, or accepts it and says what the entry line shows for it. Nothing here
// touches the screen or the calculator state.
#pragma once

#include <cstdint>
#include <string_view>

#include "notation/display_text.h"
#include "notation/modes.h"

namespace talmorix {

// The longest number the entry holds as stored (letters as one character
// each), and the longest run of digits in one group. Only leading zeros can
// reach either limit.
constexpr int kMaxEntryText = 55;
constexpr int kMaxGroupDigits = 10;

// A run of characters held in place, so that an entry allocates nothing.
template <int Capacity>
using EntryChars = FixedText<Capacity>;

// The notation recognised so far; the sexagesimal kinds carry the letter of
// the mode they bring when typed in Decimal mode.
enum class EntryKind : char {
    none = 0,
    decimal = 'D',
    sexagesimal = 'S',
    greek = 'G',
    chinese = 'C',
    zodiacal = 'Z',
};

// What the entry is typing now; each stage counts or numbers its part.
enum class EntryStage : uint8_t {
    plainDigits,       // kind none: `number` digits typed (0: nothing typed)
    decimals,          // kind D: `number` digits typed after the point
    integerGroup,      // kind S: integer group `number` (2 ... 5) is open
    fractionPlace,     // S, G, Z and C: fraction place `number` is open
    tenThousandths,    // kind C: ten-thousandths group `number` (1 ... 3) is open
    zodiacalField,     // kind Z: the field after R (sign, or degrees)
    zodiacalDegrees,   // kind Z: the degrees after S
};

struct EntryPosition {
    EntryStage stage = EntryStage::plainDigits;
    int16_t number = 0;
};

constexpr bool operator==(EntryPosition a, EntryPosition b) { return a.stage == b.stage && a.number == b.number; }
constexpr bool operator!=(EntryPosition a, EntryPosition b) { return !(a == b); }

constexpr EntryPosition at(EntryStage stage, int number = 0) { return {stage, static_cast<int16_t>(number)}; }

constexpr int16_t kMaxPlainDigits = 18;
// A plain integer of this many digits is decimal whatever its value.
constexpr int16_t kDecimalIntegerDigits = 10;
// ",", ";", D, R and S follow a plain integer of at most this many digits.
constexpr int16_t kMaxDigitsBeforeMark = 9;
constexpr int16_t kMaxDecimals = 18;
constexpr int16_t kSecondIntegerGroup = 2;
constexpr int16_t kLastIntegerGroup = 5;
constexpr int16_t kMaxFractionPlaces = 12;
constexpr int16_t kTenThousandthsGroups = 3;
// After the ten-thousandths a Chinese fraction has nine places; they are
// numbered 4 ... 12, so that both kinds of fraction end at place 12.
constexpr int16_t kMaxChineseFractionPlaces = 9;
constexpr int16_t kFirstChineseFractionPlace = kMaxFractionPlaces - kMaxChineseFractionPlaces + 1;

constexpr bool isNothingTyped(EntryPosition position) { return position == at(EntryStage::plainDigits, 0); }
constexpr bool isZodiacalField(EntryPosition position) {
    return position.stage == EntryStage::zodiacalField || position.stage == EntryStage::zodiacalDegrees;
}
constexpr bool isPlainIntegerBeforeMark(EntryPosition position) {
    return position.stage == EntryStage::plainDigits && position.number >= 1 &&
           position.number <= kMaxDigitsBeforeMark;
}

// Plain integers at or above these cannot close as the integer part of a
// sexagesimal number, or as a count of zodiacal circles.
constexpr int64_t kMaxCircles = 2159999;                  // 360 × it stays below 60^5
constexpr int64_t kTenThousand = 10000;
constexpr int64_t kZodiacalFieldLimit = 30;
constexpr int64_t kMaxZodiacalSign = 11;

struct EntryState {
    // The number as typed up to the last separator, letters as typed in
    // upper case; the digits of the open group stay in entryGroup.
    EntryChars<kMaxEntryText> entryText;
    EntryChars<kMaxGroupDigits> entryGroup;
    EntryKind entryKind = EntryKind::none;
    EntryPosition entryPosition;
    // The closed groups of a sexagesimal integer part, or of the Chinese
    // ten-thousandths; always 0 in kind none.
    int32_t runningValue = 0;
    bool entryNegative = false;
};

bool operator==(const EntryState& a, const EntryState& b);
inline bool operator!=(const EntryState& a, const EntryState& b) { return !(a == b); }

// What the entry line shows for a key: characters written at the cursor,
// columns erased to its left, or the sign column rewritten.
struct EntryEcho {
    bool accepted = false;
    char written[2] = {};
    uint8_t writtenLength = 0;
    uint8_t erasedColumns = 0;
    bool signChanged = false;

    std::string_view text() const { return {written, writtenLength}; }
};

EntryState startEntry(char firstDigit);

EntryEcho typeDigit(EntryState& entry, char digit);
EntryEcho typePoint(EntryState& entry);
EntryEcho typeComma(EntryState& entry);
// `mode` decides whether a lone integer below 60 before ";" is Sexagesimal.
EntryEcho typeSemicolon(EntryState& entry, Mode mode);
// C: the sign, in any state.
EntryEcho typeNegate(EntryState& entry);
// D: the end of a Chinese integer part.
EntryEcho typeChineseInteger(EntryState& entry);
// F: the end of the Chinese ten-thousandths.
EntryEcho typeCloseTenThousandths(EntryState& entry);
// R: the end of the zodiacal circle count.
EntryEcho typeCircles(EntryState& entry);
// S: the end of the zodiacal sign.
EntryEcho typeZodiacalSign(EntryState& entry);
EntryEcho typeBackspace(EntryState& entry);

// The step of `character`; any other character is refused.
EntryEcho typeEntryCharacter(EntryState& entry, uint8_t character, Mode mode);

}  // namespace talmorix
