/*
 * Turns one line of text into a decimal value, a sexagesimal number or a short reason for refusing
 * it. The text is trimmed and loses its leading sign; letter numerals then branch off, and other
 * texts are cut into tokens whose marks choose the grammar that reads them. A grammar fills a
 * Parsed either with a decimal or with an integer and sixteen base-60 places, which
 * finishSexagesimal rounds and signs. A failing step returns false and leaves its reason in a
 * `why` string, which is passed on to the reading. Nothing is kept between calls.
 */
#include "notation/value_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "notation/decimal_digits.h"
#include "notation/echoed_text.h"
#include "notation/entry_grammar.h"
#include "notation/modes.h"
#include "sexagesimal/constants.h"

namespace talmorix {

namespace {

// ---------------------------------------------------------------- tokens

constexpr size_t kLongestText = 256;
// A text of 256 bytes can hold more tokens than this, as a row of commas does, so scanTokens tests
// the bound before it stores a token.
constexpr int kMostTokens = 128;
// Places kept while reading: place 16 decides the rounding to fifteen.
constexpr int kKeptPlaces = kLastPlace + 1;

// Comma, semicolon, colon and blank must keep their own characters as values: scanTokens casts a
// character to a kind, and readPlaces and readGroups cast a kind back to show or compare it.
enum class Tok : char {
    number = 'n',
    comma = ',',
    semicolon = ';',
    colon = ':',
    blank = ' ',
    degree = 'o',
    minute = '\'',
    second = '"',
    third = '3',
    chineseInteger = 'D',
    tenThousandths = 'F',
    circles = 'R',
    zodiacalSign = 'S',
    exponent = 'e',
};

// The views point into the scanned text, so a token must not outlive it. readValueText holds that
// text in a local buffer until it returns.
struct Token {
    Tok kind = Tok::number;
    std::string_view whole;     // digits before the point (number) or of the exponent
    std::string_view decimals;  // digits after the point
    // Set even when no digits follow, because "5." is read as a decimal in every mode while "5"
    // may be a sexagesimal integer.
    bool point = false;
    bool minus = false;  // of an exponent
};

struct Tokens {
    Token at[kMostTokens];
    int count = 0;
    bool negative = false;
    std::string why;
};

bool isBlankByte(char c) { return c == ' ' || c == '\t'; }

// UTF-8 marks of the editions; 0 when none starts at `at`.
struct Mark {
    Tok kind;
    size_t length;
};
Mark markAt(std::string_view s, size_t at) {
    // substr shortens its length at the end of the text, so a mark cut off there compares unequal
    // instead of reading past the end. `at` itself must not exceed the size, or substr throws.
    auto starts = [&](std::string_view m) { return s.substr(at, m.size()) == m; };
    if (starts("\u00B0") || starts("\u00BA")) return {Tok::degree, 2};  // ° and the ordinal º typed for it
    if (starts("\u2032")) return {Tok::minute, 3};
    if (starts("\u2033")) return {Tok::second, 3};
    if (starts("\u2034")) return {Tok::third, 3};
    if (starts("\u00A0")) return {Tok::blank, 2};
    // The length of 0 says that there is no mark. The kind beside it must not be blank, since
    // isBlankAt looks at the kind alone.
    return {Tok::number, 0};
}

// Quotes printable ASCII only: one byte taken out of a UTF-8 sequence would put a broken character
// into the message. The test holds for signed and unsigned char alike.
std::string notPartOf(char c) {
    if (c > ' ' && c < 127) return std::string("\"") + c + "\" is not part of a number";
    return "a character that is not part of a number";
}

// Moves only the ends of the view, so the result still points into the caller's text.
std::string_view trimmed(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    while (s.substr(0, 2) == "\u00A0") s.remove_prefix(2);
    while (s.size() >= 2 && s.substr(s.size() - 2) == "\u00A0") s.remove_suffix(2);
    return s;
}

// A run of digits with at most one decimal point, from s[i] on.
bool scanNumber(std::string_view s, size_t& i, Token& token, std::string& why) {
    size_t start = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    // May be empty when the text starts with a point: ".5" has no whole digits, and they count as
    // 0 later.
    token.whole = s.substr(start, i - start);
    if (i < s.size() && s[i] == '.') {
        token.point = true;
        start = ++i;
        while (i < s.size() && isDigit(s[i])) ++i;
        token.decimals = s.substr(start, i - start);
        // Caught here because scanTokens would otherwise begin a new number at the point,
        // splitting "1.2.3" into "1.2" and ".3".
        if (i < s.size() && s[i] == '.') {
            why = "a second decimal point";
            return false;
        }
    }
    return true;
}

// "e" or "E", an optional sign and digits, from s[i] on.
bool scanExponent(std::string_view s, size_t& i, Token& token, std::string& why) {
    token.kind = Tok::exponent;
    ++i;
    // The sign is kept apart from the digits, as `whole` must be a bare run for valueOf. A plus is
    // only stepped over.
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) token.minus = s[i++] == '-';
    const size_t start = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    token.whole = s.substr(start, i - start);
    if (token.whole.empty()) {
        why = "an exponent without digits";
        return false;
    }
    return true;
}

bool isBlankAt(std::string_view s, size_t i) { return isBlankByte(s[i]) || markAt(s, i).kind == Tok::blank; }

// The first pass: `s` as numbers, marks and runs of blanks, each run one token.
bool scanTokens(std::string_view s, Token (&raw)[kMostTokens], int& n, std::string& why) {
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        Token token;
        if (isDigit(c) || c == '.') {
            if (!scanNumber(s, i, token, why)) return false;
        } else if (c == ',' || c == ';' || c == ':') {
            token.kind = static_cast<Tok>(c);
            ++i;
        } else if (c == '\'' || c == '"') {
            token.kind = c == '\'' ? Tok::minute : Tok::second;
            ++i;
        } else if (isBlankAt(s, i)) {
            while (i < s.size() && isBlankAt(s, i)) i += isBlankByte(s[i]) ? 1 : markAt(s, i).length;
            token.kind = Tok::blank;
        } else if (const Mark m = markAt(s, i); m.length > 0) {
            // The no-break space is a mark to markAt as well, but the blank branch before this one
            // has taken it, so only degree, minute, second and third marks arrive.
            token.kind = m.kind;
            i += m.length;
        } else if (c == 'e' || c == 'E') {
            // Looks at the raw tokens, blanks included, so "1e5" passes while "1 e5" and a second
            // exponent are refused.
            if (n == 0 || raw[n - 1].kind != Tok::number) {
                why = notPartOf(c);
                return false;
            }
            if (!scanExponent(s, i, token, why)) return false;
        } else {
            // An upper-case C does not arrive here, because readValueText has taken it out as a
            // sign; a lower-case one falls to the default and is refused.
            switch (c) {
                case 'D': case 'd': token.kind = Tok::chineseInteger; break;
                case 'F': case 'f': token.kind = Tok::tenThousandths; break;
                case 'R': case 'r': token.kind = Tok::circles; break;
                case 'S': case 's': token.kind = Tok::zodiacalSign; break;
                case '\n': case '\r': why = "more than one line"; return false;
                // scanExponent takes the sign of an exponent itself, so "1e-5" does not get here
                // but "5-3" does.
                case '-': why = "a minus sign inside the number"; return false;
                default: why = notPartOf(c); return false;
            }
            ++i;
        }
        if (n == kMostTokens) {
            why = "too long to be one number";
            return false;
        }
        raw[n++] = token;
    }
    return true;
}

