// Alt-M and Alt-V: the question, the mode and register set they leave, the
// remembered sexagesimal mode, the memory window and the refusal of an X too
// large to convert.
#include "commands/mode_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "commands/entry_line.h"
#include "terminal/keys.h"
#include "system/scripted_keys.h"
#include "screen_harness.h"
#include "state/calculator_state.h"
#include "test_texts.h"

namespace talmorix::screen_test {
namespace {

using test_texts::kDecimalTooLarge;
using test_texts::kIdlePrompt;

// Columns 4 to 58 are the 55 cells between the two bars of the X row.
std::string xRow() { return cellsText(6, 4, 58); }
std::string modeName() { return cellsText(1, 1, 16); }
std::string promptLine() { return cellsText(25, 1, 59); }
// The padding matters: the mode question is 54 characters long, so a remnant of it would show up
// in these 45 blanks.
const std::string kIdlePromptLine = kIdlePrompt + blanks(45);

// The sign is compared as well as the value, so two zeros of different sign do not count as the
// same here.
bool sameSexagesimal(const SexagesimalNumber& a, const SexagesimalNumber& b) {
    return sexEqual(a, b) && a.sign == b.sign;
}

class ModeCommands : public ::testing::Test {
  protected:
    // After the reset the mode is Greek, and so is the remembered sexagesimal mode; tests that set
    // neither rely on this.
    void SetUp() override { resetAll(); }

    // The screen as the loop first draws it, for the state set up so far.
    void drawFirstScreen() { runLoop(""); }

    // The result is false when the scripted keys run out while the command still waits for one,
    // and true when the command has returned.
    bool changeMode(const std::string& keys) { return runWithKeys(keys, [] { modeCommand(); }); }
    bool convert(const std::string& keys = "") { return runWithKeys(keys, [] { conversionCommand(); }); }
};

TEST_F(ModeCommands, ModeQuestionWaitsIgnoringOtherKeysWithoutASound) {
    drawFirstScreen();
    // None of these keys is a mode letter or ESC, so the question is still open when the script
    // ends.
    EXPECT_FALSE(changeMode("x1<F1><alt-m>q\n"));
    EXPECT_EQ(promptLine(), "Chinese, Greek, Sexagesimal, Zodiacal or Decimal mode?" + blanks(5));
    EXPECT_EQ(scriptedBeepCount(), 0);
    EXPECT_EQ(state.mode, Mode::greek);
}

TEST_F(ModeCommands, SexagesimalLetterShowsTheSameRegistersInTheNewNotation) {
    // 90 is 1,30 in base 60 (1 * 60 + 30). The stored number stays the same and just its notation
    // on screen changes.
    state.sexagesimalStack[0] = sexOf(false, 90);
    state.memoryTop = 1;
    drawFirstScreen();
    ASSERT_TRUE(changeMode("s"));
    EXPECT_EQ(state.mode, Mode::sexagesimal);
    EXPECT_EQ(xRow(), boxed(blanks(13) + "1,30"));
    EXPECT_EQ(modeName(), "Sexagesimal mode");
    EXPECT_EQ(state.memoryTop, 1) << "the memory window keeps its first field";
    EXPECT_EQ(state.lastSexagesimalMode, Mode::greek);
    EXPECT_EQ(promptLine(), kIdlePromptLine);
}

// ESC and the current letter change nothing, not even the rows on screen.
TEST_F(ModeCommands, EscapeOrTheCurrentLetterRedrawsNothing) {
    state.memoryTop = 1;
    drawFirstScreen();
    for (const char* keys : {"G", "g", "<esc>"}) {
        // The marks are written straight into the screen cells, so a redraw would wipe them out.
        // The indices count from zero: cells[5][10] is row 6, column 11, inside the X row, and
        // cells[0][0] is the first letter of the mode name.
        consoleScreen().cells[5][10].character = U'#';
        consoleScreen().cells[0][0].character = U'#';
        ASSERT_TRUE(changeMode(keys)) << keys;
        EXPECT_EQ(consoleScreen().cells[5][10].character, U'#') << keys << ": the X row was redrawn";
        EXPECT_EQ(consoleScreen().cells[0][0].character, U'#') << keys << ": the mode name was redrawn";
        EXPECT_EQ(state.mode, Mode::greek) << keys;
        EXPECT_EQ(state.memoryTop, 1) << keys;
        EXPECT_EQ(promptLine(), kIdlePromptLine) << keys;
    }
}

TEST_F(ModeCommands, IntoAndOutOfDecimalModeTheMemoryWindowStartsAtFieldZero) {
    state.mode = Mode::zodiacal;
    state.memoryTop = 2;
    state.decimalStack[0] = 2.5L;
    drawFirstScreen();
    ASSERT_TRUE(changeMode("d"));
    EXPECT_EQ(state.mode, Mode::decimal);
    EXPECT_EQ(state.lastSexagesimalMode, Mode::zodiacal);
    EXPECT_EQ(state.memoryTop, 0);
    EXPECT_EQ(xRow(), boxed(blanks(28) + "2.5"));

    // The window is moved off field 0 again; otherwise the check after leaving Decimal mode would
    // pass on the zero left by entering it.
    state.memoryTop = 1;
    ASSERT_TRUE(changeMode("c"));
    EXPECT_EQ(state.mode, Mode::chinese);
    EXPECT_EQ(state.lastSexagesimalMode, Mode::zodiacal) << "leaving Decimal mode does not change it";
    EXPECT_EQ(state.memoryTop, 0);
    EXPECT_EQ(modeName(), "Chinese mode    ");
}

TEST_F(ModeCommands, ConversionFromGreekPushesOntoTheDecimalStack) {
    state.sexagesimalStack[0] = sexOf(false, 1, {30});
    // The stack starts as 1, 2, 3, 4. Pushing 1;30, which is 1 + 30/60 = 1.5, gives 1.5, 1, 2, 3,
    // and the 4 drops off the end.
    for (int k = 0; k < 4; ++k) state.decimalStack[k] = k + 1.0L;
    state.memoryTop = 1;
    drawFirstScreen();
    ASSERT_TRUE(convert());
    EXPECT_EQ(state.mode, Mode::decimal);
    EXPECT_EQ(state.lastSexagesimalMode, Mode::greek);
    EXPECT_EQ(state.memoryTop, 0);
    EXPECT_EQ(state.decimalStack[0], 1.5L);
    EXPECT_EQ(state.decimalStack[1], 1.0L);
    EXPECT_EQ(state.decimalStack[2], 2.0L);
    EXPECT_EQ(state.decimalStack[3], 3.0L);
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[0], sexOf(false, 1, {30}))) << "X stays where it was";
    EXPECT_EQ(xRow(), boxed(blanks(28) + "1.5"));
    EXPECT_EQ(modeName(), "Decimal mode    ");
}

