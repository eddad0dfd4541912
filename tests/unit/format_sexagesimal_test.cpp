/*
 * Checks how sexagesimal numbers are written in the four notations chosen by the letters S, G, Z
 * and C. Each table row is parsed with sex, formatted in its mode and compared with a pattern that
 * expand turns into the full text, so spacing is tested along with digits. A second test checks
 * the layout shared by the notations: the mark after the integer part stands in one column and the
 * text keeps within the row.
 */
#include "notation/format_sexagesimal.h"

#include <gtest/gtest.h>

#include <string>

#include "notation/modes.h"
#include "sexagesimal_text.h"

namespace talmorix {
namespace {

using testing::sex;

// "{n}" in an expected text stands for n blanks.
std::string expand(const std::string& pattern) {
    // Copies the pattern and replaces each brace group, so "{16}1;30" becomes sixteen blanks and
    // "1;30". Each '{' needs a number and a closing '}' after it.
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const size_t close = pattern.find('}', i);
            out.append(std::stoul(pattern.substr(i + 1, close - i - 1)), ' ');
            // Moves to the closing brace; the loop's own increment then steps past it.
            i = close;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

struct FormatCase {
    const char* name;
    const char* value;
    char mode;
    const char* text;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print a failing row
// in readable form.
void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.value << " in mode " << c.mode << " → «" << c.text << "»";
}

// Twelve places are shown after the semicolon and these constants have a digit in the thirteenth:
// 40 is more than half of 60 and rounds place 12 up, while 20 rounds down. The negative one then
// has no digit left and must lose its sign too.
constexpr const char* kTwelve13 = "12;0,0,0,0,0,0,0,0,0,0,0,0,40";
constexpr const char* kNegativePlace13 = "-0;0,0,0,0,0,0,0,0,0,0,0,0,20";
constexpr const char* kLargestShown = "59,59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59";

// Z splits the integer part by 360 and by 30: 5000 = 13 · 360 + 10 · 30 + 20 is written 13r 10s
// 20. C writes it in decimal and multiplies the fraction by 10000: 0;20 gives 3333 and a third,
// that is 55,33f 20. Digits below ten after the first are padded with a blank, so places line up
// between rows. In S the sign stands before that padding, in G directly before the number.
const FormatCase kTable[] = {
    {"OneAndAHalfS", "1;30", 'S', "{16}1;30"},
    {"OneAndAHalfG", "1;30", 'G', "{16}1;30"},
    {"OneAndAHalfZ", "1;30", 'Z', "{8}0r{2}0s{2}1;30"},
    {"OneAndAHalfC", "1;30", 'C', "{16}1d{1}1,23,20f"},
    {"NegativeS_BlankBetweenSignAndDigit", "-1;30", 'S', "{14}-{1}1;30"},
    {"NegativeG", "-1;30", 'G', "{15}-1;30"},
    {"NegativeBelowOneS", "-0;30", 'S', "{15}-0;30"},
    {"NegativeBelowOneG", "-0;30", 'G', "{15}-0;30"},
    {"NegativeBelowOneZ", "-0;30", 'Z', "{7}-0r{2}0s{2}0;30"},
    {"NegativeBelowOneC", "-0;30", 'C', "{15}-0d{1}1,23,20f"},
    {"ZeroS", "0", 'S', "{16}0"},
    {"ZeroG", "0", 'G', "{16}0"},
    {"ZeroZ", "0", 'Z', "{8}0r{2}0s{2}0"},
    {"ZeroC", "0", 'C', "{16}0d{7}0f"},
    {"NinetyS", "1,30;15,20", 'S', "{13}1,30;15,20"},
    {"NinetyG", "1,30;15,20", 'G', "{15}90;15,20"},
    {"NinetyZ", "1,30;15,20", 'Z', "{8}0r{2}3s{2}0;15,20"},
    {"NinetyC", "1,30;15,20", 'C', "{15}90d{3}42,35f{1}33,20"},
    {"OneAndAThirdC", "1;20", 'C', "{16}1d{3}55,33f{1}20"},
    {"InnerZeroPlacesS", "1,23,20;5,0,30", 'S', "{10}1,23,20;{1}5,{1}0,30"},
    {"InnerZeroPlacesG", "1,23,20;5,0,30", 'G', "{13}5000;{1}5,{1}0,30"},
    {"InnerZeroPlacesZ", "1,23,20;5,0,30", 'Z', "{7}13r{1}10s{1}20;{1}5,{1}0,30"},
    {"InnerZeroPlacesC", "1,23,20;5,0,30", 'C', "{13}5000d{3}13,54f{1}43,20"},
    {"NegativeIntegerS", "-6,40", 'S', "{11}-{1}6,40"},
    {"NegativeIntegerG", "-6,40", 'G', "{13}-400"},
    {"NegativeIntegerZ", "-6,40", 'Z', "{7}-1r{2}1s{1}10"},
    {"NegativeIntegerC", "-6,40", 'C', "{13}-400d{7}0f"},
    {"Place13RoundsIntoPlace12", kTwelve13, 'S',
     "{15}12;{1}0,{1}0,{1}0,{1}0,{1}0,{1}0,{1}0,{1}0,{1}0,{1}0,{1}0,{1}1"},
    {"RoundsToPositiveZeroS", kNegativePlace13, 'S', "{16}0"},
    {"RoundsToPositiveZeroG", kNegativePlace13, 'G', "{16}0"},
    {"LargestShownS", kLargestShown, 'S', "{3}59,59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59"},
    {"LargestShownG", kLargestShown, 'G', "{8}777599999;59,59,59,59,59,59,59,59,59,59,59,59"},
    {"LargestShownZ", kLargestShown, 'Z', "{2}2159999r{1}11s{1}29;59,59,59,59,59,59,59,59,59,59,59,59"},
    // The ten-thousandths round up to 10000 on their own; the integer part is not carried.
    {"LargestShownC", kLargestShown, 'C', "{8}777599999d{1}2,46,40f"},
    // Rounding to twelve places would reach 60^5: the value is cut after place 12 instead.
    {"RoundingWouldOverflowS", "59,59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59,30", 'S',
     "{3}59,59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59"},
    {"RoundingWouldOverflowG", "59,59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59", 'G',
     "{8}777599999;59,59,59,59,59,59,59,59,59,59,59,59"},
    // 10000 × 0;0,0,1,1,… : nine places after the ten-thousandths, the longest text (54).
    {"ChineseLongest", "-1,23,20;0,0,1,1,1,1,1,1,1,1,1,1", 'C',
     "{12}-5000d{7}0f{2}2,49,29,29,29,29,29,29,29"},
};

class FormatSexagesimalTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatSexagesimalTable, GivesTheTextOfTheNotation) {
    const FormatCase& c = GetParam();
    // The result of modeOfLetter is dereferenced at once, so a row may only use a letter that it
    // knows.
    const DisplayText t = formatSexagesimal(sex(c.value), *modeOfLetter(c.mode));
    EXPECT_EQ(std::string(t.view()), expand(c.text));
}

INSTANTIATE_TEST_SUITE_P(Texts, FormatSexagesimalTable, ::testing::ValuesIn(kTable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormatSexagesimal, SemicolonsLineUpAndTextsFitTheRow) {
    // The values range from an integer part of a single 0 to one that fills all five places and
    // carries a sign, the hardest fit in front of the mark.
    const char* values[] = {"0;0,0,1", "-59,59,59,59,59;1,2,3,4,5,6,7,8,9,10,11,12", "7;30", "1,0,0,0;59"};
    for (Mode mode : {Mode::sexagesimal, Mode::greek, Mode::zodiacal, Mode::chinese}) {
        for (const char* v : values) {
            const std::string text(formatSexagesimal(sex(v), mode).view());
            // C ends the integer part with 'd' and has no semicolon, so 'd' is the mark to line up
            // there.
            const char mark = mode == Mode::chinese ? 'd' : ';';
            EXPECT_EQ(text.find(mark), 17u) << v << " " << modeLetter(mode);
            // 54 is reached by the table's ChineseLongest row: 18 characters up to the 'd', 9 for
            // the ten-thousandths with their 'f', then 2 blanks and 25 characters of places.
            EXPECT_LE(text.size(), 54u);
        }
    }
}

}  // namespace
}  // namespace talmorix