// The second pass: blanks next to a mark are padding and go, blanks between
// two numbers stay as a separator.
void dropPaddingBlanks(const Token (&raw)[kMostTokens], int n, Tokens& t) {
    for (int k = 0; k < n; ++k) {
        if (raw[k].kind == Tok::blank) {
            // A run of blanks is one token, so its neighbours are never blanks themselves. An
            // exponent does not count as a number here: "1e5 3" loses its blank, and readDecimal
            // then refuses the three tokens.
            const bool betweenNumbers = k > 0 && k + 1 < n && raw[k - 1].kind == Tok::number &&
                                        raw[k + 1].kind == Tok::number;
            if (!betweenNumbers) continue;
        }
        t.at[t.count++] = raw[k];
    }
}

// Splits `s` (trimmed, the sign and the C keys taken out) into numbers and
// marks, in the two passes above.
bool tokenize(std::string_view s, Tokens& t) {
    Token raw[kMostTokens];
    int n = 0;
    if (!scanTokens(s, raw, n, t.why)) return false;
    dropPaddingBlanks(raw, n, t);
    return true;
}

// ---------------------------------------------------------------- reading

struct Parsed {
    // Tells which fields hold the value: `decimal`, `decimalDigits` and `decimalExponent` when
    // true, `integer` and `fraction` when false. Both are magnitudes; the sign is applied after
    // the grammar has finished.
    bool isDecimal = false;
    DecimalValue decimal = 0;
    int64_t integer = 0;
    int fraction[kKeptPlaces + 1] = {};  // places 1 ... 16
    // Counts places as written, so it can exceed the sixteen that `fraction` keeps.
    int places = 0;
    int lastPlaceDecimals = 0;
    std::string decimalDigits;
    int decimalExponent = 0;
    std::optional<Mode> notation;
    std::string why;
};