TEST_F(ModeCommands, ConversionBackAndForthReturnsToTheRememberedMode) {
    state.mode = Mode::zodiacal;
    state.decimalStack[0] = 1.5L;
    drawFirstScreen();
    ASSERT_TRUE(changeMode("d"));
    // This conversion copies 1.5 to the sexagesimal stack as 1;30 and leaves the decimal stack
    // alone. The next one pushes 1.5 on top of the old value, which is why the first two decimal
    // registers both hold 1.5 at the end.
    ASSERT_TRUE(convert());
    EXPECT_EQ(state.mode, Mode::zodiacal);
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[0], sexOf(false, 1, {30})));
    ASSERT_TRUE(convert());
    EXPECT_EQ(state.mode, Mode::decimal);
    EXPECT_EQ(state.decimalStack[0], 1.5L);
    EXPECT_EQ(state.decimalStack[1], 1.5L);
}

TEST_F(ModeCommands, DecimalTooLargeShowsErrorFourAndChangesNothing) {
    state.mode = Mode::decimal;
    state.memoryTop = 1;
    // The magnitude is 60^5, the smallest whole number that needs six sexagesimal places before
    // the semicolon. The negative sign shows that the limit applies to the size of the number, not
    // just to large positive values.
    state.decimalStack[0] = -777600000.0L;
    state.sexagesimalStack[0] = sexOf(false, 7);
    drawFirstScreen();
    // The conversion stops in the error message, which waits for a key. The second call raises the
    // message again and x dismisses it, after which the registers can be checked.
    EXPECT_FALSE(convert());
    EXPECT_EQ(cellsText(6, 4, 58), boxed(kDecimalTooLarge));
    ASSERT_TRUE(convert("x"));
    EXPECT_EQ(state.mode, Mode::decimal);
    EXPECT_EQ(state.memoryTop, 1);
    EXPECT_EQ(state.decimalStack[0], -777600000.0L);
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[0], sexOf(false, 7)));
    // The second register is still zero, so the 7 in X was not pushed up by a refused conversion.
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[1], sexOf(false, 0)));
}

