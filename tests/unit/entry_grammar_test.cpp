// The grammar of typed numbers: which keys each notation refuses, the value
// a finished entry stands for, Backspace as an exact undo, and round trips of
// values through their typed texts.
#include "notation/entry_grammar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "exact_reference.h"
#include "notation/entry_value.h"
#include "notation/modes.h"
#include "random_sexagesimal.h"
#include "sexagesimal_text.h"

namespace talmorix {
namespace {

// The mode of a letter, as the case tables write it.
Mode modeOf(char letter) { return *modeOfLetter(letter); }

using testing::sex;
using testing::sexText;

constexpr char kBackspaceKey = '<';

// A key sequence as written in the tables: "[" and "]" surround keys that
// must be refused, "<" is Backspace. `refused` holds an "x" under every key
// expected to be refused and a "." under the others.
struct Script {
    std::string keys;
    std::string refused;
};

Script parseScript(const std::string& text) {
    Script script;
    bool inRefused = false;
    for (char c : text) {
        if (c == '[' || c == ']') {
            inRefused = c == '[';
            continue;
        }
        script.keys += c == kBackspaceKey ? static_cast<char>(8) : c;
        script.refused += inRefused ? 'x' : '.';
    }
    return script;
}

// Types every key after the first digit; a refused key must leave the state
// exactly as it was. Returns the refusal markers of the keys typed.
std::string typeKeys(EntryState& entry, const std::string& keys, char mode) {
    std::string markers = ".";
    for (size_t i = 1; i < keys.size(); ++i) {
        const EntryState before = entry;
        const EntryEcho echo = typeEntryCharacter(entry, static_cast<uint8_t>(keys[i]), modeOf(mode));
        markers += echo.accepted ? '.' : 'x';
        if (!echo.accepted) {
            EXPECT_TRUE(entry == before) << "a refused key changed the state at key " << i;
        }
    }
    return markers;
}

constexpr char kCannotEnd = '-';
constexpr char kDecimalResult = 'D';

struct GrammarCase {
    char mode;
    const char* keys;
    // 'D' for a decimal number, the notation of a sexagesimal one (the mode it
    // brings along), or '-' when the entry cannot end.
    char result;
    // The value: a decimal text, or a sexagesimal one as in the examples.
    const char* value;
};

void expectOutcome(const GrammarCase& c, const EntryState& entry) {
    if (c.result == kCannotEnd) {
        EXPECT_FALSE(entryCanEnd(entry));
        return;
    }
    ASSERT_TRUE(entryCanEnd(entry));
    const EntryNumber number = finishEntry(entry, modeOf(c.mode));
    if (c.result == kDecimalResult) {
        ASSERT_TRUE(number.isDecimal);
        const DecimalValue expected = std::strtold(c.value, nullptr);
        EXPECT_EQ(number.decimal, expected);
        EXPECT_EQ(std::signbit(number.decimal), std::signbit(expected)) << "no negative zero";
        return;
    }
    ASSERT_FALSE(number.isDecimal);
    EXPECT_EQ(modeLetter(number.notation), c.result);
    EXPECT_EQ(sexText(number.sexagesimal), sexText(sex(c.value)));
    EXPECT_EQ(number.sexagesimal.sign, sex(c.value).sign) << "sign of " << c.value;
}

void PrintTo(const GrammarCase& c, std::ostream* out) { *out << "«" << c.keys << "» in mode " << c.mode; }

class EntryGrammar : public ::testing::TestWithParam<GrammarCase> {};

TEST_P(EntryGrammar, RefusesExactlyTheMarkedKeysAndEndsWithTheValue) {
    const GrammarCase& c = GetParam();
    const Script script = parseScript(c.keys);
    ASSERT_EQ(script.refused[0], '.') << "the first digit is never refused";
    EntryState entry = startEntry(script.keys[0]);
    EXPECT_EQ(typeKeys(entry, script.keys, c.mode), script.refused);
    expectOutcome(c, entry);
}

const GrammarCase kPlainIntegers[] = {
    {'G', "12", 'G', "12"},
    {'S', "90", 'S', "1,30"},
    {'G', "12C", 'G', "-12"},
    {'G', "12CC", 'G', "12"},
    {'Z', "0C", 'Z', "0"},  // a zero is never negative
    {'G', "777599999", 'G', "59,59,59,59,59"},
    {'G', "777600000", 'D', "777600000"},
    {'G', "0777599999", 'D', "777599999"},  // ten digits are decimal whatever the value
    {'G', "1234567890", 'D', "1234567890"},
    {'D', "12", 'D', "12"},
    {'G', "123456789012345678[9]", 'D', "123456789012345678"},
    {'G', "1<", '-', ""},
    {'G', "1<[<]", '-', ""},
};
INSTANTIATE_TEST_SUITE_P(PlainIntegers, EntryGrammar, ::testing::ValuesIn(kPlainIntegers));

const GrammarCase kDecimals[] = {
    {'G', "12.5", 'D', "12.5"},
    {'C', "12.", 'D', "12"},
    {'G', "0.1", 'D', "0.1"},
    {'G', "1<.5", 'D', "0.5"},
    {'G', "1<.", 'D', "0"},
    {'G', "0.C", 'D', "0"},
    {'D', "2.5C", 'D', "-2.5"},
    {'G', "1.[.,;DFRS]2", 'D', "1.2"},
    {'G', "1.123456789012345678[9]", 'D', "1.123456789012345678"},
    {'G', "123456789012345678.123456789012345678", 'D', "123456789012345678.123456789012345678"},
};
INSTANTIATE_TEST_SUITE_P(Decimals, EntryGrammar, ::testing::ValuesIn(kDecimals));

const GrammarCase kSexagesimalAndGreek[] = {
    {'G', "1,30", 'S', "1,30"},
    {'D', "1,30", 'S', "1,30"},
    {'S', "45;30", 'S', "45;30"},
    {'G', "45;30", 'G', "45;30"},
    {'D', "1;30", 'G', "1;30"},
    {'S', "60;1", 'G', "1,0;1"},  // 60 is no base-60 digit, so the entry is Greek
    {'G', "1;", 'G', "1"},
    {'G', "61[,]", 'G', "1,1"},
    {'G', "1,6[0]", 'S', "1,6"},
    {'G', "1,[,;]2", 'S', "1,2"},
    {'G', "1,2,3,4,5[,]", 'S', "1,2,3,4,5"},
    {'G', "59,59,59,59,59;59", 'S', "59,59,59,59,59;59"},
    {'G', "1;1,2,3,4,5,6,7,8,9,10,11,12[,]", 'G', "1;1,2,3,4,5,6,7,8,9,10,11,12"},
    {'G', "1;2,[,;]3", 'G', "1;2,3"},
    {'G', "1;6[0;.DRS]", 'G', "1;6"},
    {'G', "777599999;5", 'G', "59,59,59,59,59;5"},
    {'G', "777600000[;]", 'D', "777600000"},
    {'G', "1234567890[;,DRSF]", 'D', "1234567890"},
};
INSTANTIATE_TEST_SUITE_P(SexagesimalAndGreek, EntryGrammar, ::testing::ValuesIn(kSexagesimalAndGreek));

const GrammarCase kZodiacal[] = {
    {'G', "1R2S15;30", 'Z', "7,15;30"},  // 435;30
    {'G', "2S", 'Z', "1,0"},
    {'D', "2R", 'Z', "12,0"},
    {'G', "5R3;", 'Z', "30,3"},  // 1803: the field after r is the degrees
    {'G', "12[S]", 'G', "12"},
    {'G', "11S29", 'Z', "5,59"},
    {'G', "1R3[5]", 'Z', "6,3"},
    {'G', "1R29", 'Z', "6,29"},
    {'G', "1R12[S]", 'Z', "6,12"},
    {'G', "1R[S;]0S", 'Z', "6,0"},
    {'G', "1R2S15;<[S]", 'Z', "7,15"},
    {'G', "1R2[,R.D]", 'Z', "6,2"},
    {'G', "2159999R29", 'Z', "59,59,59,54,29"},  // 777599669
    {'G', "2160000[R]", 'G', "10,0,0,0"},
    {'G', "1S2[R]", 'Z', "32"},
    {'G', "1R2S3;4,5", 'Z', "7,3;4,5"},
};
INSTANTIATE_TEST_SUITE_P(Zodiacal, EntryGrammar, ::testing::ValuesIn(kZodiacal));

const GrammarCase kChinese[] = {
    {'G', "12D1,23,20F", 'C', "12;30"},  // 5000 ten-thousandths
    {'G', "12D1,23,20;", 'C', "12;30"},
    {'G', "45F", 'C', "0;0,16,12"},
    {'G', "2,46,40[F]", 'S', "2,46,40"},
    {'G', "12D2,46,4[0]", 'C', "12;59,47,2,24"},  // 9964 ten-thousandths
    {'G', "12D2,47[,]", 'C', "12;1,0,7,12"},      // 167
    {'G', "12D5", 'C', "12;0,1,48"},
    {'G', "12D", 'C', "12"},
    {'D', "12D", 'C', "12"},
    {'G', "90D42,35F33,20", 'C', "1,30;15,20"},
    {'G', "1D55,33F20", 'C', "1;20"},
    {'G', "5000D13,54F43,20", 'C', "1,23,20;5,0,30"},
    {'G', "2,47F", 'C', "0;1,0,7,12"},
    {'G', "1,23,20F", 'C', "0;30"},
    {'G', "1,2,3,4[F]", 'S', "1,2,3,4"},
    {'G', "100[F]", 'G', "1,40"},
    {'G', "12D,,5F", 'C', "12;0,1,48"},  // empty groups of the ten-thousandths count 0
    {'G', "12D1,2,3[,]", 'C', "12;22,20,16,48"},  // 3723
    {'G', "12DF1,2,3,4,5,6,7,8,9[,]", 'C', "12;0,0,0,22,20,18,16,14,12,10,8,2,24"},
    {'G', "12D5F[;D.]", 'C', "12;0,1,48"},
    {'G', "777599999D", 'C', "59,59,59,59,59"},
    {'G', "777600000[D]", 'D', "777600000"},
    {'G', "12CD5", 'C', "-12;0,1,48"},
};
INSTANTIATE_TEST_SUITE_P(Chinese, EntryGrammar, ::testing::ValuesIn(kChinese));

// A backspace that takes the entry back to a plain integer forgets the groups
// closed on the way: «59,» Backspace «D1,» is then the same as «59D1,».
const GrammarCase kBackToPlainInteger[] = {
    {'G', "59,<D1,", 'C', "59;0,21,36"},
    {'G', "59D1,", 'C', "59;0,21,36"},
    {'S', "45;<<D1,", 'C', "4;0,21,36"},
    {'G', "5,<6,7", 'S', "56,7"},
};
INSTANTIATE_TEST_SUITE_P(BackToPlainInteger, EntryGrammar, ::testing::ValuesIn(kBackToPlainInteger));

// Only leading zeros make a group longer than 10 digits or a number longer
// than 55 characters; the key that would do so is refused.
const GrammarCase kLengthLimits[] = {
    {'G', "1;0000000005[0]", 'G', "1;5"},
    {'G', "1;0000000001,0000000001,0000000001,0000000001,000000000[0,;]", 'G', "1;1,1,1,1"},
    {'G', "1R0000000002[9]S", 'Z', "7,0"},
};
INSTANTIATE_TEST_SUITE_P(LengthLimits, EntryGrammar, ::testing::ValuesIn(kLengthLimits));

TEST(EntryGrammarEcho, LettersEchoInLowerCaseWithABlankAndEraseTwoColumns) {
    EntryState entry = startEntry('1');
    EXPECT_EQ(typeChineseInteger(entry).text(), "d ");
    EXPECT_EQ(typeBackspace(entry).erasedColumns, 2);
    EXPECT_EQ(typeCircles(entry).text(), "r ");
    EXPECT_EQ(typeDigit(entry, '2').text(), "2");
    EXPECT_EQ(typeZodiacalSign(entry).text(), "s ");
    EXPECT_EQ(typeBackspace(entry).erasedColumns, 2);
    EXPECT_EQ(typeBackspace(entry).erasedColumns, 1);

    entry = startEntry('1');
    typeChineseInteger(entry);
    EXPECT_EQ(typeSemicolon(entry, Mode::greek).text(), "f ") << "the ; that closes the ten-thousandths";
    EXPECT_EQ(entry.entryText.view(), "1DF");
    EXPECT_EQ(typeBackspace(entry).erasedColumns, 2);

    const EntryEcho sign = typeNegate(entry);
    EXPECT_TRUE(sign.signChanged);
    EXPECT_TRUE(sign.text().empty());
}

TEST(EntryGrammarPositions, FollowTheNotation) {
    EntryState entry = startEntry('1');
    typeDigit(entry, '2');
    EXPECT_EQ(entry.entryPosition, at(EntryStage::plainDigits, 2));
    typeChineseInteger(entry);
    EXPECT_EQ(entry.entryPosition, at(EntryStage::tenThousandths, 1));
    typeComma(entry);
    typeComma(entry);
    EXPECT_EQ(entry.entryPosition, at(EntryStage::tenThousandths, 3));
    typeCloseTenThousandths(entry);
    EXPECT_EQ(entry.entryPosition, at(EntryStage::fractionPlace, kFirstChineseFractionPlace));

    entry = startEntry('3');
    typePoint(entry);
    typeDigit(entry, '1');
    EXPECT_EQ(entry.entryPosition, at(EntryStage::decimals, 1));

    entry = startEntry('3');
    typeCircles(entry);
    EXPECT_EQ(entry.entryPosition, at(EntryStage::zodiacalField));
    typeDigit(entry, '2');
    typeZodiacalSign(entry);
    EXPECT_EQ(entry.entryPosition, at(EntryStage::zodiacalDegrees));
    typeDigit(entry, '2');
    typeSemicolon(entry, Mode::zodiacal);
    typeDigit(entry, '2');
    typeComma(entry);
    EXPECT_EQ(entry.entryPosition, at(EntryStage::fractionPlace, 2));
}

// Random key sequences weighted toward digits, so that deep states are
// reached; C is left out because Backspace does not undo the sign.
char randomKey(testing::RandomSexagesimal& random) {
    static const std::string kKeys = "0123456789012301230120.,,,;;DFRS<<<";
    return kKeys[static_cast<size_t>(random.between(0, static_cast<int>(kKeys.size()) - 1))];
}

char randomMode(testing::RandomSexagesimal& random) {
    static const char kModes[] = {'D', 'G', 'C', 'S', 'Z'};
    return kModes[random.between(0, 4)];
}

void expectFinishes(const EntryState& entry, char mode, const std::string& where) {
    if (!entryCanEnd(entry)) return;
    const EntryNumber number = finishEntry(entry, modeOf(mode));
    if (number.isDecimal) {
        EXPECT_TRUE(std::fabs(number.decimal) < kDecimalLimit) << where;
    } else {
        EXPECT_TRUE(sexIsNormal(number.sexagesimal)) << where << " " << sexText(number.sexagesimal);
    }
}

// Every accepted key is undone by one Backspace, back to the state before it;
// and every state reached has a value that fits its kind.
TEST(EntryGrammarProperty, BackspaceUndoesEveryAcceptedKeyExactly) {
    constexpr uint64_t kSeed = 0x3e17a0c5u;
    constexpr int kCases = 4000;
    constexpr int kKeysPerCase = 40;
    testing::RandomSexagesimal random(kSeed);
    int failures = 0;
    for (int n = 0; n < kCases && failures < testing::kMaxReportedFailures; ++n) {
        const char mode = randomMode(random);
        const char first = static_cast<char>('0' + random.between(0, 9));
        const EntryState start = startEntry(first);
        EntryState entry = start;
        std::vector<EntryState> before;
        std::string typed(1, first);
        for (int k = 0; k < kKeysPerCase; ++k) {
            const char key = randomKey(random);
            if (key == kBackspaceKey) {
                if (before.empty()) continue;
                ASSERT_TRUE(typeBackspace(entry).accepted);
                typed += key;
                if (entry != before.back()) {
                    ++failures;
                    ADD_FAILURE() << random.where(n) << ": Backspace after «" << typed << "»";
                }
                before.pop_back();
                continue;
            }
            const EntryState previous = entry;
            if (!typeEntryCharacter(entry, static_cast<uint8_t>(key), modeOf(mode)).accepted) continue;
            typed += key;
            before.push_back(previous);
            expectFinishes(entry, mode, random.where(n) + " «" + typed + "»");
        }
        while (!before.empty()) {
            typeBackspace(entry);
            before.pop_back();
        }
        if (entry != start) {
            ++failures;
            ADD_FAILURE() << random.where(n) << ": backspacing «" << typed << "» away";
        }
    }
}

// The texts of a value, as a user types them from a table: no padding, the
// sign through C at the end.
std::string places(const SexagesimalNumber& x, int first, int last) {
    std::string out;
    for (int p = first; p <= last; ++p) out += (p > first ? "," : "") + std::to_string(x.place(p));
    return out;
}

int lastNonzeroPlace(const SexagesimalNumber& x) {
    int k = 0;
    for (int p = 1; p <= kLastPlace; ++p)
        if (x.place(p) != 0) k = p;
    return k;
}

int64_t integerPart(const SexagesimalNumber& x) {
    int64_t value = 0;
    for (int p = kFirstPlace; p <= 0; ++p) value = value * 60 + x.place(p);
    return value;
}

std::string withFraction(std::string text, const SexagesimalNumber& x) {
    const int k = lastNonzeroPlace(x);
    if (k > 0) text += ";" + places(x, 1, k);
    return text + (sexIsNegative(x) ? "C" : "");
}

std::string sexagesimalText(const SexagesimalNumber& x) {
    int first = kFirstPlace;
    while (first < 0 && x.place(first) == 0) ++first;
    return withFraction(places(x, first, 0), x);
}

std::string greekText(const SexagesimalNumber& x) { return withFraction(std::to_string(integerPart(x)), x); }

// Circles and sign are left out at random where they are 0, but one of the
// two marks always stays.
std::string zodiacalText(const SexagesimalNumber& x, testing::RandomSexagesimal& random) {
    const int64_t i = integerPart(x);
    const int64_t circles = i / 360;
    const int64_t sign = i % 360 / 30;
    std::string text;
    const bool showCircles = circles != 0 || random.coin();
    if (showCircles) text += std::to_string(circles) + "R";
    if (sign != 0 || !showCircles || random.coin()) text += std::to_string(sign) + "S";
    return withFraction(text + std::to_string(i % 30), x);
}

// For a value of at most nine places: the ten-thousandths in base 60 and the
// rest of a ten-thousandth, exactly.
std::string chineseText(const SexagesimalNumber& x) {
    using testing::Wide;
    SexagesimalNumber fraction = x;
    fraction.sign = 0;
    for (int p = kFirstPlace; p <= 0; ++p) fraction.place(p) = 0;
    const Wide scaled = testing::magnitudeUnits(fraction) * testing::wide(10000);
    const uint64_t count = testing::toSmall(scaled / testing::unitsPerOne());
    const SexagesimalNumber rest = testing::fromUnits(scaled % testing::unitsPerOne(), false);
    std::string text = std::to_string(integerPart(x)) + "D";
    text += count >= 3600 ? std::to_string(count / 3600) + "," + std::to_string(count / 60 % 60) + ","
            : count >= 60 ? std::to_string(count / 60) + ","
                          : "";
    text += std::to_string(count % 60);
    const int k = lastNonzeroPlace(rest);
    if (k > 0) text += "F" + places(rest, 1, k);
    return text + (sexIsNegative(x) ? "C" : "");
}

SexagesimalNumber withPlacesUpTo(SexagesimalNumber x, int last) {
    for (int p = last + 1; p <= kLastPlace; ++p) x.place(p) = 0;
    if (sexIsZero(x)) x.sign = 0;
    return x;
}

EntryNumber typeWhole(const std::string& text, char mode, bool& allAccepted) {
    EntryState entry = startEntry(text[0]);
    allAccepted = typeKeys(entry, text, mode).find('x') == std::string::npos;
    return finishEntry(entry, modeOf(mode));
}

TEST(EntryGrammarProperty, TypedTextsOfAValueGiveItBackExactly) {
    constexpr uint64_t kSeed = 0x51ab9e07u;
    constexpr int kCases = 3000;
    constexpr int kShownPlaces = 12;
    constexpr int kChinesePlaces = 9;
    testing::RandomSexagesimal random(kSeed);
    int failures = 0;
    for (int n = 0; n < kCases && failures < testing::kMaxReportedFailures; ++n) {
        const SexagesimalNumber x = withPlacesUpTo(random.any(), kShownPlaces);
        const SexagesimalNumber shortX = withPlacesUpTo(x, kChinesePlaces);
        const struct {
            char mode;
            std::string text;
            SexagesimalNumber value;
        } typings[] = {
            {'S', sexagesimalText(x), x},
            {'G', greekText(x), x},
            {'Z', zodiacalText(x, random), x},
            {'C', chineseText(shortX), shortX},
        };
        for (const auto& t : typings) {
            bool allAccepted = false;
            const EntryNumber number = typeWhole(t.text, t.mode, allAccepted);
            const bool same = allAccepted && !number.isDecimal && sexEqual(number.sexagesimal, t.value) &&
                              number.sexagesimal.sign == t.value.sign;
            if (!same) {
                ++failures;
                ADD_FAILURE() << random.where(n) << ": «" << t.text << "» in mode " << t.mode << " gave "
                              << (number.isDecimal ? "a decimal" : sexText(number.sexagesimal)) << ", expected "
                              << sexText(t.value) << (allAccepted ? "" : " (a key was refused)");
            }
        }
    }
}

}  // namespace
}  // namespace talmorix