// A run of digits as a number; more digits than any limit here needs read as
// a value above them all.
int64_t valueOf(std::string_view digits) {
    constexpr int64_t kAboveEveryLimit = 999999999999LL;
    int64_t v = 0;  // an empty run leaves it 0
    const std::errc error = std::from_chars(digits.data(), digits.data() + digits.size(), v).ec;
    // from_chars leaves v unchanged on overflow, so without the test of the error a run of thirty
    // digits would read as 0 and pass the limits. The cap also keeps later arithmetic far from
    // overflowing.
    return error == std::errc::result_out_of_range || v > kAboveEveryLimit ? kAboveEveryLimit : v;
}

// Returns false in every case, so a reader can record its reason and leave in one statement.
bool fail(Parsed& p, std::string why) {
    p.why = std::move(why);
    return false;
}

// Groups and places must be whole numbers below their limit.
bool limited(Parsed& p, const Token& t, int64_t limit, const char* what, int64_t& value) {
    // Only the digits before the point are compared; a decimal fraction is left to the callers.
    // `limit` is the first value refused, so a largest allowed value is passed with 1 added.
    value = valueOf(t.whole);
    if (value >= limit)
        return fail(p, std::string(what) + " of " + std::to_string(limit) + " or more: " + echoedText(t.whole));
    return true;
}

// Places past the sixteenth are dropped silently. A text may write them, but the rounding looks at
// place 16 alone, so they cannot change the result.
void setPlace(Parsed& p, int place, int64_t value) {
    if (place >= 1 && place <= kKeptPlaces) p.fraction[place] = static_cast<int>(value);
}

// The decimal fraction of the group at `place`, as the base-60 places after
// it: the decimal digits times 60 give the next place in their carry.
bool addDecimalFraction(Parsed& p, int place, std::string_view decimals) {
    constexpr size_t kMostDecimals = 60;
    if (decimals.size() > kMostDecimals) return fail(p, "too many decimals on the last place");
    int digits[kMostDecimals] = {};
    const int count = static_cast<int>(decimals.size());
    for (int k = 0; k < count; ++k) digits[k] = decimals[static_cast<size_t>(k)] - '0';
    // Multiplies the decimal digits by 60 as in long multiplication, from the right, without
    // floating point. For 21.448 the digits 448 become 880 with carry 26, then 800 with carry 52,
    // then 000 with carry 48, so the places after 21 are 26, 52, 48. A step is at most 9 * 60 + 59
    // = 599, which keeps a carry below 60.
    for (int next = place + 1; next <= kKeptPlaces; ++next) {
        int carry = 0;
        for (int k = count - 1; k >= 0; --k) {
            const int v = digits[k] * kPlaceBase + carry;
            digits[k] = v % 10;
            carry = v / 10;
        }
        setPlace(p, next, carry);
    }
    // p.places is left alone, since the places made here were not written as such.
    p.lastPlaceDecimals = count;
    return true;
}

// Places separated by ",": tokens[from] ... tokens[to - 1], from place `first` on.
bool readPlaces(Parsed& p, const Tokens& t, int from, int to, int first, bool decimalsAllowed) {
    // A round takes one number and the comma after it. An empty range is accepted and leaves
    // p.places as it was, which lets a text end on its semicolon or its f.
    int place = first;
    for (int k = from; k < to; ++k) {
        const Token& token = t.at[k];
        const bool last = k == to - 1;
        if (token.kind != Tok::number) return fail(p, "an empty place");
        int64_t v = 0;
        if (!limited(p, token, kPlaceBase, "a place", v)) return false;
        setPlace(p, place, v);
        if (token.point) {
            if (!last || !decimalsAllowed) return fail(p, "a decimal point on a place other than the last");
            if (!addDecimalFraction(p, place, token.decimals)) return false;
        }
        p.places = place;
        ++place;
        if (!last) {
            ++k;
            if (t.at[k].kind != Tok::comma) return fail(p, std::string("\"") + static_cast<char>(t.at[k].kind) +
                                                               "\" between the places");
            if (k == to - 1) return fail(p, "an empty place at the end");
        }
    }
    return true;
}

