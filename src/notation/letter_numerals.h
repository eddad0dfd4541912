// Sexagesimal values in letter numerals, as the manuscripts write them: Greek
// alphabetic numerals and abjad letters, one numeral a place, the places
// separated by blanks, the integer place first (0-359), the fractional places
// after it (0-59). Within a numeral the letters go largest first, in logical
// order (abjad, written right to left, starts from its largest letter too).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace talmorix {

// How table values are written: in digits, or in one of the letter numerals.
enum class Numerals { digits, greek, abjad };

// The values of the abjad letters: the eastern order, or the Maghribi one,
// in which ص ض س ظ غ ش are 60, 90, 300, 800, 900 and 1000.
enum class AbjadOrder { eastern, maghribi };

struct NumeralReading {
    AbjadOrder abjad = AbjadOrder::eastern;
    // The values the undotted shapes stand for, where named: ٮ for ب, ت or ث,
    // ٯ and ڡ for ف or ق; 0 while unnamed, and such a shape is refused.
    int undottedBeh = 0;
    int undottedQaf = 0;
};

// The most places a reading keeps: place 16 decides the rounding to fifteen.
constexpr int kLetterKeptPlaces = 16;

struct LetterReading {
    bool ok = false;
    int integer = 0;
    int fraction[kLetterKeptPlaces + 1] = {};  // places 1 ... 16
    int places = 0;                             // fractional places written (a half counts the next place)
    std::string why;                            // when !ok: why the text is refused
};

// Whether `text` (trimmed, without its sign) is meant as letter numerals: it
// starts with a Greek or Arabic letter, a zero sign or a half.
bool startsLetterNumerals(std::string_view text);

// Reads `text` (trimmed, without its sign) as letter numerals, Greek or abjad.
LetterReading readLetterNumerals(std::string_view text, const NumeralReading& reading);

// One numeral of `value` (0-999): "λα", "ō" for 0; abjad "لا", "٠" for 0.
std::string greekNumeral(int value);
std::string abjadNumeral(int value, AbjadOrder order);

// A Greek-mode text of digits ("-31;25,0,7", "31") in `numerals`, or nothing
// when the text is not such a value or its integer part is above 359.
std::optional<std::string> inLetterNumerals(std::string_view digits, Numerals numerals, AbjadOrder order);

// The readings of the undotted shapes named by dotted letters ("ث ق"): each
// names the shape it is a dot-less form of. False with the reason otherwise.
bool readUndottedReadings(std::string_view letters, NumeralReading& reading, std::string& why);

}  // namespace talmorix
