/*
 * Converts base-60 numbers between digits and Greek or abjad letters, in UTF-8 text. When reading,
 * readLetterNumerals splits the text at blanks into places, addToPlace adds up the letters of one
 * place, and closePlace checks the sum and stores it in the LetterReading; the first error ends
 * the reading with a reason in `why`. When writing, inLetterNumerals checks a digit string group
 * by group and has greekNumeral or abjadNumeral spell each value. Both directions share the letter
 * tables. readUndottedReadings fills in the choices that addToPlace needs for undotted Arabic
 * shapes, so it has to run before such text is read.
 */
#include "notation/letter_numerals.h"

#include <cstdint>

namespace talmorix {

namespace {

constexpr int kIntegerPlaceLimit = 360;
constexpr int kPlaceLimit = 60;
constexpr int kNoClass = 10000;  // above the largest letter, the thousand

// ---------------------------------------------------------------- UTF-8

// The code point starting at s[i] and its length; a broken sequence is one
// byte of U+FFFD.
char32_t codePointAt(std::string_view s, size_t i, size_t& length) {
    // Plain char may be signed, which would make the comparisons with 0x80 and above fail.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    length = 1;
    if (c < 0x80) return c;
    // The lead byte gives the length of the sequence. Continuation bytes (0x80 to 0xBF) and bytes
    // from 0xF8 up cannot lead and give 0.
    const size_t n = c >= 0xF8 ? 0 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (n == 0 || i + n > s.size()) return 0xFFFD;
    // The shift leaves the payload bits of the lead byte: for n = 2 the mask is 0x1F, so the bytes
    // CE B1 give 0x0E, then 0x0E << 6 | 0x31 = 0x3B1, alpha.
    char32_t cp = c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Set only on success; the error returns above leave it at 1, so the caller goes on at the
    // next byte.
    length = n;
    return cp;
}

// The inverse of codePointAt: 0x3B1 becomes 0xC0 | 0x0E = CE and 0x80 | 0x31 = B1.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// ---------------------------------------------------------------- letters

// The letters of each value, units, tens, hundreds (index value/unit - 1).
constexpr char32_t kGreekUnits[] = {0x3B1, 0x3B2, 0x3B3, 0x3B4, 0x3B5, 0x3DB, 0x3B6, 0x3B7, 0x3B8};
// These tables also decide which form is written; further forms of a letter that are only read
// belong in the switch of greekValue. The ninth entry here is the koppa, 90.
constexpr char32_t kGreekTens[] = {0x3B9, 0x3BA, 0x3BB, 0x3BC, 0x3BD, 0x3BE, 0x3BF, 0x3C0, 0x3D9};
constexpr char32_t kGreekHundreds[] = {0x3C1, 0x3C3, 0x3C4, 0x3C5, 0x3C6, 0x3C7, 0x3C8, 0x3C9, 0x3E1};

constexpr char32_t kAbjadUnits[] = {0x627, 0x628, 0x62C, 0x62F, 0x647, 0x648, 0x632, 0x62D, 0x637};
constexpr char32_t kEasternTens[] = {0x64A, 0x643, 0x644, 0x645, 0x646, 0x633, 0x639, 0x641, 0x635};
constexpr char32_t kEasternHundreds[] = {0x642, 0x631, 0x634, 0x62A, 0x62B, 0x62E, 0x630, 0x636, 0x638};
constexpr char32_t kEasternThousand = 0x63A;
// The two orders differ at 60, 90, 300, 800, 900 and 1000. The letter 0x633, for one, is 60 in the
// eastern order and 300 in the Maghribi.
constexpr char32_t kMaghribiTens[] = {0x64A, 0x643, 0x644, 0x645, 0x646, 0x635, 0x639, 0x641, 0x636};
constexpr char32_t kMaghribiHundreds[] = {0x642, 0x631, 0x633, 0x62A, 0x62B, 0x62E, 0x630, 0x638, 0x63A};
constexpr char32_t kMaghribiThousand = 0x634;

constexpr char32_t kGreekZero = 0x14D;   // ō, as the editions print the zero sign
constexpr char32_t kArabicZero = 0x660;  // ٠

constexpr char32_t kUndottedBeh = 0x66E;                         // ٮ: ب ت ث
constexpr char32_t kUndottedQaf = 0x66F, kUndottedFeh = 0x6A1;  // ٯ ڡ: ف ق

// Counts from 1, so that 0 can mean "not found" and the result times 1, 10 or 100 is the letter's
// value.
int indexIn(const char32_t (&letters)[9], char32_t cp) {
    for (int k = 0; k < 9; ++k)
        if (letters[k] == cp) return k + 1;
    return 0;
}

// The value of a Greek letter in any of its forms, or 0.
int greekValue(char32_t cp) {
    // Capitals lie 0x20 below their small letters. 0x3A2 is unassigned and is left out because
    // adding 0x20 would turn it into the final sigma, 200.
    if (cp >= 0x391 && cp <= 0x3A9 && cp != 0x3A2) cp += 0x20;  // capitals
    switch (cp) {
        case 0x3DA: case 0x3DC: case 0x3DD: return 6;  // stigma, digamma
        case 0x3D8: case 0x3DE: case 0x3DF: return 90;  // the koppas
        case 0x3E0: return 900;
        case 0x3D0: return 2;                       // ϐ
        case 0x3F5: return 5;                       // ϵ
        case 0x3D1: return 9;                       // ϑ
        case 0x3F0: return 20;                      // ϰ
        case 0x3D6: return 80;                      // ϖ
        case 0x3F1: return 100;                     // ϱ
        case 0x3C2: case 0x3F2: case 0x3F9: return 200;  // final and lunate sigma
        case 0x3D5: return 500;                     // ϕ
        default: break;
    }
    if (int k = indexIn(kGreekUnits, cp)) return k;
    if (int k = indexIn(kGreekTens, cp)) return 10 * k;
    if (int k = indexIn(kGreekHundreds, cp)) return 100 * k;
    return 0;
}

// The value of an abjad letter in any of its forms, or 0; -1 for an undotted
// shape that stands for several letters.
int abjadValue(char32_t cp, AbjadOrder order) {
    switch (cp) {
        case 0x622: case 0x623: case 0x625: case 0x671: return 1;  // alif with hamza or madda
        case 0x6C1: case 0x6BE: case 0x6D5: return 5;              // the forms of ha
        case 0x649: case 0x6CC: return 10;  // ya undotted at the end, and the Persian ya
        case 0x6A9: return 20;              // the Persian kaf
        case 0x6A2: return 80;              // the Maghribi fa, dotted below
        case 0x6A7: return 100;             // the Maghribi qaf, one dot above
        case kUndottedBeh: case kUndottedQaf: case kUndottedFeh: return -1;
        default: break;
    }
    const bool eastern = order == AbjadOrder::eastern;
    // The order has to be known before the tables are searched: 0x63A is 1000 in the eastern order
    // but 900 in the Maghribi, and 0x634 is 300 or 1000.
    if (cp == (eastern ? kEasternThousand : kMaghribiThousand)) return 1000;
    if (int k = indexIn(kAbjadUnits, cp)) return k;
    if (int k = indexIn(eastern ? kEasternTens : kMaghribiTens, cp)) return 10 * k;
    if (int k = indexIn(eastern ? kEasternHundreds : kMaghribiHundreds, cp)) return 100 * k;
    return 0;
}

bool isGreekLetter(char32_t cp) { return greekValue(cp) > 0; }
// Wider than the set of numerals, so that a letter without a value, such as a bare hamza, gets its
// own message in addToPlace. The ranges take in the tatweel and the superscript alif too, hence
// marks must be tested before letters.
bool isArabicLetter(char32_t cp) { return (cp >= 0x620 && cp <= 0x64A) || (cp >= 0x66E && cp <= 0x6D5); }
// The Arabic zeros 0x660 and 0x6F0 are missing here because isZeroSign reads them as numerals.
bool isDigit(char32_t cp) {
    return (cp >= '0' && cp <= '9') || (cp >= 0x661 && cp <= 0x669) || (cp >= 0x6F1 && cp <= 0x6F9);
}

// Blanks separate the places of a number. A line break is not among them and makes the reading
// fail.
bool isBlank(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0xA0 || cp == 0x2009 || cp == 0x202F; }

// Marks a numeral may carry that add nothing to its value: keraiai, overlines
// combining and spacing, the direction marks and joiners of Arabic text, the
// tatweel and the vowel signs.
bool isIgnoredMark(char32_t cp) {
    switch (cp) {
        case 0x374: case 0x2B9: case 0x2032: case '\'':        // keraia, modifier prime, prime
        case 0x304: case 0x305: case 0x33F: case 0x203E: case 0xAF:  // overlines and macrons
        case 0x200C: case 0x200D: case 0x200E: case 0x200F: case 0x61C: case 0x640:
            return true;
        default: return (cp >= 0x64B && cp <= 0x65F) || cp == 0x670;
    }
}

bool isOverline(char32_t cp) { return cp == 0x304 || cp == 0x305; }

// Zero signs: ō Ō, the Greek zero sign 𐆊, the Arabic zeros ٠ ۰ (a Latin o
// with a combining overline is read where it stands, below).
bool isZeroSign(char32_t cp) { return cp == 0x14D || cp == 0x14C || cp == 0x1018A || cp == 0x660 || cp == 0x6F0; }

// The half: 𐅵 or 𐅶, or ∠ with or without its keraia.
bool isHalfSign(char32_t cp) { return cp == 0x10175 || cp == 0x10176 || cp == 0x2220; }

const char* className(int unit) {
    switch (unit) {
        case 1: return "units";
        case 10: return "tens";
        case 100: return "hundreds";
        default: return "thousands";
    }
}

int classOf(int value) { return value >= 1000 ? 1000 : value >= 100 ? 100 : value >= 10 ? 10 : 1; }

enum class Script { none, greek, abjad };

std::string undottedWhy(char32_t cp) {
    return cp == kUndottedBeh ? "an undotted \u066E, which may be \u0628, \u062A or \u062B: name its reading with --abjad-undotted"
                              : "an undotted \u066F, which may be \u0641 or \u0642: name its reading with --abjad-undotted";
}

// The place being read. `text` holds its source characters, for the messages and to tell that a
// place has begun: one made of ignored marks alone is not empty, and closePlace refuses it.
// `lastClass` starts above the thousand so that any first letter passes the order check.
struct Place {
    std::string text;
    int value = 0;
    int letters = 0;
    int lastClass = kNoClass;
    bool zero = false;
    bool half = false;
    bool empty() const { return text.empty(); }
};

// Returns false so that a caller can record the reason and leave in one statement.
bool fail(LetterReading& r, std::string why) {
    r.why = std::move(why);
    return false;
}

// A place's code point: a letter, a zero sign, a half or a mark.
bool addToPlace(LetterReading& r, Place& place, char32_t cp, char32_t next, const NumeralReading& reading,
                Script& script) {
    // Comes first because some marks fall within the ranges of isArabicLetter.
    if (isIgnoredMark(cp)) return true;
    if (isZeroSign(cp) || ((cp == 'o' || cp == 'O') && isOverline(next))) {
        place.zero = true;
        return true;
    }
    if (isHalfSign(cp)) {
        if (place.half) return fail(r, "two halves in " + place.text);
        place.half = true;
        return true;
    }
    int value = 0;
    Script of = Script::none;
    if (isGreekLetter(cp)) {
        value = greekValue(cp);
        of = Script::greek;
    } else if (isArabicLetter(cp)) {
        value = abjadValue(cp, reading.abjad);
        // The undotted fa and qaf share one reading. A 0 means that none was chosen, which the
        // next check reports.
        if (value < 0) value = cp == kUndottedBeh ? reading.undottedBeh : reading.undottedQaf;
        if (value == 0 && (cp == kUndottedBeh || cp == kUndottedQaf || cp == kUndottedFeh))
            return fail(r, undottedWhy(cp));
        if (value == 0) return fail(r, "an Arabic letter that is not an abjad numeral");
        of = Script::abjad;
    } else if (isDigit(cp)) {
        return fail(r, "digits among letter numerals");
    } else {
        return fail(r, "a character that is not part of a letter numeral");
    }
    // `script` lives as long as the whole number, so a change of script between two places is
    // refused as well.
    if (script != Script::none && script != of) return fail(r, "Greek and abjad letters in one number");
    script = of;
    if (place.half) return fail(r, "a half before the letters of " + place.text);
    // Classes must fall strictly from letter to letter: 300, 40, 5 has the classes 100, 10, 1 and
    // sums to 345, while 5 before 40 is out of order and 40 before 30 repeats the tens.
    const int unit = classOf(value);
    if (unit == place.lastClass) return fail(r, std::string("two letters of the ") + className(unit) + " in " + place.text);
    if (unit > place.lastClass) return fail(r, "letters out of order in " + place.text + " (the largest goes first)");
    place.lastClass = unit;
    place.value += value;
    ++place.letters;
    return true;
}

// The place read, at `index` (0 the integer place).
bool closePlace(LetterReading& r, const Place& place, int index) {
    // A zero sign may stand with a half, since only letters contradict it; a half alone also makes
    // a place.
    if (place.zero && place.letters > 0) return fail(r, "a zero sign among the letters of " + place.text);
    if (!place.zero && place.letters == 0 && !place.half) return fail(r, "a place without a numeral: " + place.text);
    if (index == 0) {
        if (place.value >= kIntegerPlaceLimit)
            return fail(r, "an integer place of 360 or more: " + place.text + " (" + std::to_string(place.value) + ")");
        r.integer = place.value;
    } else {
        if (place.value >= kPlaceLimit)
            return fail(r, "a place of 60 or more: " + place.text + " (" + std::to_string(place.value) + ")");
        // Places past kLetterKeptPlaces are checked and counted in `places`, but their values are
        // not stored.
        if (index <= kLetterKeptPlaces) r.fraction[index] = place.value;
        r.places = index;
    }
    if (place.half) {
        // Half a unit is 30 of the next place: the letters for 12 with a half sign give integer
        // 12, fraction[1] = 30 and places = 1.
        if (index + 1 <= kLetterKeptPlaces) r.fraction[index + 1] = kPlaceLimit / 2;
        r.places = index + 1;
    }
    return true;
}

}  // namespace

bool startsLetterNumerals(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        size_t length = 0;
        const char32_t cp = codePointAt(text, i, length);
        // The test for 0x80 keeps the ASCII apostrophe, an ignored mark inside a numeral, from
        // being skipped at the start of a text.
        if (cp >= 0x80 && isIgnoredMark(cp)) {  // a leading overline or direction mark
            i += length;
            continue;
        }
        if (isGreekLetter(cp) || isArabicLetter(cp) || isZeroSign(cp) || isHalfSign(cp)) return true;
        // A Latin o counts only with its overline, so an ordinary word beginning with o is not
        // taken for a numeral.
        if (cp == 'o' || cp == 'O') {
            size_t nextLength = 0;
            return i + 1 < text.size() && isOverline(codePointAt(text, i + 1, nextLength));
        }
        return false;
    }
    return false;
}

