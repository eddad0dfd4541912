// The stack commands in both number systems, the rows they draw in each
// layout, change of sign, and the 10^18 limit of the decimal registers.
#include <gtest/gtest.h>

#include <string>

#include "system/scripted_keys.h"
#include "registers/stack_operations.h"
#include "screen/work_area.h"
#include "screen_harness.h"
#include "stack_checks.h"
#include "state/calculator_state.h"
#include "test_texts.h"

namespace talmorix::screen_test {
namespace {

using test_texts::kDecimalOverflow;

// `choose` is typed ahead of a case's own keys; the empty one stays in the Greek mode that a reset
// leaves.
struct NumberSystem {
    const char* name;
    const char* choose;
};
const NumberSystem kSystems[] = {{"Greek", ""}, {"Decimal", "<Alt-M>D"}};

// X = 4, Y = 3, Z = 2, T = 1, typed.
const std::string kFourThreeTwoOne = "1\n2\n3\n4\n";

class Stack : public ::testing::Test {
  protected:
    void SetUp() override { resetAll(); }
};

// The registers expected after `keys`, as whole numbers, so that one table serves both number
// systems.
struct MoveCase {
    const char* keys;
    long x, y, z, t;
};

TEST_F(Stack, CommandsMoveValuesAndTheirRowsInBothSystems) {
    // Two-operand commands compute Y with X and drop the stack: "-" gives 3 - 4 = -1, Z moves into
    // Y, and T stays and is copied into Z. A typed number lifts the stack first: "5+" makes 5, 4,
    // 3, 2 and then 9, 3, 2, 2.
    const MoveCase cases[] = {
        {"d", 1, 4, 3, 2},      {"du", 4, 3, 2, 1}, {"<Down>", 1, 4, 3, 2}, {"<Down><Up>", 4, 3, 2, 1},
        {"u", 3, 2, 1, 4},      {"dddd", 4, 3, 2, 1}, {"x", 3, 4, 2, 1},    {"xx", 4, 3, 2, 1},
        {"z", 3, 2, 1, 1},      {"zz", 2, 1, 1, 1}, {"\n", 4, 4, 3, 2},     {"+", 7, 2, 1, 1},
        {"-", -1, 2, 1, 1},     {"*", 12, 2, 1, 1}, {"5\n", 5, 4, 3, 2},    {"5+", 9, 3, 2, 2},
    };
    for (const NumberSystem& system : kSystems) {
        for (const MoveCase& c : cases) {
            // Each case must start from an empty stack, or the values of the case before would be
            // lifted into it.
            resetAll();
            EXPECT_FALSE(runLoop(system.choose + kFourThreeTwoOne + c.keys));
            EXPECT_TRUE(stackHoldsWholeNumbers({c.x, c.y, c.z, c.t})) << system.name << ": " << c.keys;
            EXPECT_TRUE(rowsShowTheStack()) << system.name << ": " << c.keys;
        }
    }
}

TEST_F(Stack, DroppingAfterAdditionDuplicatesT) {
    EXPECT_FALSE(runLoop("<Alt-M>D" + kFourThreeTwoOne + "+"));
    EXPECT_TRUE(decimalStackIs({7, 2, 1, 1}));
    // The 28 blanks fix the place of the units digit; a minus sign takes one of them, and the
    // digits stay where they are.
    EXPECT_EQ(registerRow(0), boxed(blanks(28) + "7."));
    EXPECT_EQ(registerRow(1), boxed(blanks(28) + "2."));
    EXPECT_EQ(registerRow(2), boxed(blanks(28) + "1."));
    EXPECT_EQ(registerRow(3), boxed(blanks(28) + "1."));
}

// Enter lifts Y, Z and T and leaves the X row as it stands; in the memory
// layout it draws nothing at all.
TEST_F(Stack, EnterDoesNotRedrawX) {
    for (const DisplayLayout layout : {DisplayLayout::fullStack, DisplayLayout::memory}) {
        resetAll();
        runLoop(std::string(layout == DisplayLayout::memory ? "<F10>" : "") + "5\n");
        // Marks the four rows where the registers stand in the full layout. Redrawing a row would
        // wipe out its mark, so a redraw shows even if it writes the same text again. Rows count
        // from 1 but cells from 0, hence the - 1.
        for (int k = 0; k < kStackSize; ++k) consoleScreen().cells[kXRow + 2 * k - 1][20].character = U'#';
        const ScreenRows before = screenRows();
        // Called directly because runLoop would draw the screen at its start and remove the marks.
        // The empty script shows that the command asks for no key.
        ASSERT_TRUE(runWithKeys("", [] { enterCommand(); }));
        EXPECT_TRUE(stackHoldsWholeNumbers({5, 5, 0, 0})) << static_cast<int>(layout);
        // Row 6 is the X row and row 7 the frame line below it.
        EXPECT_TRUE(sameRows(before, screenRows(), 1, 7)) << static_cast<int>(layout);
        // In the full layout the Y row is drawn anew, without its mark; in the other one all four
        // marks must survive.
        if (layout == DisplayLayout::memory)
            EXPECT_TRUE(sameRows(before, screenRows())) << "the memory layout shows no Y, Z or T";
        else
            EXPECT_EQ(registerRow(1), boxed(blanks(16) + "5"));
    }
}

// In the memory layout only X is on the screen: the commands draw the X row
// and leave the memory window where Y, Z and T would stand.
TEST_F(Stack, MemoryLayoutShowsOnlyX) {
    const MoveCase cases[] = {
        {"\n", 4, 4, 3, 2}, {"d", 1, 4, 3, 2}, {"u", 3, 2, 1, 4}, {"x", 3, 4, 2, 1},
        {"z", 3, 2, 1, 1},  {"+", 7, 2, 1, 1}, {"9\n", 9, 4, 3, 2}, {"cs", -4, 3, 2, 1},
    };
    for (const MoveCase& c : cases) {
        resetAll();
        // Fills X to T with 4, 3, 2, 1, the same start that the typed keys give elsewhere.
        for (int k = 0; k < kStackSize; ++k) state.sexagesimalStack[k] = sexOf(false, 4 - k);
        state.displayLayout = DisplayLayout::memory;
        // Draws the memory layout without running a command, so that there is a picture to compare
        // with.
        runLoop("");
        const ScreenRows memoryLayout = screenRows();
        EXPECT_FALSE(runLoop(c.keys));
        EXPECT_TRUE(stackHoldsWholeNumbers({c.x, c.y, c.z, c.t})) << c.keys;
        EXPECT_TRUE(rowsShowTheStack()) << c.keys;
        // Begins just below the X row, so any text drawn for Y, Z or T over the memory window
        // would be found.
        EXPECT_TRUE(sameRows(memoryLayout, screenRows(), 7, kScreenRows)) << c.keys;
    }
}

TEST_F(Stack, ChangeSignTwiceRestoresNumberAndTextAndDoesNothingToZero) {
    EXPECT_FALSE(runLoop("1;30\ncs"));
    EXPECT_TRUE(sexagesimalStackIs({sexOf(true, 1, {30}), sexOf(false, 0), sexOf(false, 0), sexOf(false, 0)}));
    EXPECT_EQ(registerRow(0), boxed(blanks(15) + "-1;30"));
    resetAll();
    EXPECT_FALSE(runLoop("1;30\ncscs"));
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[0], sexOf(false, 1, {30})));
    EXPECT_EQ(registerRow(0), boxed(blanks(16) + "1;30"));

