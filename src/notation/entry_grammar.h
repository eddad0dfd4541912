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

// entryPosition, by kind:
//   none         0 ... 18     digits in entryText (0: nothing typed)
//   decimal     -1 ... -19    -1 minus the digits after the point
//   sexagesimal  2 ... 5      the integer group being typed
//   S, G, Z     -1 ... -12    -p while fraction place p is typed
//   chinese   -100 ... -102   ten-thousandths group 1, 2 or 3 being typed
//   chinese     -4 ... -12    -(p + 3) while place p (1 ... 9) of the
//                             fraction of a ten-thousandth is typed
//   zodiacal   254            the field after R (sign, or degrees)
//   zodiacal   255            the degrees after S
constexpr int16_t kNothingTyped = 0;
constexpr int16_t kMaxPlainDigits = 18;
// ",", ";", D, R and S follow a plain integer of at most this many digits.
constexpr int16_t kMaxDigitsBeforeMark = 9;
constexpr int16_t kMaxDecimals = 18;
constexpr int16_t kSecondIntegerGroup = 2;
constexpr int16_t kLastIntegerGroup = 5;
constexpr int16_t kMaxFractionPlaces = 12;
constexpr int16_t kTenThousandthsGroups = 3;
constexpr int16_t kFirstTenThousandths = -100;
constexpr int16_t kLastTenThousandths = kFirstTenThousandths - (kTenThousandthsGroups - 1);
constexpr int16_t kChineseFractionOffset = 3;
constexpr int16_t kMaxChineseFractionPlaces = kMaxFractionPlaces - kChineseFractionOffset;
constexpr int16_t kAfterCircles = 254;
constexpr int16_t kAfterZodiacalSign = 255;

constexpr int16_t decimalPosition(int decimalsTyped) { return static_cast<int16_t>(-1 - decimalsTyped); }
constexpr int16_t fractionPosition(int place) { return static_cast<int16_t>(-place); }
constexpr int16_t chineseFractionPosition(int place) {
    return static_cast<int16_t>(-(place + kChineseFractionOffset));
}
// group 1 ... 3 of the ten-thousandths.
constexpr int16_t tenThousandthsPosition(int group) { return static_cast<int16_t>(kFirstTenThousandths + 1 - group); }

constexpr bool isTenThousandths(int16_t position) {
    return position <= kFirstTenThousandths && position >= kLastTenThousandths;
}
constexpr bool isZodiacalField(int16_t position) {
    return position == kAfterCircles || position == kAfterZodiacalSign;
}
// A fraction place after ";" or after the Chinese ten-thousandths; the last
// place of both is the same position.
constexpr bool isFractionPlace(int16_t position) {
    return position <= fractionPosition(1) && position >= fractionPosition(kMaxFractionPlaces);
}
constexpr bool isLastFractionPlace(int16_t position) { return position <= fractionPosition(kMaxFractionPlaces); }
constexpr bool isPlainIntegerBeforeMark(int16_t position) {
    return position >= 1 && position <= kMaxDigitsBeforeMark;
}

// Plain integers at or above these cannot close as the integer part of a
// sexagesimal number, or as a count of zodiacal circles.
constexpr int64_t kSexagesimalIntegerLimit = 777600000;  // 60^5
constexpr int64_t kMaxCircles = 2159999;                  // 360 × it stays below 60^5
constexpr int64_t kTenThousand = 10000;
constexpr int64_t kZodiacalFieldLimit = 30;
constexpr int64_t kMaxZodiacalSign = 11;
constexpr int64_t kPlaceBase = 60;

struct EntryState {
    // The number as typed up to the last separator, letters as typed in
    // upper case; the digits of the open group stay in entryGroup.
    EntryChars<kMaxEntryText> entryText;
    EntryChars<kMaxGroupDigits> entryGroup;
    EntryKind entryKind = EntryKind::none;
    int16_t entryPosition = kNothingTyped;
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

// True for the characters the grammar has a step for.
bool isEntryCharacter(uint8_t character);
// The step of `character`; any other character is refused.
EntryEcho typeEntryCharacter(EntryState& entry, uint8_t character, Mode mode);

}  // namespace talmorix