LetterReading readLetterNumerals(std::string_view text, const NumeralReading& reading) {
    LetterReading r;
    Script script = Script::none;
    Place place;
    int index = 0;
    bool halfSeen = false;
    size_t i = 0;
    // Runs one step past the end, where a made-up blank closes the last place like any other. The
    // letters for 12, 30 and 5 with blanks between them give integer 12, fraction[1] = 30,
    // fraction[2] = 5 and places = 2.
    while (i <= text.size()) {
        size_t length = 1;
        const char32_t cp = i < text.size() ? codePointAt(text, i, length) : U' ';
        if (isBlank(cp)) {
            if (!place.empty()) {
                // The half has already filled the place after it, so another place would claim the
                // same position.
                if (halfSeen) {
                    fail(r, "a half on a place other than the last");
                    return r;
                }
                if (!closePlace(r, place, index)) return r;
                halfSeen = place.half;
                ++index;
                place = Place{};
            }
            i += length;
            continue;
        }
        size_t nextLength = 0;
        const char32_t next = i + length < text.size() ? codePointAt(text, i + length, nextLength) : 0;
        // Appended before the check, so that a message about this place shows the offending
        // character too.
        place.text.append(text.substr(i, length));
        if (!addToPlace(r, place, cp, next, reading, script)) return r;
        // A Latin o and its overline are the zero together.
        if ((cp == 'o' || cp == 'O') && isOverline(next)) {
            place.text.append(text.substr(i + length, nextLength));
            i += nextLength;
        }
        i += length;
    }
    if (index == 0) {
        fail(r, "no number");
        return r;
    }
    r.ok = true;
    return r;
}

