// The entry line: echo on row 4, refusal beeps, the key handed back, and the
// push onto the stack of the number's kind with the switch of mode it brings.
#include "commands/entry_line.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal/keys.h"
#include "system/scripted_keys.h"
#include "screen_harness.h"
#include "state/calculator_state.h"

namespace talmorix::screen_test {
namespace {

constexpr int kRow = 4;

// The entry line from column 10 to the end.
std::string entryLine() { return cellsText(kRow, 10, kScreenColumns); }
std::string entryLineShowing(const std::string& text) { return text + blanks(71 - static_cast<int>(text.size())); }

std::string xRow() { return cellsText(6, 4, 58); }

bool sameSexagesimal(const SexagesimalNumber& a, const SexagesimalNumber& b) {
    return sexEqual(a, b) && a.sign == b.sign;
}

class EntryLine : public ::testing::Test {
  protected:
    void SetUp() override {
        resetAll();
        runLoop("");  // the first screen, waiting for a command
    }

    // Types `script`: its first character is the digit that starts the
    // entry. False when the entry was still waiting after the last key.
    bool type(const std::string& script) {
        const Key first = keyForCharacter(static_cast<uint8_t>(script[0]));
        return runWithKeys(script.substr(1), [&] { ended = enterNumber(first); });
    }

    Key ended;
};

TEST_F(EntryLine, EchoesFromColumn19WithLettersInLowerCaseAndABlank) {
    EXPECT_FALSE(type("1R2S15;30"));
    EXPECT_EQ(entryLine(), entryLineShowing("input:   1r 2s 15;30"));
    EXPECT_EQ(consoleCursorColumn(), 30);
    EXPECT_EQ(consoleCursorRow(), kRow);

    EXPECT_FALSE(type("12D1,23,20;5"));
    EXPECT_EQ(entryLine(), entryLineShowing("input:   12d 1,23,20f 5")) << "the ; that closes the ten-thousandths";
    EXPECT_EQ(cellsText(kRow, 1, 9), "   STACK ") << "left of column 10 nothing changes";
}

TEST_F(EntryLine, MinusSignStandsInColumn18AndTheCursorReturns) {
    EXPECT_FALSE(type("12C"));
    EXPECT_EQ(entryLine(), entryLineShowing("input:  -12"));
    EXPECT_EQ(consoleCursorColumn(), 21);
    EXPECT_FALSE(type("12CC3"));
    EXPECT_EQ(entryLine(), entryLineShowing("input:   123"));
}

TEST_F(EntryLine, BackspaceErasesOneColumnOrTheTwoOfALetter) {
    EXPECT_FALSE(type("12D5<bs><bs>"));
    EXPECT_EQ(entryLine(), entryLineShowing("input:   12"));
    EXPECT_EQ(consoleCursorColumn(), 21);
    EXPECT_FALSE(type("1R2S<bs>9"));
    EXPECT_EQ(entryLine(), entryLineShowing("input:   1r 29"));
}

TEST_F(EntryLine, EnterPushesTheNumberAndClearsTheLine) {
    state.sexagesimalStack[0] = sexOf(false, 7);
    ASSERT_TRUE(type("12\n"));
    EXPECT_EQ(ended.character, kCharEnter);
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[0], sexOf(false, 12)));
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[1], sexOf(false, 7)));
    EXPECT_EQ(xRow(), boxed(blanks(15) + "12"));
    EXPECT_EQ(entryLine(), blanks(71));
    EXPECT_EQ(cellsText(kRow, 1, 9), "   STACK ");
    EXPECT_EQ(scriptedBeepCount(), 0);
}

struct EndingCase {
    const char* script;
    Key expected;
    size_t keysLeft;
};

// The ending key comes back with a-z upper-cased and its scan code kept; a
// lower-case notation letter ends the entry and leaves the rest unread.
TEST_F(EntryLine, HandsBackTheEndingKey) {
    const EndingCase cases[] = {
        {"12+", keyForCharacter('+'), 0},
        {"12cs", Key{'C', keyForCharacter('c').scanCode}, 1},
        {"5x", Key{'X', keyForCharacter('x').scanCode}, 0},
        {"5G", keyForCharacter('G'), 0},
        {"5<alt-m>", altKey('m'), 0},
        {"5<alt-v>", altKey('v'), 0},
        {"5<nul>", Key{0, kScanNul}, 0},
        {"5<esc>", Key{kCharEnter, kScanEnter}, 0},
        {"5l", Key{'L', keyForCharacter('l').scanCode}, 0},
        {"5<alt-x>", altKey('x'), 0},
        {"5<alt-w>", altKey('w'), 0},
    };
    for (const EndingCase& c : cases) {
        ASSERT_TRUE(type(c.script)) << c.script;
        EXPECT_EQ(ended.character, c.expected.character) << c.script;
        EXPECT_EQ(ended.scanCode, c.expected.scanCode) << c.script;
        EXPECT_EQ(scriptedKeysRemaining(), c.keysLeft) << c.script;
    }
}