bool readDecimal(Parsed& p, const Tokens& t) {
    const Token& number = t.at[0];
    // Past this test at[0] is a number: an exponent is scanned only right after one, and a single
    // token is sent here only when it is a number.
    if (t.count > 2 || (t.count == 2 && t.at[1].kind != Tok::exponent)) return fail(p, "more than one number");
    // Both sides of the point get at least one digit: ".5" becomes "0.5" and "5." becomes "5.0".
    std::string text(number.whole.empty() ? "0" : number.whole);
    text += '.';
    text += number.decimals.empty() ? std::string_view("0") : number.decimals;
    int exponent = 0;
    if (t.count == 2) {
        const int64_t e = valueOf(t.at[1].whole);
        if (e > 99999) return fail(p, "an exponent out of range");
        exponent = static_cast<int>(t.at[1].minus ? -e : e);
        text += 'e';
        text += std::to_string(exponent);
    }
    DecimalValue v = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // Out of the 80-bit range: below it the value is 0, above it too large
    // like any value above the limit.
    const bool beyondRange = result.ec == std::errc::result_out_of_range;
    // from_chars reports both ends of the range with the same code, so the sign of the exponent
    // tells them apart. The digits alone cannot leave the range, as the text has at most 256
    // bytes.
    if (beyondRange && exponent < 0) v = 0;
    // The limit itself is a register value, as typed (eighteen nines and a
    // fraction read as 10^18) or as a quotient.
    if ((beyondRange && exponent >= 0) || !(v <= kDecimalLimit))
        return fail(p, "too large for a decimal register (above 10^18)");
    p.isDecimal = true;
    p.decimal = v;
    // The exponent moves the point: "1.5e-30" has 1 + 30 = 31 decimals, "1.25e1" has 2 - 1 = 1,
    // and "1.5e3" has 0 rather than -2.
    p.places = std::max(0, static_cast<int>(number.decimals.size()) - exponent);
    // The digits as written, without the zeros at either end; none for a
    // value that is zero (below the 80-bit range too).
    if (v != 0) {
        std::string digits = std::string(number.whole) + std::string(number.decimals);
        // A value other than zero has a nonzero digit, so the search succeeds. For "0.0450e3" the
        // digits are "00450" and `last` is 3; the exponent is 3 - 4 + 1 = 0, and cutting the zeros
        // leaves "45". The exponent must be computed before the erasing, because it needs the full
        // length.
        const size_t last = digits.find_last_not_of('0');
        p.decimalExponent = exponent - static_cast<int>(number.decimals.size()) + static_cast<int>(digits.size() - 1 - last);
        digits.erase(last + 1);
        digits.erase(0, digits.find_first_not_of('0'));
        p.decimalDigits = std::move(digits);
    }
    return true;
}

// A lone run of digits: decimal in Decimal mode and when it cannot be a
// sexagesimal integer, as the entry line decides.
bool readPlainInteger(Parsed& p, const Tokens& t, Mode mode) {
    const Token& number = t.at[0];
    const int64_t v = valueOf(number.whole);
    // The length counts leading zeros, so a long run becomes a decimal whatever its value. A value
    // of 60^5 or more is read as a decimal in every mode instead of being refused.
    if (isDecimalMode(mode) || number.whole.size() >= static_cast<size_t>(kDecimalIntegerDigits) || v >= kIntegerPartLimit)
        return readDecimal(p, t);
    p.integer = v;
    return true;
}

// Integer groups tokens[0 ... 2*groups-2] separated by one separator kind.
bool readIntegerGroups(Parsed& p, const Tokens& t, int groups) {
    // A single group may run up to the full integer limit, while several groups are base-60 digits
    // and must each stay below 60: "1,0,5" gives (1 * 60 + 0) * 60 + 5 = 3605.
    if (groups == 1) {
        int64_t v = 0;
        if (!limited(p, t.at[0], kIntegerPartLimit, "an integer part", v)) return false;
        p.integer = v;
        return true;
    }
    // Five places reach at most 60^5 - 1 = 777599999, so the sum needs no further check against
    // the limit.
    if (groups > 5) return fail(p, "more than five integer places");
    int64_t n = 0;
    for (int g = 0; g < groups; ++g) {
        int64_t v = 0;
        if (!limited(p, t.at[2 * g], kPlaceBase, "an integer place", v)) return false;
        n = n * kPlaceBase + v;
    }
    p.integer = n;
    return true;
}