// Takes 0 to 999, since each digit above 0 picks from a table of nine: 345 gives tau, mu, epsilon.
// Zero has no letter and needs its sign; a zero digit within a number is left out.
std::string greekNumeral(int value) {
    std::string out;
    if (value == 0) {
        appendUtf8(out, kGreekZero);
        return out;
    }
    const int hundreds = value / 100, tens = value / 10 % 10, units = value % 10;
    if (hundreds > 0) appendUtf8(out, kGreekHundreds[hundreds - 1]);
    if (tens > 0) appendUtf8(out, kGreekTens[tens - 1]);
    if (units > 0) appendUtf8(out, kGreekUnits[units - 1]);
    return out;
}

// The same range as greekNumeral, as the thousand letters are not used here. The units are alike
// in both orders.
std::string abjadNumeral(int value, AbjadOrder order) {
    std::string out;
    if (value == 0) {
        appendUtf8(out, kArabicZero);
        return out;
    }
    const bool eastern = order == AbjadOrder::eastern;
    const int hundreds = value / 100, tens = value / 10 % 10, units = value % 10;
    if (hundreds > 0) appendUtf8(out, eastern ? kEasternHundreds[hundreds - 1] : kMaghribiHundreds[hundreds - 1]);
    if (tens > 0) appendUtf8(out, eastern ? kEasternTens[tens - 1] : kMaghribiTens[tens - 1]);
    if (units > 0) appendUtf8(out, kAbjadUnits[units - 1]);
    return out;
}

