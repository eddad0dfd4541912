// A user at an xterm working the calculator: the stack and its arithmetic,
// messages, numbers typed in every notation, and the mode commands, each
// checked on the screen the terminal shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculator_session.h"
#include "test_texts.h"

namespace talmorix::e2e {
namespace {

using test_texts::kDivisionByZero;

constexpr int kWindowInterior = 55;
constexpr int kEntryRow = 4;
constexpr int kEntryColumn = 10;
constexpr int kScreenWidth = 80;
constexpr int kEntryLineWidth = kScreenWidth - kEntryColumn + 1;
constexpr int kModeNameWidth = 22;
constexpr int kPromptWidth = 59;
constexpr int kGreekIntegerWidth = 17;
constexpr int kDecimalPointColumn = 30;
const int kStackRows[] = {6, 8, 10, 12};  // X, Y, Z, T

const std::string kPiText = "3; 8,29,44, 0,47,25,53, 7,24,57,36,18";
const std::string kTwoPiText = "6;16,59,28, 1,34,51,46,14,49,55,12,35";
const std::string kAltM = "\x1bm";
const std::string kAltV = "\x1bv";

std::string spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// A value's text as the window aligns it: the Greek integer part is right-
// aligned before the 18th column, the decimal point stands in the 30th.
std::string greek(const std::string& text) {
    const std::size_t close = text.find(';');
    const std::size_t integerWidth = close == std::string::npos ? text.size() : close;
    return spaces(kGreekIntegerWidth - static_cast<int>(integerWidth)) + text;
}
std::string decimal(const std::string& text) {
    return spaces(kDecimalPointColumn - 1 - static_cast<int>(text.find('.'))) + text;
}

class Commands : public Calculator {
  protected:
    // Waits until the registers from X upwards read `texts`.
    bool stackShows(const std::vector<std::string>& texts) {
        return waitUntil(session, [&] {
            for (std::size_t i = 0; i < texts.size(); ++i)
                if (rowInterior(kStackRows[i]) != padded(texts[i], kWindowInterior)) return false;
            return true;
        });
    }

    std::string entryLine() { return cellsText(session, kEntryRow, kEntryColumn, kScreenWidth); }
    bool entryLineShows(const std::string& text) {
        return waitUntil(session, [&] { return entryLine() == padded(text, kEntryLineWidth); });
    }
    bool entryLineCleared() { return entryLineShows(""); }

    bool modeNameIs(const std::string& name) { return waitForText(session, 1, 1, padded(name, kModeNameWidth)); }