// Groups separated by ",", ":" or blanks, with or without ";".
bool readGroups(Parsed& p, const Tokens& t, Mode mode, int integerGroups) {
    int semicolon = -1;
    char separator = 0;
    for (int k = 0; k < t.count; ++k) {
        const Token& token = t.at[k];
        // Numbers must stand at even positions and marks at odd ones. The index arithmetic below,
        // such as 2 * integerCount - 2, depends on it.
        const bool expectNumber = k % 2 == 0;
        if (expectNumber != (token.kind == Tok::number)) {
            if (expectNumber) return fail(p, k == 0 ? "no digits before the first mark" : "an empty place");
            return fail(p, "two numbers run together");
        }
        if (token.kind == Tok::number) {
            if (token.point && k != t.count - 1) return fail(p, "a decimal point on a place other than the last");
            continue;
        }
        if (token.kind == Tok::semicolon) {
            if (semicolon >= 0) return fail(p, "two semicolons");
            semicolon = k;
            continue;
        }
        const char kind = static_cast<char>(token.kind);
        if (kind != ',' && kind != ':' && kind != ' ') return fail(p, "a mark of another notation");
        // The semicolon is no separator, but the same separator must serve on both sides of it:
        // "1,30;15,20" passes and "1,30;15:20" is refused.
        if (separator != 0 && separator != kind) return fail(p, "mixed separators between the places");
        separator = kind;
    }
    const bool trailingSemicolon = semicolon == t.count - 1;
    // As numbers and marks alternate, an even count means that the text ends on a mark. Only the
    // semicolon may stand there: "5;" is 5 and, unlike a bare "5", brings a notation.
    if (t.count % 2 == 0 && !trailingSemicolon) return fail(p, "an empty place at the end");
    const int groupCount = (t.count + 1) / 2;
    if (groupCount == 1 && semicolon < 0) return readPlainInteger(p, t, mode);

    if (separator == ' ' && (integerGroups == kGroupsAsTyped || integerGroups == kGroupsAsPasted))
        return fail(p, "more than one number");
    int integerCount = 0;
    if (semicolon >= 0) {
        // In "1,30;15" the semicolon is token 3, which gives (3 + 1) / 2 = 2 integer groups.
        integerCount = (semicolon + 1) / 2;
    } else if (separator == ',' && (integerGroups == kGroupsAsTyped || mode == Mode::sexagesimal)) {
        integerCount = groupCount;  // integer places, as the entry line and the Sexagesimal notation write them
    } else if (integerGroups == kGroupsAsTyped) {
        integerCount = 1;
    } else {
        // A count larger than the number of groups is cut down, or readIntegerGroups would index
        // past the last token.
        integerCount = std::min(integerGroups == kGroupsAsPasted ? 1 : integerGroups, groupCount);
    }
    if (!readIntegerGroups(p, t, integerCount)) return false;
    // One integer group normally means Greek and several mean Sexagesimal. "23;26" fits both, so
    // it stays Sexagesimal when that mode is current; "75;26" is marked Greek even then, its
    // integer being 60 or more.
    if (integerCount == 1)
        p.notation = semicolon >= 0 && mode == Mode::sexagesimal && p.integer < kPlaceBase ? Mode::sexagesimal : Mode::greek;
    else
        p.notation = Mode::sexagesimal;

    const int lastIntegerToken = 2 * integerCount - 2;
    const Token& lastInteger = t.at[lastIntegerToken];
    const int firstPlaceToken = lastIntegerToken + 2;
    if (firstPlaceToken >= t.count) {
        // The decimals hang on the units, which are place 0, so their first base-60 place is place
        // 1: "1,30.5" read as typed is 90 with 30 in place 1.
        if (lastInteger.point) return addDecimalFraction(p, 0, lastInteger.decimals);
        return true;
    }
    if (lastInteger.point) return fail(p, "a decimal point on a place other than the last");
    if (semicolon < 0 || semicolon == lastIntegerToken + 1) {
        // The places are separated by the text's own separator; check it is
        // one kind only, then read them as comma-separated places.
        Tokens places;
        for (int k = firstPlaceToken; k < t.count; ++k) {
            places.at[places.count] = t.at[k];
            if (places.at[places.count].kind != Tok::number) places.at[places.count].kind = Tok::comma;
            ++places.count;
        }
        return readPlaces(p, places, 0, places.count, 1, true);
    }
    return fail(p, "a semicolon among the places");
}

