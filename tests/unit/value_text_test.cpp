// Values as plain text: every place written in each notation, the reader of
// every form a number arrives in, its refusals, and round trips bit for bit.
#include "notation/value_reader.h"
#include "notation/value_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "notation/entry_grammar.h"
#include "notation/entry_value.h"
#include "notation/format_sexagesimal.h"
#include "notation/modes.h"
#include "random_sexagesimal.h"
#include "sexagesimal_text.h"
#include "test_texts.h"

namespace talmorix {
namespace {

using test_texts::kLargest;

// The mode of a letter, as the case tables write it.
Mode modeOf(char letter) { return *modeOfLetter(letter); }

using testing::sex;
using testing::sexText;

// The sign is compared apart from the digits, so a zero with its sign set differs from a plain
// zero here, and bytes of the struct outside these two members never decide the result.
bool sameBits(const SexagesimalNumber& a, const SexagesimalNumber& b) {
    return a.sign == b.sign && std::memcmp(a.digits, b.digits, sizeof a.digits) == 0;
}

// A long double can occupy more bytes than its 80-bit value fills, and those padding bytes may
// differ between equal values. Both operands are therefore encoded to kExtendedSize bytes first
// and the encodings compared, which is stricter than == would be.
bool sameBits(DecimalValue a, DecimalValue b) {
    uint8_t x[kExtendedSize], y[kExtendedSize];
    encodeExtended(a, x);
    encodeExtended(b, y);
    return std::memcmp(x, y, kExtendedSize) == 0;
}

// The value is written in sexagesimal notation and parsed by sex(), whatever the mode, so one
// number can be checked against the text of each notation.
struct WriteCase {
    const char* value;
    char mode;
    const char* text;
};

// One value traced through the notations: 1,30;15,20 is 90 and 920/3600. Mode G writes the integer
// in decimal, 90. Mode Z splits it into circles of 360 and signs of 30, hence 0R3S0. Mode C turns
// the fraction into ten-thousandths: 2555.55... is 42,35 in base 60, and the remaining 0.55... of
// one follows F as 33,20. Likewise 5000 in mode Z is 13 circles (4680), 10 signs (300) and 20.
TEST(WriteValueText, EveryPlaceWithoutPaddingInEachNotation) {
    const WriteCase cases[] = {
        {"1;30", 'S', "1;30"},
        {"1;30", 'G', "1;30"},
        {"1;30", 'Z', "0R0S1;30"},
        {"1;30", 'C', "1D1,23,20F"},
        {"-1;30", 'S', "-1;30"},
        {"-0;30", 'Z', "-0R0S0;30"},
        {"-0;30", 'C', "-0D1,23,20F"},
        {"0", 'S', "0"},
        {"0", 'G', "0"},
        {"0", 'Z', "0R0S0"},
        {"0", 'C', "0D"},
        {"1,30;15,20", 'S', "1,30;15,20"},
        {"1,30;15,20", 'G', "90;15,20"},
        {"1,30;15,20", 'Z', "0R3S0;15,20"},
        {"1,30;15,20", 'C', "90D42,35F33,20"},
        {"1;20", 'C', "1D55,33F20"},
        {"1,23,20;5,0,30", 'S', "1,23,20;5,0,30"},
        {"1,23,20;5,0,30", 'G', "5000;5,0,30"},
        {"1,23,20;5,0,30", 'Z', "13R10S20;5,0,30"},
        {"1,23,20;5,0,30", 'C', "5000D13,54F43,20"},
        {"-6,40", 'S', "-6,40;"},  // an integer of two places keeps its ";"
        {"-6,40", 'G', "-400"},
        {"-6,40", 'Z', "-1R1S10"},
        {"-6,40", 'C', "-400D"},
        {"45", 'S', "45"},
        {"12;0,0,0,0,0,0,0,0,0,0,0,0,40", 'S', "12;0,0,0,0,0,0,0,0,0,0,0,0,40"},
        {"0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1", 'G', "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1"},
        {"0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1", 'C', "0D0F0,0,0,0,0,0,0,0,0,0,0,0,2,46,40"},
        {kLargest, 'S', "59,59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59"},
        {kLargest, 'G', "777599999;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59"},
        {kLargest, 'Z', "2159999R11S29;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59"},
        {kLargest, 'C', "777599999D2,46,39F59,59,59,59,59,59,59,59,59,59,59,59,57,13,20"},
    };
    for (const WriteCase& c : cases)
        EXPECT_EQ(writeValueText(sex(c.value), modeOf(c.mode)), c.text) << c.value << " in mode " << c.mode;
}

// The number is built by hand, with every digit zero and only the sign set. Checking just the
// first character is enough, because a kept sign would put a "-" there in place of the 0 that
// begins a zero in each notation.
TEST(WriteValueText, ANegativeZeroIsWrittenPositive) {
    SexagesimalNumber zero{};
    zero.sign = 1;
    for (Mode mode : {Mode::sexagesimal, Mode::greek, Mode::zodiacal, Mode::chinese}) EXPECT_EQ(writeValueText(zero, mode).front(), '0') << modeLetter(mode);
}

// One text with the settings it is read under and what the reading must report. Besides the value,
// the last three fields pin down how the text was written, which the value alone no longer tells.
struct ReadCase {
    const char* text;
    char mode;
    // How many leading groups belong to the integer when no ";" says so: 1,24,51,10 in mode G is
    // 1;24,51,10 with 1 and 1,24;51,10 with 2. kGroupsAsTyped and kGroupsAsPasted select a rule
    // instead of a count.
    int integerGroups;
    const char* value;  // sexagesimal, or a decimal after "D:"
    // Counted in the text, not in the stored value: a text with sixteen places reports 16 although
    // the number is rounded to fifteen. In mode C only places after F count, so 12D1,23,20F
    // reports 0. For a decimal these are decimal digits with the exponent taken in, so 1.5e-30
    // reports 31.
    int places;
    // Digits after a decimal point on the last sexagesimal place: 3 for 23;26,21.448, whose .448
    // becomes the further places 26,52,48. Plain decimals report 0 here, since their digits are
    // counted in places.
    int lastPlaceDecimals;
    // The notation recognised from the text itself, which may differ from the mode it was read in.
    // It is 0 where the text fits several notations, as a bare 12 does in mode G.
    char notation;
};

// Some rows are easier to follow with their sums. 1R2S15;30 is 360 + 60 + 15 = 435, or 7,15, and
// 45F is 45/10000 = 0;0,16,12. 777600000 is 60^5, one more than five integer places can hold, so
// it becomes a decimal although the mode is G. At the sixteenth place 30 rounds the fifteenth up,
// while 29,59 leaves it alone; the carry can run through every place, turning 0;59,...,59,30 into
// 1.
TEST(ReadValueText, EveryForm) {
    const ReadCase cases[] = {
        // As typed at the entry line.
        {"1;30", 'G', kGroupsAsTyped, "1;30", 1, 0, 'G'},
        {"45;30", 'S', kGroupsAsTyped, "45;30", 1, 0, 'S'},
        {"1,30", 'G', kGroupsAsTyped, "1,30", 0, 0, 'S'},
        {"1,30;", 'G', 1, "1,30", 0, 0, 'S'},
        {"12", 'G', kGroupsAsTyped, "12", 0, 0, 0},
        {"12", 'D', kGroupsAsTyped, "D:12", 0, 0, 'D'},
        {"1234567890", 'G', kGroupsAsTyped, "D:1234567890", 0, 0, 'D'},
        {"777600000", 'G', kGroupsAsTyped, "D:777600000", 0, 0, 'D'},
        {"12.5", 'G', kGroupsAsTyped, "D:12.5", 1, 0, 'D'},
        {".5", 'D', kGroupsAsTyped, "D:0.5", 1, 0, 'D'},
        {"12C", 'G', kGroupsAsTyped, "-12", 0, 0, 0},
        {"1C;3C0C", 'G', kGroupsAsTyped, "-1;30", 1, 0, 'G'},
        {"-1;30C", 'G', kGroupsAsTyped, "1;30", 1, 0, 'G'},  // two signs cancel
        {"1R2S15;30", 'G', kGroupsAsTyped, "7,15;30", 1, 0, 'Z'},
        {"2S", 'G', kGroupsAsTyped, "1,0", 0, 0, 'Z'},
        {"5R3;", 'G', kGroupsAsTyped, "30,3", 0, 0, 'Z'},
        {"1R", 'G', kGroupsAsTyped, "6,0", 0, 0, 'Z'},
        {"12D1,23,20F", 'G', kGroupsAsTyped, "12;30", 0, 0, 'C'},
        {"12D1,23,20;", 'G', kGroupsAsTyped, "12;30", 0, 0, 'C'},
        {"45F", 'G', kGroupsAsTyped, "0;0,16,12", 0, 0, 'C'},
        {"12D5", 'G', kGroupsAsTyped, "12;0,1,48", 0, 0, 'C'},
        {"12D", 'G', kGroupsAsTyped, "12", 0, 0, 'C'},
        {"1,23,20F", 'G', kGroupsAsTyped, "0;30", 0, 0, 'C'},
        {"90D42,35F33,20", 'G', kGroupsAsTyped, "1,30;15,20", 2, 0, 'C'},
        // As the calculator shows them, padding and lower-case letters included.
        {"               -1;30", 'G', kGroupsAsTyped, "-1;30", 1, 0, 'G'},
        {"              - 1;30", 'S', kGroupsAsTyped, "-1;30", 1, 0, 'S'},
        {"          1,23,20; 5, 0,30", 'S', kGroupsAsTyped, "1,23,20;5,0,30", 3, 0, 'S'},
        {"             1,30", 'S', kGroupsAsTyped, "1,30", 0, 0, 'S'},
        {"       13r 10s 20; 5, 0,30", 'Z', kGroupsAsTyped, "1,23,20;5,0,30", 3, 0, 'Z'},
        {"       -0r  0s  0;30", 'Z', kGroupsAsTyped, "-0;30", 1, 0, 'Z'},
        {"               90d   42,35f 33,20", 'C', kGroupsAsTyped, "1,30;15,20", 2, 0, 'C'},
        {"                0d       0f", 'C', kGroupsAsTyped, "0", 0, 0, 'C'},
        {"               -0d 1,23,20f", 'C', kGroupsAsTyped, "-0;30", 0, 0, 'C'},
        {"        5d 2,46,40f", 'C', kGroupsAsTyped, "6", 0, 0, 'C'},  // 10000 ten-thousandths carry
        {"                           12.5", 'D', kGroupsAsTyped, "D:12.5", 1, 0, 'D'},
        {"                           -3.", 'D', kGroupsAsTyped, "D:-3", 0, 0, 'D'},
        // As editions print them.
        {"1;24,51,10", 'G', 1, "1;24,51,10", 3, 0, 'G'},
        {"1,24,51,10", 'G', 1, "1;24,51,10", 3, 0, 'G'},
        {"1,24,51,10", 'G', 2, "1,24;51,10", 2, 0, 'S'},
        {"1,24,51", 'G', 3, "1,24,51", 0, 0, 'S'},  // exactly as many groups as the integer takes
        {"1,24,51,10", 'G', kGroupsAsPasted, "1;24,51,10", 3, 0, 'G'},
        // In mode S groups separated by commas alone are integer places, as
        // its notation writes them, however many integer groups an edition has.
        {"1,24,51,10", 'S', 1, "1,24,51,10", 0, 0, 'S'},
        {"1,24,51,10", 'S', 2, "1,24,51,10", 0, 0, 'S'},
        {"1,0", 'S', kGroupsAsPasted, "1,0", 0, 0, 'S'},
        {"1:24:51:10", 'S', 1, "1;24,51,10", 3, 0, 'G'},
        {"1 24 51 10", 'S', 2, "1,24;51,10", 2, 0, 'S'},
        {"1:24:51:10", 'G', 1, "1;24,51,10", 3, 0, 'G'},
        {"1:24:51:10", 'G', kGroupsAsTyped, "1;24,51,10", 3, 0, 'G'},
        {"1 24 51 10", 'G', 1, "1;24,51,10", 3, 0, 'G'},
        {"119;59,44", 'S', 1, "1,59;59,44", 2, 0, 'G'},
        {"23\u00B026\u203221\u2033", 'G', 1, "23;26,21", 2, 0, 'G'},
        {"23\u00B0 26\u2032 21\u2033", 'G', 1, "23;26,21", 2, 0, 'G'},
        {"23\u00B026'21\"", 'G', 1, "23;26,21", 2, 0, 'G'},
        {"23\u00BA26\u2032", 'G', 1, "23;26", 1, 0, 'G'},  // the ordinal º of web editions
        {"\u00A0-23;26", 'G', 1, "-23;26", 1, 0, 'G'},      // and their no-break space, before the sign too
        {"-23\u00B026'", 'G', 1, "-23;26", 1, 0, 'G'},
        {"26'21\"", 'G', 1, "0;26,21", 2, 0, 'G'},
        {"23\u00B026\u203221.448\u2033", 'G', 1, "23;26,21,26,52,48", 2, 3, 'G'},
        {"23;26,21.448", 'G', 1, "23;26,21,26,52,48", 2, 3, 'G'},
        {"23;26,21.5", 'G', 1, "23;26,21,30", 2, 1, 'G'},
        {"23.5\u00B0", 'G', 1, "23;30", 0, 1, 'G'},
        {"\u221212;30", 'G', 1, "-12;30", 1, 0, 'G'},
        {"  \t1;30\r\n", 'G', kGroupsAsTyped, "1;30", 1, 0, 'G'},
        // Beyond the entry line: more places than it takes, rounded to fifteen.
        {"0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1", 'G', 1, "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1", 15, 0, 'G'},
        {"0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,30", 'G', 1, "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,2", 16, 0, 'G'},
        {"0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,29,59", 'G', 1, "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1", 17, 0, 'G'},
        {"0;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59,30", 'G', 1, "1", 16, 0, 'G'},
        {"0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0.5", 'G', 1, "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1", 15, 1, 'G'},
        {"0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0.49", 'G', 1, "0", 15, 2, 'G'},
        {"0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1.5", 'G', 1, "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,2", 15, 1, 'G'},
        {"0D0F0,0,0,0,0,0,0,0,0,0,0,0,2,46,40", 'G', 1, "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1", 15, 0, 'C'},
        {"1.5e-30", 'G', 1, "D:1.5e-30", 31, 0, 'D'},
        {"0.000000000000000000001", 'D', 1, "D:1e-21", 21, 0, 'D'},
    };
    for (const ReadCase& c : cases) {
        const ValueReading r = readValueText(c.text, modeOf(c.mode), c.integerGroups);
        // A refused text ends the whole test here, because the checks below would compare fields
        // of a reading that was never made.
        ASSERT_TRUE(r.ok) << "\"" << c.text << "\": " << r.why;
        const std::string expected = c.value;
        // rfind with position 0 matches only at the start, so this tests for the prefix "D:"; the
        // + 2 below then skips it. Expected decimals come from strtold, so the reader must round
        // to exactly the same 80-bit value and not merely to a close one.
        if (expected.rfind("D:", 0) == 0) {
            EXPECT_TRUE(r.isDecimal) << c.text;
            EXPECT_TRUE(sameBits(r.decimal, std::strtold(expected.c_str() + 2, nullptr))) << c.text;
        } else {
            EXPECT_FALSE(r.isDecimal) << c.text;
            EXPECT_EQ(sexText(r.sexagesimal), sexText(sex(expected))) << c.text;
            // The sign is checked on its own, so that it counts even if the two texts compared
            // above should not show a difference in it.
            EXPECT_EQ(r.sexagesimal.sign, sex(expected).sign) << c.text;
        }
        EXPECT_EQ(r.places, c.places) << c.text;
        EXPECT_EQ(r.lastPlaceDecimals, c.lastPlaceDecimals) << c.text;
        // An absent notation is mapped to the null character, which equals the 0 written in the
        // table.
        EXPECT_EQ(r.notation ? modeLetter(*r.notation) : '\0', c.notation) << c.text;
    }
}

// A zero can be made negative by a leading minus or by a trailing C, and both ways must end with
// the sign cleared, in sexagesimal and decimal readings alike.
TEST(ReadValueText, AMinusZeroReadsAsAPositiveZero) {
    for (const char* text : {"-0", "-0;0", "0C", "-0R0S0", "-0D"}) {
        const ValueReading r = readValueText(text, Mode::greek, kGroupsAsTyped);
        ASSERT_TRUE(r.ok) << text;
        EXPECT_EQ(r.sexagesimal.sign, 0) << text;
    }
    const ValueReading d = readValueText("-0.", Mode::decimal, kGroupsAsTyped);
    ASSERT_TRUE(d.ok);
    // signbit is needed because -0.0 == 0.0 holds, so an ordinary comparison would pass with the
    // sign still set.
    EXPECT_FALSE(std::signbit(d.decimal));
}

// There is no mode field: the rows are all read in mode G, and only the group rule varies.
struct RefusalCase {
    const char* text;
    int integerGroups;
    const char* why;
};

// Many rows sit just past a bound. 2160000 circles of 360 make 60^5, the first integer part that
// does not fit. 777599999D2,46,40F is refused because 2,46,40 is 10000 ten-thousandths, a whole
// unit, whose carry reaches 60^5; the row of 59s ending in 30 gets there by rounding. That carry
// is allowed only after a D part and with nothing following F, so 2,46,40F and 5D2,46,40F1 are
// refused as well.
TEST(ReadValueText, RefusesWhatIsNotExactlyOneNumberAndSaysWhy) {
    const RefusalCase cases[] = {
        {"", 1, "no number"},
        {"   ", 1, "no number"},
        {"12 34", kGroupsAsTyped, "more than one number"},
        {"1;30 2", kGroupsAsPasted, "more than one number"},
        {"1;30\n2;15", kGroupsAsTyped, "more than one line"},
        {"1;30 q", 1, "\"q\" is not part of a number"},
        {"abc", 1, "\"a\" is not part of a number"},
        {"12+", 1, "\"+\" is not part of a number"},
        {"1;3-0", 1, "a minus sign inside the number"},
        {"1.2.3", 1, "a second decimal point"},
        {"1;61", 1, "a place of 60 or more: 61"},
        {"61,1", kGroupsAsTyped, "an integer place of 60 or more: 61"},
        {"1,2,3,4,5,6", kGroupsAsTyped, "more than five integer places"},
        {"777600000;", 1, "an integer part of 777600000 or more: 777600000"},
        {"1;30,", 1, "an empty place at the end"},
        {"1;,30", 1, "an empty place"},
        {";30", 1, "no digits before the first mark"},
        {"1;2;3", 1, "two semicolons"},
        {"1:2,3", 1, "mixed separators between the places"},
        {"1.5;30", 1, "a decimal point on a place other than the last"},
        {"1R35", 1, "degrees of 30 or more: 35"},
        {"12S", 1, "a zodiacal sign of 12 or more: 12"},
        {"2160000R", 1, "a circle count of 2160000 or more: 2160000"},
        {"1R2S15;30.5", 1, "a decimal point in the Zodiacal notation"},
        {"2,46,40F", 1, "ten-thousandths of 10000 or more"},
        {"5D2,46,40F1", 1, "ten-thousandths of 10000 or more"},
        {"5D2,46,41F", 1, "ten-thousandths of 10000 or more"},  // beside the carry of 5D2,46,40F
        {"777599999D2,46,40F", 1, "an integer part of 60^5 (777600000) or more"},
        {"12D1,2,3,4F", 1, "more than three places of ten-thousandths"},
        {"12D1,61F", 1, "a place of ten-thousandths of 60 or more: 61"},
        {"F30", 1, "no ten-thousandths before f"},
        {"1R2D", 1, "marks of two notations in one number"},
        {"23\u00B026\u2033", 1, "degree marks out of order"},
        {"23 26\u2032", 1, "a number without its degree mark"},
        {"1e", 1, "an exponent without digits"},
        {"1000000000000000001.", 1, "too large for a decimal register (above 10^18)"},
        {"1000000000000000000.1", 1, "too large for a decimal register (above 10^18)"},
        {"-1.0000000000000001e18", 1, "too large for a decimal register (above 10^18)"},
        {"1e5000", 1, "too large for a decimal register (above 10^18)"},  // beyond the 80-bit range
        {"-0.1e99999", 1, "too large for a decimal register (above 10^18)"},
        {"59,59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59,30", 1,
         "an integer part of 60^5 (777600000) or more"},
    };
    for (const RefusalCase& c : cases) {
        const ValueReading r = readValueText(c.text, Mode::greek, c.integerGroups);
        EXPECT_FALSE(r.ok) << "\"" << c.text << "\" was read";
        // The reason is compared word for word, so rewording a message in the reader means
        // changing this table too. Being an EXPECT, a mismatch does not stop the remaining rows.
        EXPECT_EQ(r.why, c.why) << "\"" << c.text << "\"";
    }
}

// Random values per test. Each is tried in several modes, and in the first test below with three
// group settings besides, so raising this multiplies the work.
constexpr int kRoundTrips = 20000;

// Every value written in every notation reads back bit for bit, whichever way
// groups without ";" are read.
TEST(ValueTextRoundTrip, WriteThenReadGivesTheSameValueInEveryNotation) {
    testing::RandomSexagesimal random(0x14a1);
    int failures = 0;
    // The cap on failures is tested only between values, so one bad value may still report every
    // mode and group setting that fails for it.
    for (int n = 0; n < kRoundTrips && failures < testing::kMaxReportedFailures; ++n) {
        const SexagesimalNumber x = random.any();
        for (Mode mode : {Mode::sexagesimal, Mode::greek, Mode::zodiacal, Mode::chinese}) {
            const std::string text = writeValueText(x, mode);
            // The group count must not matter for a text the writer produced. A mode that wrote an
            // integer of several places without making it recognisable as one would fail for some
            // of these settings.
            for (int groups : {kGroupsAsTyped, 1, 3}) {
                const ValueReading r = readValueText(text, mode, groups);
                // The order matters: the sexagesimal member is compared only once the text is
                // known to have been read, and not as a decimal.
                if (!r.ok || r.isDecimal || !sameBits(r.sexagesimal, x)) {
                    ADD_FAILURE() << random.where(n) << ": " << sexText(x) << " in mode " << modeLetter(mode) << " wrote \""
                                  << text << "\", read " << (r.ok ? sexText(r.sexagesimal) : r.why);
                    ++failures;
                }
            }
        }
    }
}

// The calculator's own padded texts read back to a value that shows the same.
TEST(ValueTextRoundTrip, TheShownTextReadsBackToAValueShownTheSame) {
    testing::RandomSexagesimal random(0x14a2);
    int failures = 0;
    for (int n = 0; n < kRoundTrips && failures < testing::kMaxReportedFailures; ++n) {
        const SexagesimalNumber x = random.any();
        for (Mode mode : {Mode::sexagesimal, Mode::greek, Mode::zodiacal, Mode::chinese}) {
            // The text is copied into a string at once, because the formatted object that view()
            // looks into is a temporary that ends with this statement.
            const std::string shown(formatSexagesimal(x, mode).view());
            const ValueReading r = readValueText(shown, mode, kGroupsAsTyped);
            // Ten-thousandths shown rounded up to 2,46,40 read as one more unit;
            // a negative value shown as -0 reads as zero, which is positive.
            std::string expected = shown;
            // Only this mode is skipped for the value. 2,46,40 ten-thousandths are 10000, so 5d
            // 2,46,40f reads as 6 and would be shown with another integer part.
            if (mode == Mode::chinese && shown.find("2,46,40f") != std::string::npos) continue;
            // The minus is replaced by a space and not removed, because the shown text is padded:
            // the positive zero has a space in that column, and the length must stay the same. A
            // value such as -0;30 is not zero and keeps its minus.
            if (r.ok && sexIsZero(r.sexagesimal) && expected.find('-') != std::string::npos)
                expected.replace(expected.find('-'), 1, " ");
            // The two shown texts are compared, not the bits, since the display may have rounded
            // away places that the reading cannot bring back.
            if (!r.ok || std::string(formatSexagesimal(r.sexagesimal, mode).view()) != expected) {
                ADD_FAILURE() << random.where(n) << ": \"" << shown << "\" read "
                              << (r.ok ? sexText(r.sexagesimal) : r.why);
                ++failures;
            }
        }
    }
}

// The entry line's limits: places after ";" and after the ten-thousandths.
std::string cutToEntryLimits(const std::string& text) {
    // A written text holds at most one of these marks: ";" before the places of modes S, G and Z,
    // "F" before those that follow the ten-thousandths in mode C. Without either, as in 400 or
    // 400D, there is nothing to cut.
    const size_t mark = text.find_first_of(";F");
    if (mark == std::string::npos) return text;
    const int limit = text[mark] == ';' ? kMaxFractionPlaces : kMaxChineseFractionPlaces;
    size_t end = mark;
    // Each step moves to the comma that closes the next place. With a limit of 2, 0;1,2,3 goes
    // from the ";" to the first comma, then to the second, and is cut there to 0;1,2. The test for
    // npos must come before the next search: npos + 1 wraps to 0, and the search would start again
    // at the front of the text.
    for (int place = 0; place < limit && end != std::string::npos; ++place) end = text.find(',', end + 1);
    return end == std::string::npos ? text : text.substr(0, end);
}

// What the writer writes, within the entry line's limits, types at the entry
// line key by key and ends as the same number the reader reads.
TEST(ValueTextRoundTrip, TheEntryLineAndTheReaderAgreeOnWrittenTexts) {
    testing::RandomSexagesimal random(0x14a3);
    int failures = 0;
    for (int n = 0; n < kRoundTrips && failures < testing::kMaxReportedFailures; ++n) {
        const SexagesimalNumber x = random.any();
        for (Mode mode : {Mode::sexagesimal, Mode::greek, Mode::zodiacal, Mode::chinese}) {
            // Cutting may change the value, so from here on the typed number and the read number
            // are compared with each other and no longer with x.
            std::string text = cutToEntryLimits(writeValueText(x, mode));
            // The entry begins with a digit and takes its sign afterwards, so -1;30 is typed as
            // 1;30C. The reader gets this same text and must understand the trailing C too.
            if (text.front() == '-') text = text.substr(1) + 'C';
            EntryState entry = startEntry(text[0]);
            bool typed = true;
            // startEntry has already taken the first character, so typing goes on from the second.
            // The loop stops at the first refused key, and typed then carries that refusal to the
            // check below.
            for (size_t i = 1; i < text.size() && typed; ++i)
                typed = typeEntryCharacter(entry, static_cast<uint8_t>(text[i]), mode).accepted;
            const ValueReading r = readValueText(text, mode, kGroupsAsTyped);
            // finishEntry is reached only with an entry that can end there; anything else is
            // reported first and the mode skipped.
            if (!typed || !entryCanEnd(entry) || !r.ok) {
                ADD_FAILURE() << random.where(n) << ": \"" << text << "\" " << (typed ? r.why : "refused a key");
                ++failures;
                continue;
            }
            const EntryNumber typedNumber = finishEntry(entry, mode);
            // The reader leaves the notation empty for a text like 45 that does not show one,
            // whereas a finished entry names one. value_or fills the gap with the current mode,
            // which is what the entry is expected to report.
            if (typedNumber.isDecimal || !sameBits(typedNumber.sexagesimal, r.sexagesimal) ||
                typedNumber.notation != r.notation.value_or(mode)) {
                ADD_FAILURE() << random.where(n) << ": \"" << text << "\" typed "
                              << sexText(typedNumber.sexagesimal) << ", read " << sexText(r.sexagesimal);
                ++failures;
            }
        }
    }
}

// Decimals at the registers' limit, typed at the entry line key by key and
// read by the reader: both take them, as the same value. 10^18 itself is a
// register value (the nearest extended value of eighteen nines and a
// fraction, or a quotient); the reader takes it in any form.
TEST(ReadValueText, TakesDecimalsUpToTheLimitAsTheEntryLineDoes) {
    struct LimitCase {
        const char* text;
        DecimalValue value;
        bool typeable;  // within the entry line's digits
    };
    // Near 10^18 neighbouring 80-bit values lie 1/16 apart, which decides the rows.
    // 999999999999999999.97 is nearer to 10^18 than to ...999.9375 and so becomes the limit
    // itself, while .9 falls to .875. 1000000000000000000.03 is less than half a step above and
    // rounds back to 10^18; the .1 refused in the table of refusals rounds to .125 and lies beyond
    // it.
    const LimitCase cases[] = {
        {"999999999999999999.97", 1e18L, true},
        {"999999999999999999.97C", -1e18L, true},
        {"999999999999999999.9", 999999999999999999.9L, true},
        {"500000000000000000.", 5e17L, true},
        {"1000000000000000000.", 1e18L, false},
        {"1e18", 1e18L, false},
        {"-1e18", -1e18L, false},
        {"1000000000000000000.03", 1e18L, false},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.text);
        // A decimal point or an exponent makes the number a decimal in mode G as well, so both
        // modes must give the same value.
        for (Mode mode : {Mode::decimal, Mode::greek}) {
            const ValueReading r = readValueText(c.text, mode, kGroupsAsTyped);
            ASSERT_TRUE(r.ok) << r.why;
            EXPECT_TRUE(r.isDecimal);
            EXPECT_TRUE(sameBits(r.decimal, c.value)) << static_cast<double>(r.decimal);
            // Texts with more digits than the entry line accepts, or with an exponent, are checked
            // with the reader alone.
            if (!c.typeable) continue;
            const std::string text = c.text;
            EntryState entry = startEntry(text[0]);
            for (size_t i = 1; i < text.size(); ++i)
                ASSERT_TRUE(typeEntryCharacter(entry, static_cast<uint8_t>(text[i]), mode).accepted) << i;
            ASSERT_TRUE(entryCanEnd(entry));
            const EntryNumber typed = finishEntry(entry, mode);
            EXPECT_TRUE(typed.isDecimal);
            EXPECT_TRUE(sameBits(typed.decimal, r.decimal)) << static_cast<double>(typed.decimal);
        }
    }
}

struct DecimalCase {
    DecimalValue value;
    const char* text;
};

// The point is kept on whole numbers because it marks the text as decimal: 12. reads as a decimal
// in mode G, where 12 does not. A third needs twenty digits but two thirds only nineteen, since
// values below one half lie twice as close together. Plain notation lasts down to 0.0000001, and
// 1e-8 is the first row here with an exponent. A negative zero loses its sign.
TEST(WriteDecimalText, TheShortestTextThatReadsBack) {
    const DecimalCase cases[] = {
        {0.0L, "0."},
        {-0.0L, "0."},
        {12.0L, "12."},
        {-3.0L, "-3."},
        {12.5L, "12.5"},
        {0.1L, "0.1"},
        {1.0L / 3.0L, "0.33333333333333333334"},
        {2.0L / 3.0L, "0.6666666666666666667"},
        {999999999999999999.0L, "999999999999999999."},
        {1e17L, "100000000000000000."},
        {0.0000001L, "0.0000001"},
        {0.00000001L, "1e-8"},
        {1.5e-30L, "1.5e-30"},
    };
    for (const DecimalCase& c : cases) EXPECT_EQ(writeDecimalText(c.value), c.text) << static_cast<double>(c.value);
}

// Random 80-bit patterns over the registers' whole range: the text reads back
// bit for bit, and one significant digit fewer never would.
TEST(WriteDecimalText, RandomValuesReadBackBitForBitFromTheShortestText) {
    std::mt19937_64 engine(0x14a4);
    int failures = 0;
    for (int n = 0; n < kRoundTrips && failures < testing::kMaxReportedFailures; ++n) {
        // Setting the top bit makes the significand a full 64-bit one, between 2^63 and 2^64 - 1,
        // so the long double holds it exactly and each value uses the format's whole precision.
        const uint64_t significand = engine() | (1ULL << 63);
        const int exponent = static_cast<int>(engine() % 200) - 140;  // 2^-140 ... 2^59
        // Scaling by exponent - 63 puts the value between 2^exponent and twice that. At exponent
        // 59 it can reach nearly 2^60, about 1.15 * 10^18, so the next line drops what is not
        // below the registers' limit.
        DecimalValue v = std::ldexp(static_cast<DecimalValue>(significand), exponent - 63);
        if (!(v < kDecimalLimit)) continue;
        if (engine() & 1) v = -v;
        const std::string text = writeDecimalText(v);
        // Reading in mode G as well shows that the text marks itself as a decimal and does not
        // depend on the mode for it.
        for (Mode mode : {Mode::decimal, Mode::greek}) {
            const ValueReading r = readValueText(text, mode, kGroupsAsTyped);
            if (!r.ok || !r.isDecimal || !sameBits(r.decimal, v)) {
                ADD_FAILURE() << "seed 0x14a4 case " << n << ": \"" << text << "\" " << (r.ok ? "differs" : r.why);
                ++failures;
            }
        }
        // What counts is the number of significant digits, so the exponent, the point, the sign
        // and the zeros at both ends are removed: 0.0000001 leaves 1, and 1.5e-30 leaves 15. v is
        // never zero here, so at least one digit remains.
        std::string digits;
        for (char c : text.substr(0, text.find('e')))
            if (c >= '0' && c <= '9') digits += c;
        digits.erase(0, digits.find_first_not_of('0'));
        digits.erase(digits.find_last_not_of('0') + 1);
        const int significant = static_cast<int>(digits.size());
        char shorter[64];
        if (significant > 1) {
            // The %Le form prints one digit before the point and the given precision after it, so
            // significant - 2 yields one digit fewer than the text has. A text of one digit cannot
            // be shortened, and its precision would be negative, hence the condition above.
            std::snprintf(shorter, sizeof shorter, "%.*Le", significant - 2, v);
            EXPECT_NE(std::strtold(shorter, nullptr), v) << text << " is not the shortest";
        }
    }
}

}  // namespace
}  // namespace talmorix
