// Typed numbers through the command loop: the ending key runs as the next
// command at once, and Enter only closes the entry.
#include <gtest/gtest.h>

#include <string>

#include "screen_harness.h"
#include "state/calculator_state.h"
#include "test_texts.h"

namespace talmorix::screen_test {
namespace {

// Runs whole key scripts through the command loop, then reads the shared calculator state and the
// screen cells to pin down how a typed number hands over to the next command. Each script ends in
// Q, which makes runLoop return true. Numbers must agree in sign as well as in value.
bool sameSexagesimal(const SexagesimalNumber& a, const SexagesimalNumber& b) {
    return sexEqual(a, b) && a.sign == b.sign;
}

std::string xRow() { return cellsText(6, 4, 58); }

class EntryThroughLoop : public ::testing::Test {
  protected:
    void SetUp() override { resetAll(); }
};

TEST_F(EntryThroughLoop, EnterClosesTheEntryWithoutDuplicatingX) {
    ASSERT_TRUE(runLoop("7\n12\nQ"));
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[0], sexOf(false, 12)));
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[1], sexOf(false, 7)));
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[2], sexOf(false, 0)));
}

// The + closes 1;30, which goes on the stack above 5, and then adds the two: 5 + 1;30 = 6;30. Row
// 4 must be blank again afterwards.
TEST_F(EntryThroughLoop, TheEndingOperatorRunsAtOnce) {
    ASSERT_TRUE(runLoop("5\n1;30+Q"));
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[0], sexOf(false, 6, {30})));
    EXPECT_EQ(xRow(), boxed(blanks(16) + "6;30"));
    EXPECT_EQ(cellsText(4, 10, 80), blanks(71));
}

// The lower-case c ends the entry and is the first letter of CS, so 12 becomes -12. In the second
// script the upper-case C already negates the entry, and CS turns -12 back into 12.
TEST_F(EntryThroughLoop, LowerCaseLettersEndTheEntryAndStartTheirCommand) {
    ASSERT_TRUE(runLoop("12csQ"));
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[0], sexOf(true, 12)));
    ASSERT_TRUE(runLoop("12CcsQ"));
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[0], sexOf(false, 12)));
}

TEST_F(EntryThroughLoop, AltVEndsTheEntryAndConvertsTheNumberJustPushed) {
    state.mode = Mode::chinese;
    ASSERT_TRUE(runLoop("12.5<alt-v>Q"));
    EXPECT_EQ(state.mode, Mode::chinese);
    EXPECT_EQ(state.decimalStack[0], 12.5L);
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[0], sexOf(false, 12, {30})));
    EXPECT_EQ(cellsText(1, 1, 16), "Chinese mode    ");
}

TEST_F(EntryThroughLoop, AltMEndsTheEntryAndAsksForTheMode) {
    ASSERT_TRUE(runLoop("1,30<alt-m>sQ"));
    EXPECT_EQ(state.mode, Mode::sexagesimal);
    EXPECT_EQ(xRow(), boxed(blanks(13) + "1,30"));
    EXPECT_EQ(cellsText(25, 1, 14), test_texts::kIdlePrompt);
}

// Y still being 0 shows that 45;30 was not pushed.
TEST_F(EntryThroughLoop, EscapeAbandonsTheNumberAndTheLoopReadsANewKey) {
    ASSERT_TRUE(runLoop("3\n45;30<esc>Q"));
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[0], sexOf(false, 3)));
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[1], sexOf(false, 0)));
}

}  // namespace
}  // namespace talmorix::screen_test