    bool bellsRung(int count) { return waitUntil(session, [&] { return session.bells == count; }); }
};

TEST_F(Commands, PiEnterAndPlusGiveTwoPiToTwelvePlaces) {
    type(session, "P");
    ASSERT_TRUE(stackShows({greek(kPiText), greek("0")})) << screenText(session);
    type(session, "\r");
    ASSERT_TRUE(stackShows({greek(kPiText), greek(kPiText), greek("0")})) << screenText(session);
    type(session, "+");
    EXPECT_TRUE(stackShows({greek(kTwoPiText), greek("0"), greek("0"), greek("0")})) << screenText(session);
}

TEST_F(Commands, TypedNumbersThroughTheOperatorsSquareAndReciprocal) {
    type(session, "1;30\r2*");  // the * ends the entry of 2 and multiplies at once
    ASSERT_TRUE(stackShows({greek("3"), greek("0")})) << screenText(session);
    type(session, "SQ");  // square: its Q must not end the program
    ASSERT_TRUE(stackShows({greek("9"), greek("0")})) << screenText(session);
    type(session, "4-");
    ASSERT_TRUE(stackShows({greek("5"), greek("0")})) << screenText(session);
    type(session, "RE");
    ASSERT_TRUE(stackShows({greek("0;12"), greek("0")})) << screenText(session);
    type(session, "7/");
    EXPECT_TRUE(stackShows({greek("0; 1,42,51,25,42,51,25,42,51,25,42,51"), greek("0")})) << screenText(session);
    EXPECT_FALSE(session.exited);
}

TEST_F(Commands, DivisionByZeroIsShownUntilAKeyThatIsNotTakenAsQuit) {
    type(session, "0re");
    ASSERT_TRUE(stackShows({kDivisionByZero})) << screenText(session);
    EXPECT_TRUE(waitForText(session, 1, 2, "RE")) << "the command's echo stays while its message waits";
    type(session, "q");
    ASSERT_TRUE(stackShows({greek("0"), greek("0")})) << screenText(session);
    // Had the Q been taken as a command, the program would be gone and P lost.
    type(session, "P");
    EXPECT_TRUE(stackShows({greek(kPiText), greek("0")})) << screenText(session);
    EXPECT_FALSE(session.exited);
}

TEST_F(Commands, DividingByZeroKeepsBothOperandsAndTheDismissingDigitStartsNoNumber) {
    type(session, "1\r0/");
    ASSERT_TRUE(stackShows({kDivisionByZero, greek("1")})) << screenText(session);
    type(session, "5");
    ASSERT_TRUE(stackShows({greek("0"), greek("1"), greek("0")})) << screenText(session);
    EXPECT_TRUE(entryLineCleared()) << rowText(session, kEntryRow);
    // A 5 taken as the start of a number would be pushed below the π.
    type(session, "P");
    EXPECT_TRUE(stackShows({greek(kPiText), greek("0"), greek("1")})) << screenText(session);
}

TEST_F(Commands, CursorKeysRollAllFourRegisters) {
    type(session, "1\r2\r3\r4\r");
    ASSERT_TRUE(stackShows({greek("4"), greek("3"), greek("2"), greek("1")})) << screenText(session);
    type(session, "\x1bOB");  // cursor down, application keypad: roll down
    ASSERT_TRUE(stackShows({greek("1"), greek("4"), greek("3"), greek("2")})) << screenText(session);
    type(session, "\x1b[A");  // cursor up, normal keypad: roll up
    EXPECT_TRUE(stackShows({greek("4"), greek("3"), greek("2"), greek("1")})) << screenText(session);
}

TEST_F(Commands, NumbersInEveryNotationEchoAsTypedAndPushTheirValue) {
    struct Entry {
        const char* keys;
        const char* line;  // row 4 from column 10 before the Enter
        std::string shown;
    };
    const Entry entries[] = {
        {"1;30", "input:   1;30", greek("1;30")},
        {"1,30;15", "input:   1,30;15", greek("90;15")},
        {"2R3S15;30", "input:   2r 3s 15;30", greek("825;30")},   // 2 circles, sign 3, 15 degrees
        {"12D1,23,20F", "input:   12d 1,23,20f ", greek("12;30")},  // 5000 ten-thousandths
        {"12C", "input:  -12", greek("-12")},                     // the sign stands in column 18
    };
    std::string previous = greek("0");
    for (const Entry& entry : entries) {
        type(session, entry.keys);
        EXPECT_TRUE(entryLineShows(entry.line)) << entry.keys << " echoes: " << rowText(session, kEntryRow);
        type(session, "\r");
        EXPECT_TRUE(stackShows({entry.shown, previous})) << entry.keys << "\n" << screenText(session);
        EXPECT_TRUE(entryLineCleared()) << entry.keys << " left: " << rowText(session, kEntryRow);
        previous = entry.shown;
    }
}

TEST_F(Commands, APointOrATenthDigitMakesADecimalNumberInDecimalMode) {
    type(session, "12.5");
    ASSERT_TRUE(entryLineShows("input:   12.5")) << rowText(session, kEntryRow);
    type(session, "\r");
    EXPECT_TRUE(modeNameIs("Decimal mode")) << rowText(session, 1);
    EXPECT_TRUE(stackShows({decimal("12.5"), decimal("0.")})) << screenText(session);

    type(session, kAltM + "g");  // back to Greek: the sexagesimal stack as it was left
    ASSERT_TRUE(modeNameIs("Greek mode")) << rowText(session, 1);
    ASSERT_TRUE(stackShows({greek("0")})) << screenText(session);
    type(session, "1234567890\r");
    EXPECT_TRUE(modeNameIs("Decimal mode")) << rowText(session, 1);
    EXPECT_TRUE(stackShows({decimal("1234567890."), decimal("12.5"), decimal("0.")})) << screenText(session);
}

TEST_F(Commands, ARefusedKeyRingsTheBellAndTheEntryGoesOn) {
    type(session, "61,");  // 61 is no base-60 digit
    ASSERT_TRUE(bellsRung(1)) << session.bells << " bells";
    EXPECT_TRUE(entryLineShows("input:   61")) << rowText(session, kEntryRow);
    type(session, "\r");
    ASSERT_TRUE(stackShows({greek("61")})) << screenText(session);

    type(session, "1,60");  // refused at the 0
    ASSERT_TRUE(bellsRung(2)) << session.bells << " bells";
    EXPECT_TRUE(entryLineShows("input:   1,6")) << rowText(session, kEntryRow);
    type(session, "\r");
    EXPECT_TRUE(stackShows({greek("66"), greek("61")})) << screenText(session);
    EXPECT_EQ(session.bells, 2);
}

TEST_F(Commands, EscapeAbandonsAnEntryWithoutATrace) {
    type(session, "7\r");
    ASSERT_TRUE(stackShows({greek("7"), greek("0")})) << screenText(session);
    type(session, "1,30;4");
    ASSERT_TRUE(entryLineShows("input:   1,30;4")) << rowText(session, kEntryRow);
    type(session, "\x1b");
    ASSERT_TRUE(entryLineCleared()) << rowText(session, kEntryRow);
    // The next command finds the stack as it was before the entry.
    pauseAfterEscape();
    type(session, "P");
    EXPECT_TRUE(stackShows({greek(kPiText), greek("7"), greek("0")})) << screenText(session);
    EXPECT_TRUE(modeNameIs("Greek mode"));
}

TEST_F(Commands, LowerCaseLettersEndTheEntryAndStartTheirCommand) {
    struct Step {
        const char* keys;
        std::vector<std::string> stack;  // X, Y, Z, T afterwards
    };
    const Step steps[] = {
        {"12cs", {greek("-12"), greek("0")}},                         // push 12, change sign
        {"3sq", {greek("9"), greek("-12"), greek("0")}},              // push 3, square
        {"4re", {greek("0;15"), greek("9"), greek("-12"), greek("0")}},  // push 4, reciprocal
        {"5d", {greek("-12"), greek("5"), greek("0;15"), greek("9")}},   // push 5, roll down
        {"2;30f0\r", {greek("0;30"), greek("-12"), greek("5"), greek("0;15")}},  // fraction after place 0
    };
    for (const Step& step : steps) {
        type(session, step.keys);
        EXPECT_TRUE(stackShows(step.stack)) << step.keys << "\n" << screenText(session);
    }
    EXPECT_EQ(session.bells, 0);
}

TEST_F(Commands, AltMChoosesDecimalModeAndAltVCarriesXAcross) {
    type(session, kAltM);
    ASSERT_TRUE(waitForText(session, 1, 25, "Chinese, Greek, Sexagesimal, Zodiacal or Decimal mode?")) << rowText(session, 25);
    type(session, "d");
    ASSERT_TRUE(modeNameIs("Decimal mode")) << rowText(session, 1);
    ASSERT_TRUE(waitForText(session, 1, 25, padded(kIdlePrompt, kPromptWidth))) << rowText(session, 25);
    EXPECT_TRUE(stackShows({decimal("0.")})) << screenText(session);

    // A sexagesimal number typed in Decimal mode brings its own mode; Alt-V
    // ends the entry and converts the number just pushed.
    type(session, "1;30" + kAltV);
    ASSERT_TRUE(modeNameIs("Decimal mode")) << rowText(session, 1);
    ASSERT_TRUE(stackShows({decimal("1.5"), decimal("0.")})) << screenText(session);

    type(session, kAltV);
    ASSERT_TRUE(modeNameIs("Greek mode")) << rowText(session, 1);
    EXPECT_TRUE(stackShows({greek("1;30"), greek("1;30"), greek("0")})) << screenText(session);
}

TEST_F(Commands, CBAskedForSixtyShowsTheNewRadiusAndEscapeKeepsIt) {
    type(session, "c");
    ASSERT_TRUE(waitForText(session, 1, 2, "C  ")) << rowText(session, 2);
    type(session, "b");
    ASSERT_TRUE(waitForText(session, 1, 25, "New radius of the base circle: ")) << rowText(session, 25);
    EXPECT_TRUE(waitForText(session, 1, 2, "CB")) << rowText(session, 2);
    type(session, "60\r");
    EXPECT_TRUE(waitForText(session, 69, 1, "Radius   60")) << rowText(session, 1);
    ASSERT_TRUE(waitForText(session, 1, 25, padded(kIdlePrompt, kPromptWidth))) << rowText(session, 25);

    type(session, "CB");
    ASSERT_TRUE(waitForText(session, 1, 25, "New radius of the base circle: ")) << rowText(session, 25);
    type(session, "9\x1b");
    ASSERT_TRUE(waitForText(session, 1, 25, padded(kIdlePrompt, kPromptWidth))) << rowText(session, 25);
    // Whatever the ESC drew has arrived once the next command's effect has.
    pauseAfterEscape();
    type(session, "P");
    ASSERT_TRUE(stackShows({greek(kPiText)})) << screenText(session);
    EXPECT_EQ(cellsText(session, 1, 69, 79), "Radius   60");
}

TEST_F(Commands, RDSwitchesBetweenDegreesAndRadians) {
    ASSERT_EQ(cellsText(session, 2, 73, 79), "Degrees");
    type(session, "rd");
    ASSERT_TRUE(waitForText(session, 73, 2, "Radians")) << rowText(session, 2);
    type(session, "RD");
    EXPECT_TRUE(waitForText(session, 73, 2, "Degrees")) << rowText(session, 2);
}

}  // namespace
}  // namespace talmorix::e2e