// Takes an optional minus, an integer group, then ";" and groups separated by ",": "12;30,5"
// becomes the letters for 12, 30 and 5 with blanks between. Anything else gives nullopt, never a
// partial result.
std::optional<std::string> inLetterNumerals(std::string_view digits, Numerals numerals, AbjadOrder order) {
    if (numerals == Numerals::digits || digits.empty()) return std::nullopt;
    std::string out;
    size_t i = 0;
    // The minus is copied as it is; readLetterNumerals does not accept one.
    if (digits[0] == '-') {
        out += '-';
        ++i;
    }
    int index = 0;
    while (i < digits.size()) {
        int value = 0;
        const size_t start = i;
        while (i < digits.size() && digits[i] >= '0' && digits[i] <= '9' && i - start < 4)
            value = value * 10 + (digits[i++] - '0');
        // The loop above stops after four digits, which keeps `value` small; a fifth digit then
        // fails as a wrong separator below.
        if (i == start || value >= (index == 0 ? kIntegerPlaceLimit : kPlaceLimit)) return std::nullopt;
        if (index > 0) out += ' ';
        out += numerals == Numerals::greek ? greekNumeral(value) : abjadNumeral(value, order);
        if (i == digits.size()) break;
        // A separator at the very end is refused too, as no group follows it.
        if (digits[i] != (index == 0 ? ';' : ',') || i + 1 == digits.size()) return std::nullopt;
        ++i;
        ++index;
    }
    if (i < digits.size() || out.empty() || out == "-") return std::nullopt;
    return out;
}