TEST_F(EntryLine, TwelveMinusPushesMinusTwelveInTheModesNotation) {
    state.mode = Mode::sexagesimal;
    ASSERT_TRUE(type("12Ccs"));
    EXPECT_EQ(ended.character, 'C');
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[0], sexOf(true, 12)));
    EXPECT_EQ(xRow(), boxed(blanks(14) + "-12"));
}

// Every refused key beeps once and changes nothing.
TEST_F(EntryLine, EveryRefusedKeyBeeps) {
    // Undo and redo wait until the number is entered; a paste cannot join it.
    ASSERT_TRUE(type("61,,QZ :<F1><up><alt-d><alt-u><alt-r><Paste:5>EHIO;30\n"));
    EXPECT_EQ(scriptedBeepCount(), 16);
    EXPECT_EQ(entryLine(), blanks(71));
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[0], sexOf(false, 61, {30})));
}

TEST_F(EntryLine, AnEmptyEntryCannotEndButAPointStartsItAgain) {
    ASSERT_TRUE(type("1<bs>\n+.5\n"));
    EXPECT_EQ(scriptedBeepCount(), 2);
    EXPECT_EQ(state.mode, Mode::decimal);
    EXPECT_EQ(state.lastSexagesimalMode, Mode::greek);
    EXPECT_EQ(state.decimalStack[0], 0.5L);
    EXPECT_EQ(cellsText(1, 1, 16), "Decimal mode    ");
}

// Eighteen nines and a fraction read to the nearest extended value, 10^18
// itself, which a decimal register may hold (a quotient reaches it too).
TEST_F(EntryLine, ADecimalNumberThatReadsAsTenToTheEighteenEndsAsTyped) {
    ASSERT_TRUE(type("999999999999999999.97\n"));
    EXPECT_EQ(scriptedBeepCount(), 0);
    EXPECT_EQ(state.decimalStack[0], 1e18L);
}

TEST_F(EntryLine, EscapeLeavesEverythingAsBeforeTheFirstDigit) {
    state.sexagesimalStack[0] = sexOf(false, 3);
    const std::string before = rowText(kRow);
    ASSERT_TRUE(type("1,30<esc>"));
    EXPECT_EQ(ended.character, kCharEnter);
    EXPECT_EQ(rowText(kRow), before);
    EXPECT_EQ(state.mode, Mode::greek);
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[0], sexOf(false, 3)));
}

struct SwitchCase {
    char mode;
    const char* script;
    char newMode;
    SexagesimalNumber value;
};

// A sexagesimal number typed in Decimal mode brings the mode of its notation
// along; the memory window goes back to field 0 and the remembered
// sexagesimal mode stays.
TEST_F(EntryLine, SexagesimalNumberInDecimalModeSwitchesToItsNotation) {
    const SwitchCase cases[] = {
        {'D', "1;30\n", 'G', sexOf(false, 1, {30})},
        {'D', "1,30\n", 'S', sexOf(false, 90)},
        {'D', "2R\n", 'Z', sexOf(false, 720)},
        {'D', "12D\n", 'C', sexOf(false, 12)},
    };
    for (const SwitchCase& c : cases) {
        resetAll();
        state.mode = *modeOfLetter(c.mode);
        state.lastSexagesimalMode = Mode::zodiacal;
        state.memoryTop = 2;
        state.decimalStack[0] = 4.0L;
        runLoop("");
        ASSERT_TRUE(type(c.script)) << c.script;
        EXPECT_EQ(modeLetter(state.mode), c.newMode) << c.script;
        EXPECT_EQ(state.lastSexagesimalMode, Mode::zodiacal) << c.script;
        EXPECT_EQ(state.memoryTop, 0) << c.script;
        EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[0], c.value)) << c.script;
        EXPECT_EQ(state.decimalStack[0], 4.0L) << c.script << ": the decimal stack is not touched";
    }
}

TEST_F(EntryLine, DecimalNumberInASexagesimalModeSwitchesToDecimalAndRemembersTheMode) {
    state.mode = Mode::chinese;
    state.memoryTop = 1;
    state.sexagesimalStack[0] = sexOf(false, 5);
    ASSERT_TRUE(type("1234567890\n"));
    EXPECT_EQ(state.mode, Mode::decimal);
    EXPECT_EQ(state.lastSexagesimalMode, Mode::chinese);
    EXPECT_EQ(state.memoryTop, 0);
    EXPECT_EQ(state.decimalStack[0], 1234567890.0L);
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[0], sexOf(false, 5)));
    EXPECT_EQ(xRow(), boxed(blanks(19) + "1234567890."));
}

TEST_F(EntryLine, NumberOfTheModesKindKeepsModeAndMemoryWindow) {
    state.mode = Mode::sexagesimal;
    state.memoryTop = 1;
    ASSERT_TRUE(type("90\n"));
    EXPECT_EQ(state.mode, Mode::sexagesimal);
    EXPECT_EQ(state.memoryTop, 1);
    EXPECT_EQ(xRow(), boxed(blanks(13) + "1,30"));

    state.mode = Mode::greek;
    ASSERT_TRUE(type("1,30\n"));
    EXPECT_EQ(state.mode, Mode::greek);
    EXPECT_EQ(xRow(), boxed(blanks(15) + "90"));
}

}  // namespace
}  // namespace talmorix::screen_test