    resetAll();
    EXPECT_FALSE(runLoop("<Alt-M>D2.5\ncs"));
    EXPECT_TRUE(sameDecimal(state.decimalStack[0], -2.5L));
    EXPECT_EQ(registerRow(0), boxed(blanks(27) + "-2.5"));
    resetAll();
    EXPECT_FALSE(runLoop("<Alt-M>D2.5\ncscs"));
    EXPECT_TRUE(sameDecimal(state.decimalStack[0], 2.5L));
    EXPECT_EQ(registerRow(0), boxed(blanks(28) + "2.5"));

    for (const NumberSystem& system : kSystems) {
        resetAll();
        // The 0 is typed over a 5 that moves to Y, so the test also shows that the command leaves
        // the rest of the stack alone.
        EXPECT_FALSE(runLoop(std::string(system.choose) + "5\n0cs"));
        EXPECT_TRUE(stackHoldsWholeNumbers({0, 5, 0, 0})) << system.name << ": zero keeps its positive sign";
        EXPECT_TRUE(rowsShowTheStack()) << system.name;
    }
    // A negative decimal zero counts as zero: left exactly as it is.
    resetAll();
    state.mode = Mode::decimal;
    // Put into the register directly. The check after it needs sameDecimal, as == would accept a
    // positive zero too; the row shows no sign.
    state.decimalStack[0] = -0.0L;
    EXPECT_FALSE(runLoop("cs"));
    EXPECT_TRUE(sameDecimal(state.decimalStack[0], -0.0L));
    EXPECT_EQ(registerRow(0), boxed(blanks(28) + "0."));
}

