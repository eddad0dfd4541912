// The screen after start-up with the defaults, row by row and in colour.
#include <gtest/gtest.h>

#include "terminal/console.h"
#include "screen_harness.h"

namespace talmorix::screen_test {
namespace {

// Draws the start-up screen by running the loop with no keys, then compares its 25 rows, colours
// and cursor with values built here. The small builders repeat string pieces rather than single
// chars, because a box-drawing character takes several bytes in UTF-8. Their results feed the
// constants and then the table of expected rows. The fixture resets and draws the screen anew for
// each test, and the tests only read it.
std::string repeated(std::string_view piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

// Two blanks, a corner, 55 pieces of fill and a corner make 59 columns, so the right edge stands
// in column 59 and leaves column 60 free before the menu at 61.
std::string frame(std::string_view head, std::string_view fill, std::string_view tail) {
    return std::string(head) + repeated(fill, 55) + std::string(tail);
}

const std::string kStackTop = frame("  ╔", "═", "╗");
const std::string kStackMiddle = frame("  ╠", "═", "╣");
const std::string kStackBottom = frame("  ╚", "═", "╝");
const std::string kMemoryTop = frame("  ┌", "─", "┐");
const std::string kMemoryMiddle = frame("  ├", "─", "┤");
const std::string kMemoryBottom = frame("  └", "─", "┘");
// The text inside a box starts in screen column 4, so 16 blanks put the 0 in column 20.
const std::string kGreekZero = blanks(16) + "0";

std::string registerRow(std::string_view name, std::string_view text) {
    return std::string(name) + " ║" + boxed(text) + "║";
}

// After a reset a memory field shows as blank, not as a 0 like the stack registers.
std::string memoryRow(char digit) { return std::string(1, digit) + " │" + blanks(55) + "│"; }

class FirstScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        resetAll();
        ASSERT_FALSE(runLoop(""));  // the loop is waiting for its first key
    }
};

TEST_F(FirstScreen, EveryRowStandsWhereTheLayoutPutsIt) {
    // Each pair gives the starting column, counted from 1, and the text that stands there. Index 0
    // holds screen row 1.
    const std::string expected[25] = {
        expectedRow({{1, "Greek mode      "}, {29, "TALMORIX"}, {69, "Radius    1"}}),
        expectedRow({{26, "exact base-60 arithmetic"}, {73, "Degrees"}}),
        expectedRow({}),
        expectedRow({{4, "STACK"}}),
        expectedRow({{1, kStackTop}, {61, "MAIN MENU"}}),
        expectedRow({{1, registerRow("X", kGreekZero)}}),
        expectedRow({{1, kStackMiddle}, {61, "+   addition"}}),
        expectedRow({{1, registerRow("Y", kGreekZero)}, {61, "-   subtraction"}}),
        expectedRow({{1, kStackMiddle}, {61, "*   multiplication"}}),
        expectedRow({{1, registerRow("Z", kGreekZero)}, {61, "/   division"}}),
        expectedRow({{1, kStackMiddle}, {61, "RM  remainder"}}),
        expectedRow({{1, registerRow("T", kGreekZero)}, {61, "CS  change sign"}}),
        expectedRow({{1, kStackBottom}, {61, "SQ  square"}}),
        expectedRow({{61, "SR  square root"}}),
        expectedRow({{4, "MEMORY"}}),
        expectedRow({{1, kMemoryTop}, {61, "D   roll down"}}),
        expectedRow({{1, memoryRow('0')}, {61, "U   roll up"}}),
        expectedRow({{1, kMemoryMiddle}, {61, "X   exchange X-Y"}}),
        expectedRow({{1, memoryRow('1')}, {61, "Z   clear X register"}}),
        expectedRow({{1, kMemoryMiddle}}),
        expectedRow({{1, memoryRow('2')}, {61, "RC  recall"}}),
        expectedRow({{1, kMemoryBottom}, {61, "ST  store"}}),
        expectedRow({}),
        expectedRow({{61, "F1-F5   change menu"}}),
        expectedRow({{1, "Type Q to Quit"}, {61, "F10  switch display"}}),
    };
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowText(row), expected[row - 1]) << "row " << row;
}

TEST_F(FirstScreen, TitleIsBrightWhiteNoticeLightGreenAndTheRestYellowOnBlue) {
    // The ranges include both ends: 29 to 36 covers the eight letters of the title, and 26 to 49
    // the 24 characters of the notice.
    EXPECT_EQ(rowForegrounds(1), expectedColours('E', {{29, 36, 'F'}}));
    EXPECT_EQ(rowForegrounds(2), expectedColours('E', {{26, 49, 'A'}}));
    for (int row = 3; row <= 25; ++row) EXPECT_EQ(rowForegrounds(row), expectedColours('E', {})) << "row " << row;
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowBackgrounds(row), expectedColours('1', {})) << "row " << row;
}

TEST_F(FirstScreen, CursorWaitsAtTheCommandEcho) {
    EXPECT_EQ(consoleCursorColumn(), 1);
    EXPECT_EQ(consoleCursorRow(), 2);
}

}  // namespace
}  // namespace talmorix::screen_test