bool readDegrees(Parsed& p, const Tokens& t) {
    int level = -1;
    for (int k = 0; k < t.count; ++k) {
        const Token& number = t.at[k];
        if (number.kind != Tok::number) return fail(p, "a degree mark without a number");
        // An unmarked number takes the level after the one before it, so 23°26 has 26 as minutes.
        // Only the last number can lack its mark, since a following token that is no degree mark
        // is refused.
        int markLevel = level + 1;
        bool marked = false;
        if (k + 1 < t.count) {
            switch (t.at[k + 1].kind) {
                case Tok::degree: markLevel = 0; break;
                case Tok::minute: markLevel = 1; break;
                case Tok::second: markLevel = 2; break;
                case Tok::third: markLevel = 3; break;
                default: return fail(p, "a number without its degree mark");
            }
            marked = true;
        }
        // The first number may start at a finer level, so 26′21″ is read with an integer part of
        // 0. From then on a mark must be exactly one level finer than the last, which refuses
        // 23°21″.
        if (level >= 0 && markLevel != level + 1) return fail(p, "degree marks out of order");
        level = markLevel;
        const bool last = k + (marked ? 2 : 1) >= t.count;
        if (number.point && !last) return fail(p, "a decimal point on a place other than the last");
        int64_t v = 0;
        if (level == 0) {
            if (!limited(p, number, kIntegerPartLimit, "an integer part", v)) return false;
            p.integer = v;
        } else {
            if (!limited(p, number, kPlaceBase, level == 1 ? "minutes" : "a place", v)) return false;
            setPlace(p, level, v);
            p.places = level;
        }
        // The level is also the place the decimals hang on: 23.5° has level 0 and gives 23 with 30
        // in place 1.
        if (number.point && !addDecimalFraction(p, level, number.decimals)) return false;
        if (marked) ++k;
    }
    p.notation = Mode::greek;
    return true;
}

// False past the end, so the readers can look ahead without testing the count first.
bool isToken(const Tokens& t, int k, Tok kind) { return k < t.count && t.at[k].kind == kind; }

bool readZodiacal(Parsed& p, const Tokens& t) {
    for (int k = 0; k < t.count; ++k) {
        if (t.at[k].point) return fail(p, "a decimal point in the Zodiacal notation");
        if (t.at[k].kind == Tok::colon || t.at[k].kind == Tok::blank)
            return fail(p, "a separator the Zodiacal notation does not use");
    }
    int k = 0;
    int64_t circles = 0, sign = 0, degrees = 0;
    if (isToken(t, 1, Tok::circles)) {
        if (!isToken(t, 0, Tok::number)) return fail(p, "no circle count before r");
        if (!limited(p, t.at[0], kMaxCircles + 1, "a circle count", circles)) return false;
        k = 2;
    }
    // k is 2 after a circle count and 0 without one, so the sign is looked for right where the
    // circles end.
    if (isToken(t, k + 1, Tok::zodiacalSign)) {
        if (!isToken(t, k, Tok::number)) return fail(p, "no zodiacal sign before s");
        if (!limited(p, t.at[k], kMaxZodiacalSign + 1, "a zodiacal sign", sign)) return false;
        k += 2;
    } else if (isToken(t, k, Tok::zodiacalSign)) {
        return fail(p, "no zodiacal sign before s");
    }
    // k is still 0 when neither a circle count nor a sign has been read; degrees alone are not
    // enough for this notation.
    if (k == 0) return fail(p, isToken(t, 0, Tok::circles) ? "no circle count before r" : "r or s out of place");
    if (isToken(t, k, Tok::number)) {
        if (!limited(p, t.at[k], kDegreesPerSign, "degrees", degrees)) return false;
        ++k;
    }
    // Parts left out count as 0: "1r 2s 5" is 360 + 60 + 5 = 425, and "2s" is 60.
    p.integer = kDegreesPerCircle * circles + kDegreesPerSign * sign + degrees;
    p.notation = Mode::zodiacal;
    if (k == t.count) return true;
    if (!isToken(t, k, Tok::semicolon)) return fail(p, "r or s out of place");
    return readPlaces(p, t, k + 1, t.count, 1, false);
}