// x and y are the registers before the command. `result` counts only when `overflows` is false,
// and a null `text` skips the comparison of the row.
struct LimitCase {
    const char* name;
    const char* keys;
    DecimalValue x, y;
    bool overflows;
    DecimalValue result;
    const char* text;  // the X row after it, when it is worth spelling out
};

// Reaching 10^18 is too large for + - * and S Q; for / only exceeding it is,
// and a quotient outside the range of the extended format is too large too.
TEST_F(Stack, DecimalResultsStopAtTenToTheEighteenth) {
    // Y is the first operand: 5e17 / 0.5 is exactly 10^18 and passes, while 999999999999999999 /
    // 0.5 does not. The products lie on either side of the limit: 10^9 * 10^9 reaches it, (10^9 +
    // 1) * (10^9 - 1) is one less. 1e17 / 1e-4940 would be 1e4957, more than the extended format
    // can hold.
    const LimitCase cases[] = {
        {"sum of 10^18", "+", 9e17L, 1e17L, true, 0, nullptr},
        {"sum just below", "+", 899999999999999999.0L, 1e17L, false, 999999999999999999.0L,
         "           999999999999999999."},
        {"difference of -10^18", "-", 9e17L, -1e17L, true, 0, nullptr},
        {"product of 10^18", "*", 1e9L, 1e9L, true, 0, nullptr},
        {"product just below", "*", 1000000001.0L, 999999999.0L, false, 999999999999999999.0L, nullptr},
        {"quotient of 10^18", "/", 0.5L, 5e17L, false, 1e18L, "          1000000000000000000."},
        {"quotient of -10^18", "/", -0.5L, 5e17L, false, -1e18L, nullptr},
        {"quotient above", "/", 0.5L, 999999999999999999.0L, true, 0, nullptr},
        {"quotient beyond the extended range", "/", 1e-4940L, 1e17L, true, 0, nullptr},
        {"square of 10^9", "sq", 1e9L, 2, true, 0, nullptr},
        {"square just below", "sq", 999999999.0L, 2, false, 999999998000000001.0L, nullptr},
    };
    for (const LimitCase& c : cases) {
        // The first pass leaves the message standing; in the second, Q only dismisses it, and the
        // loop goes on waiting for keys.
        for (const char* dismiss : {"", "Q"}) {
            // Without a message the Q would end the loop.
            if (!c.overflows && *dismiss != '\0') continue;
            resetAll();
            state.mode = Mode::decimal;
            state.decimalStack[0] = c.x;
            state.decimalStack[1] = c.y;
            // 7 and 8 differ from the operands, so a drop of the stack is easy to recognise.
            state.decimalStack[2] = 7;
            state.decimalStack[3] = 8;
            EXPECT_FALSE(runLoop(std::string(c.keys) + dismiss)) << c.name;
            if (c.overflows) {
                // A command that overflows leaves both operands and the rest of the stack as they
                // were.
                EXPECT_TRUE(decimalStackIs({c.x, c.y, 7, 8})) << c.name;
                if (*dismiss == '\0')
                    EXPECT_EQ(registerRow(0), boxed(kDecimalOverflow)) << c.name;
                else
                    EXPECT_TRUE(rowsShowTheStack()) << c.name;
                continue;
            }
            // Squaring replaces X alone, while the other commands use up Y and drop the stack,
            // which leaves 8 in both Z and T.
            if (std::string(c.keys) == "sq")
                EXPECT_TRUE(decimalStackIs({c.result, c.y, 7, 8})) << c.name;
            else
                EXPECT_TRUE(decimalStackIs({c.result, 7, 8, 8})) << c.name;
            EXPECT_TRUE(rowsShowTheStack()) << c.name;
            if (c.text) {
                EXPECT_EQ(registerRow(0), boxed(c.text)) << c.name;
            }
        }
    }
}

TEST_F(Stack, TypedDecimalBoundaries) {
    EXPECT_FALSE(runLoop("<Alt-M>D100000000000000000\n900000000000000000+"));
    EXPECT_EQ(registerRow(0), boxed(kDecimalOverflow));
    // The second number is already in X when the addition fails, so both operands are still there.
    EXPECT_TRUE(decimalStackIs({9e17L, 1e17L, 0, 0}));

    resetAll();
    // Division may reach the limit: 5e17 / 0.5 is exactly 10^18.
    EXPECT_FALSE(runLoop("<Alt-M>D500000000000000000\n0.5/"));
    EXPECT_TRUE(decimalStackIs({1e18L, 0, 0, 0}));
    EXPECT_TRUE(rowsShowTheStack());
}

}  // namespace
}  // namespace talmorix::screen_test