bool readUndottedReadings(std::string_view letters, NumeralReading& reading, std::string& why) {
    // Cleared first, so earlier choices do not survive. A failure can come after one shape has
    // been set, so `reading` counts only when the result is true.
    reading.undottedBeh = 0;
    reading.undottedQaf = 0;
    size_t i = 0;
    bool any = false;
    while (i < letters.size()) {
        size_t length = 0;
        const char32_t cp = codePointAt(letters, i, length);
        i += length;
        if (isBlank(cp) || cp == ',') continue;
        int* shape = nullptr;
        int value = 0;
        // These letters have the same value in both abjad orders, so no AbjadOrder is needed.
        switch (cp) {
            case 0x628: shape = &reading.undottedBeh; value = 2; break;
            case 0x62A: shape = &reading.undottedBeh; value = 400; break;
            case 0x62B: shape = &reading.undottedBeh; value = 500; break;
            case 0x641: case 0x6A2: shape = &reading.undottedQaf; value = 80; break;
            case 0x642: case 0x6A7: shape = &reading.undottedQaf; value = 100; break;
            default:
                why = "only \u0628 \u062A \u062B (for \u066E) and \u0641 \u0642 (for \u066F \u06A1) name an undotted reading";
                return false;
        }
        // Naming the same letter twice is refused as well, since only the shape is checked.
        if (*shape != 0) {
            why = "two readings of one undotted shape";
            return false;
        }
        *shape = value;
        any = true;
    }
    if (!any) why = "no reading named";
    return any;
}

}  // namespace talmorix