bool readChinese(Parsed& p, const Tokens& t) {
    for (int k = 0; k < t.count; ++k) {
        if (t.at[k].point) return fail(p, "a decimal point in the Chinese notation");
        if (t.at[k].kind == Tok::colon || t.at[k].kind == Tok::blank)
            return fail(p, "a separator the Chinese notation does not use");
    }
    int k = 0;
    bool integerPart = false;
    if (isToken(t, 1, Tok::chineseInteger)) {
        if (!isToken(t, 0, Tok::number)) return fail(p, "no integer before d");
        if (!limited(p, t.at[0], kIntegerPartLimit, "an integer part", p.integer)) return false;
        k = 2;
        integerPart = true;
    } else if (isToken(t, 0, Tok::chineseInteger)) {
        return fail(p, "no integer before d");
    }
    // The ten-thousandths: up to three base-60 groups, an empty one counting 0.
    int end = k;
    while (end < t.count && (isToken(t, end, Tok::number) || isToken(t, end, Tok::comma))) ++end;
    int groups = 0;
    int64_t values[3] = {};
    if (end > k) {
        groups = 1;
        for (int j = k; j < end; ++j) {
            // A comma opens the next group, whose value stays 0 until a number fills it: "1,,5"
            // gives 1 * 3600 + 0 * 60 + 5 = 3605.
            if (t.at[j].kind == Tok::comma) {
                if (++groups > 3) return fail(p, "more than three places of ten-thousandths");
            } else {
                values[groups - 1] = valueOf(t.at[j].whole);
            }
        }
    }
    k = end;
    if (!integerPart && groups == 0) return fail(p, "no ten-thousandths before f");
    int64_t count = 0;
    for (int g = 0; g < groups; ++g) {
        // A single group may hold the whole count, as in "2500f"; only when there are several are
        // they base-60 digits below 60.
        if (groups > 1 && values[g] >= kPlaceBase)
            return fail(p, "a place of ten-thousandths of 60 or more: " + std::to_string(values[g]));
        count = count * kPlaceBase + values[g];
    }
    // The calculator shows ten-thousandths that round up to 10000 as 2,46,40f.
    if (count > kTenThousand) return fail(p, "ten-thousandths of 10000 or more");
    int after[kKeptPlaces + 1] = {};
    p.notation = Mode::chinese;
    if (k < t.count) {
        // After an integer part a semicolon may stand in for the f; without one the f is required.
        if (!isToken(t, k, Tok::tenThousandths) && !(integerPart && isToken(t, k, Tok::semicolon)))
            return fail(p, "d or f out of place");
        // These places divide a ten-thousandth and not the unit, so they are read into a Parsed of
        // their own and enter p.fraction only through the division below.
        Parsed fraction;
        if (!readPlaces(fraction, t, k + 1, t.count, 1, false)) return fail(p, fraction.why);
        for (int i = 1; i <= kKeptPlaces; ++i) after[i] = fraction.fraction[i];
        p.places = fraction.places;
    } else if (!integerPart) {
        return fail(p, "no f after the ten-thousandths");
    }
    // A full 10000 makes one more unit, so "3d 2,46,40f" becomes 4. It needs an integer part to
    // carry into and nothing after the f. The carry may reach 60^5, which finishSexagesimal then
    // refuses.
    if (count == kTenThousand) {
        for (int i = 1; i <= kKeptPlaces; ++i)
            if (after[i] != 0) return fail(p, "ten-thousandths of 10000 or more");
        if (!integerPart) return fail(p, "ten-thousandths of 10000 or more");
        ++p.integer;
        count = 0;
    }
    // (count + the fraction of a ten-thousandth) ÷ 10000, place by place.
    int64_t rest = count;
    // Long division in base 60: for 2500f, 2500 * 60 = 150000 gives 15 and leaves 0, a quarter.
    // `rest` stays below 10000, so a step is at most 9999 * 60 + 59 = 599999 and a place at most
    // 59.
    for (int i = 1; i <= kKeptPlaces; ++i) {
        rest = rest * kPlaceBase + after[i];
        p.fraction[i] = static_cast<int>(rest / kTenThousand);
        rest %= kTenThousand;
    }
    return true;
}

// The kept places rounded to fifteen by place 16 alone, a half going up.
bool finishSexagesimal(Parsed& p, bool negative, ValueReading& r) {
    int64_t integer = p.integer;
    int places[kKeptPlaces + 1];
    for (int i = 0; i <= kKeptPlaces; ++i) places[i] = p.fraction[i];
    if (places[kKeptPlaces] >= kPlaceBase / 2) {
        // The carry runs through places of 59: when places 1 to 15 are all 59 and place 16 is 30
        // or more, they become 0, i reaches 0 and the integer grows by one.
        int i = kLastPlace;
        while (i >= 1 && ++places[i] == kPlaceBase) places[i--] = 0;
        if (i == 0) ++integer;
    }
    // Tested after the rounding, because its carry can lift an integer of 777599999 to the limit.
    if (integer >= kIntegerPartLimit) return fail(p, "an integer part of 60^5 (777600000) or more");
    SexagesimalNumber x{};
    // Base-60 digits come off from the units upwards: 3605 puts 5 in place 0, 0 in place -1 and 1
    // in place -2.
    for (int i = 0; i >= kFirstPlace; --i) {
        x.place(i) = static_cast<int16_t>(integer % kPlaceBase);
        integer /= kPlaceBase;
    }
    for (int i = 1; i <= kLastPlace; ++i) x.place(i) = static_cast<int16_t>(places[i]);
    // Decided on the rounded number, so "-0" and a negative value that rounds to zero both get
    // sign 0.
    x.sign = negative && !sexIsZero(x) ? 1 : 0;
    r.sexagesimal = x;
    return true;
}