TEST_F(ModeCommands, NegativeDecimalConvertsWithItsSign) {
    state.mode = Mode::decimal;
    // The sign is kept apart from the places: 2.5 becomes 2;30 because 0.5 * 60 = 30, and the
    // minus goes into the sign flag.
    state.decimalStack[0] = -2.5L;
    drawFirstScreen();
    ASSERT_TRUE(convert());
    EXPECT_EQ(state.mode, Mode::greek);
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[0], sexOf(true, 2, {30})));
    EXPECT_EQ(xRow(), boxed(blanks(15) + "-2;30"));
}

TEST_F(ModeCommands, ConversionClearsTheEntryLineAndClosesThePromptLine) {
    drawFirstScreen();
    // The cursor call takes the column first and then the row, the reverse of cellsText, so the
    // leftover text lands in row 4, where the STACK heading is expected afterwards.
    consoleSetCursor(kEntryColumn, 4);
    consoleWrite("input:   left over");
    ASSERT_TRUE(convert());
    EXPECT_EQ(cellsText(4, 1, kScreenColumns), "   STACK" + blanks(72));
    EXPECT_EQ(promptLine(), kIdlePromptLine);
}

// 2^-31 is 0;0,0,0,0,0,21,43,33,12,53,32,50,30,28,7,30: exactly half a unit
// follows place 15, and the conversion rounds it up.
TEST_F(ModeCommands, ConversionRoundsAnExactHalfOfTheLastPlaceUp) {
    // The keys build 2^-31 exactly: 2 is inverted to 1/2, five squarings give 2^-32, and
    // multiplying by 2 gives 2^-31. The 30 after place 15 is half of 60, so the 7 there becomes 8.
    // The loop returns false because no key ends it.
    EXPECT_FALSE(runLoop("<Alt-M>D2<Enter>RESQSQSQSQSQ2<Enter>*<Alt-V>"));
    EXPECT_EQ(state.mode, Mode::greek);
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[0],
                                sexOf(false, 0, {0, 0, 0, 0, 0, 21, 43, 33, 12, 53, 32, 50, 30, 28, 8})));
}

// The float's tail after place 6 holds a run of three zero places and then
// real digits: the tidy rule, which clears after a run of four, keeps them.
TEST_F(ModeCommands, ConversionKeepsRealDigitsAfterThreeZeroPlaces) {
    // The g keeps Greek mode, the typed decimal point switches to Decimal mode, and Alt-V converts
    // back to Greek. Alt-X then writes X on the prompt line, where the blank at the end of the
    // compared text shows that no place follows the 31.
    EXPECT_FALSE(runLoop("<Alt-M>g1.016949152542009623<Alt-V><Alt-X>"));
    EXPECT_EQ(state.mode, Mode::greek);
    EXPECT_EQ(promptLine().substr(0, 36), "X = 1;1,1,1,1,1,1,0,0,0,12,36,27,31 ");
}

// «12.5» in Chinese mode remembers Chinese; Alt-V then brings 12;30 back there.
TEST_F(ModeCommands, TypedDecimalThenConversionReturnsToChinese) {
    state.mode = Mode::chinese;
    drawFirstScreen();
    Key ended;
    // The first digit is handed over as a key already read and the rest comes from the script,
    // which makes 12.5. Alt-V ends the entry but is returned rather than run, so the test calls
    // the conversion itself.
    ASSERT_TRUE(runWithKeys("2.5<alt-v>", [&] { ended = enterNumber(keyForCharacter('1')); }));
    EXPECT_EQ(state.mode, Mode::decimal);
    EXPECT_EQ(state.lastSexagesimalMode, Mode::chinese);
    // An extended key has character 0, so the scan code alone tells which key ended the entry.
    EXPECT_EQ(ended.character, 0);
    EXPECT_EQ(ended.scanCode, altKey('v').scanCode);
    ASSERT_TRUE(convert());
    EXPECT_EQ(state.mode, Mode::chinese);
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[0], sexOf(false, 12, {30})));
    // Half a day appears as 1,23,20, which is 3600 + 23 * 60 + 20 = 5000, or half of 10000.
    EXPECT_EQ(xRow(), boxed(blanks(15) + "12d 1,23,20f"));
}

}  // namespace
}  // namespace talmorix::screen_test