// A text of letter numerals, one numeral a place.
bool readLetters(std::string_view s, bool negative, const NumeralReading& numerals, ValueReading& r) {
    const LetterReading letters = readLetterNumerals(s, numerals);
    if (!letters.ok) {
        r.why = letters.why;
        return false;
    }
    // Goes through a Parsed only to share finishSexagesimal, so letters are rounded and signed
    // exactly as digits are.
    Parsed p;
    p.integer = letters.integer;
    for (int i = 1; i <= kKeptPlaces && i <= kLetterKeptPlaces; ++i) p.fraction[i] = letters.fraction[i];
    if (!finishSexagesimal(p, negative, r)) {
        r.why = p.why;
        return false;
    }
    r.ok = true;
    r.places = letters.places;
    r.notation = Mode::greek;
    return true;
}

}  // namespace

// r.ok stays false until a path has succeeded, so an early return hands back a refusal with its
// reason.
ValueReading readValueText(std::string_view text, Mode mode, int integerGroups, const NumeralReading& numerals) {
    ValueReading r;
    std::string_view s = trimmed(text);
    if (s.empty()) {
        r.why = "no number";
        return r;
    }
    bool negative = false;
    if (s.front() == '-' || s.substr(0, 3) == "\u2212") {
        negative = true;
        s.remove_prefix(s.front() == '-' ? 1 : 3);
        s = trimmed(s);
    }
    // Must come before the copy into `kept`, which has room for exactly this many bytes and is
    // filled without a check.
    if (s.size() > kLongestText) {
        r.why = "too long to be one number";
        return r;
    }
    if (startsLetterNumerals(s)) {
        readLetters(s, negative, numerals, r);
        return r;
    }
    // The C key's sign, in any place, as at the entry line.
    char kept[kLongestText];
    size_t length = 0;
    // Every C flips the sign, so "5CC" and "-5C" are both 5. The digits around one close up: "1C2"
    // is -12.
    for (char c : s) {
        if (c == 'C')
            negative = !negative;
        else
            kept[length++] = c;
    }
    Tokens tokens;
    if (!tokenize(std::string_view(kept, length), tokens)) {
        r.why = tokens.why;
        return r;
    }
    // Reached, for example, by a text that consists of C alone.
    if (tokens.count == 0) {
        r.why = "no number";
        return r;
    }
    // Marks that belong to one notation pick the grammar whatever the mode is; the mode matters
    // only to readGroups, which gets the texts without such a mark.
    bool chinese = false, zodiacal = false, degrees = false, exponent = false;
    for (int k = 0; k < tokens.count; ++k) {
        switch (tokens.at[k].kind) {
            case Tok::chineseInteger: case Tok::tenThousandths: chinese = true; break;
            case Tok::circles: case Tok::zodiacalSign: zodiacal = true; break;
            case Tok::degree: case Tok::minute: case Tok::second: case Tok::third: degrees = true; break;
            case Tok::exponent: exponent = true; break;
            default: break;
        }
    }
    Parsed p;
    bool ok = false;
    if (chinese + zodiacal + degrees + exponent > 1)
        p.why = "marks of two notations in one number";
    else if (chinese)
        ok = readChinese(p, tokens);
    else if (zodiacal)
        ok = readZodiacal(p, tokens);
    else if (degrees)
        ok = readDegrees(p, tokens);
    else if (exponent || (tokens.count == 1 && tokens.at[0].point))
        ok = readDecimal(p, tokens);
    else
        ok = readGroups(p, tokens, mode, integerGroups);
    if (ok && !p.isDecimal) ok = finishSexagesimal(p, negative, r);
    if (!ok) {
        r.why = p.why;
        return r;
    }
    r.ok = true;
    r.isDecimal = p.isDecimal;
    // The test for zero keeps "-0.0" from becoming a negative zero.
    if (p.isDecimal) r.decimal = negative && p.decimal != 0 ? -p.decimal : p.decimal;
    r.places = p.places;
    r.lastPlaceDecimals = p.lastPlaceDecimals;
    r.decimalDigits = std::move(p.decimalDigits);
    r.decimalExponent = p.decimalExponent;
    r.notation = p.isDecimal ? Mode::decimal : p.notation;
    return r;
}

}  // namespace talmorix
