// The stack and memory windows in both layouts, with values of every
// notation, and the redraw operations the commands rely on.
#include <gtest/gtest.h>

#include "screen/status_rows.h"
#include "screen/work_area.h"
#include "screen_harness.h"
#include "state/calculator_state.h"

namespace talmorix::screen_test {
namespace {

// Draws the stack and memory windows and compares columns 1 to 60 of whole screen rows with rows
// built from the expected texts. Each notation case pairs a mode letter with the four register
// texts; the Windows fixture loads the same values for every case, selects that mode and checks
// both layouts. The WindowRedraw tests start from the reset state and set just the fields they
// need before drawing. The global state carries everything between setup, drawing calls and
// checks, so both fixtures reset it before each test.
struct NotationCase {
    char mode;
    std::string texts[4];  // X, Y, Z, T as the notation writes them
};

// GoogleTest finds this function through the argument's type and prints the mode letter, where it
// would otherwise dump the raw bytes of the struct.
void PrintTo(const NotationCase& c, std::ostream* out) { *out << "mode " << c.mode; }

// X = 1;30, Y = 90;15,20, Z = -400, T = 5000;5,0,30 (decimal: 12.5, 0, -3,
// the largest integer the decimal registers hold).
const NotationCase kNotations[] = {
    {'S', {blanks(16) + "1;30", blanks(13) + "1,30;15,20", blanks(11) + "- 6,40", blanks(10) + "1,23,20; 5, 0,30"}},
    {'G', {blanks(16) + "1;30", blanks(15) + "90;15,20", blanks(13) + "-400", blanks(13) + "5000; 5, 0,30"}},
    {'Z',
     {blanks(8) + "0r  0s  1;30", blanks(8) + "0r  3s  0;15,20", blanks(7) + "-1r  1s 10",
      blanks(7) + "13r 10s 20; 5, 0,30"}},
    {'C',
     {blanks(16) + "1d 1,23,20f", blanks(15) + "90d   42,35f 33,20", blanks(13) + "-400d       0f",
      blanks(13) + "5000d   13,54f 43,20"}},
    {'D', {blanks(27) + "12.5", blanks(28) + "0.", blanks(27) + "-3.", blanks(11) + "999999999999999999."}},
};

const char* const kDescription = "Chord of 36 degrees, table I.11";

void fillRegisters() {
    state.sexagesimalStack[0] = sexOf(false, 1, {30});
    state.sexagesimalStack[1] = sexOf(false, 90, {15, 20});
    state.sexagesimalStack[2] = sexOf(true, 400);
    state.sexagesimalStack[3] = sexOf(false, 5000, {5, 0, 30});
    state.decimalStack[0] = 12.5L;
    state.decimalStack[1] = 0.0L;
    state.decimalStack[2] = -3.0L;
    // Eighteen nines need 60 bits, which the 64-bit significand of an extended value holds
    // exactly; a plain double would round them to 10^18.
    state.decimalStack[3] = 999999999999999999.0L;
    // Fields 0 and 3 hold X's value, field 1 a described value, 2 and 4 zero.
    state.sexagesimalMemory[0] = state.sexagesimalMemory[3] = state.sexagesimalStack[0];
    state.decimalMemory[0] = state.decimalMemory[3] = state.decimalStack[0];
    // Field 1 gets a nonzero value in both number systems, so a row that shows the description
    // proves that the text takes precedence over the value.
    state.sexagesimalMemory[1] = state.sexagesimalStack[3];
    state.decimalMemory[1] = state.decimalStack[2];
    // Each number system has its own description table. Both get the same text so that one
    // expected row serves all the notations.
    state.sexagesimalDescription[1] = makeDisplayText(kDescription);
    state.decimalDescription[1] = makeDisplayText(kDescription);
}

// The head takes 3 columns, the boxed text 55, the side 1 and the closing blank 1, which makes the
// 60 columns the tests read.
std::string valueRow(std::string_view head, std::string_view text, std::string_view side) {
    return std::string(head) + boxed(text) + std::string(side) + " ";
}

// The field number must be a single digit, 0 to 9, or the row grows past 60 columns.
std::string memoryRow(int field, std::string_view text) {
    return std::to_string(field) + " │" + boxed(text) + "│ ";
}

class Windows : public ::testing::TestWithParam<NotationCase> {
  protected:
    // The reset has to come before the fill, and the letter must name a known mode because the
    // result is dereferenced unchecked.
    void SetUp() override {
        resetAll();
        fillRegisters();
        state.mode = *modeOfLetter(GetParam().mode);
    }
    const std::string* texts() const { return GetParam().texts; }
};

// Registers stand on rows 6, 8, 10 and 12, the three fields on rows 17, 19 and 21. Field 2 is zero
// without a description and shows an empty box, whereas a zero register is written out, as "0."
// for Y in decimal.
TEST_P(Windows, FullStackLayoutShowsFourRegistersAndThreeFields) {
    drawWindows();
    const char* names[] = {"X ║", "Y ║", "Z ║", "T ║"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(cellsText(6 + 2 * k, 1, 60), valueRow(names[k], texts()[k], "║")) << "register " << k;
        EXPECT_EQ(state.stackText[k].view(), texts()[k]);
    }
    EXPECT_EQ(cellsText(15, 1, 60), expectedRow({{4, "MEMORY"}}).substr(0, 60));
    EXPECT_EQ(cellsText(17, 1, 60), memoryRow(0, texts()[0]));
    EXPECT_EQ(cellsText(19, 1, 60), memoryRow(1, kDescription));
    EXPECT_EQ(cellsText(21, 1, 60), memoryRow(2, ""));
}

TEST_P(Windows, MemoryLayoutShowsXAndFiveFieldsAndStillRefreshesEveryText) {
    state.displayLayout = DisplayLayout::memory;
    drawWindows();
    EXPECT_EQ(cellsText(6, 1, 60), valueRow("X ║", texts()[0], "║"));
    // These rows belong to Y and Z in the other layout and must be blank here.
    for (int row : {8, 9, 10}) EXPECT_EQ(cellsText(row, 1, 60), blanks(60)) << "row " << row;
    EXPECT_EQ(cellsText(11, 1, 60), blanks(3) + "MEMORY" + blanks(51));
    const std::string fields[5] = {texts()[0], kDescription, "", texts()[0], ""};
    for (int q = 0; q < 5; ++q) EXPECT_EQ(cellsText(13 + 2 * q, 1, 60), memoryRow(q, fields[q])) << "field " << q;
    // Y, Z and T have no rows in this layout, yet their texts must be up to date for a later
    // switch back.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(state.stackText[k].view(), texts()[k]) << "register " << k;
}

// The mode letter becomes the test name's suffix, so the letters in the table must be distinct and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(EveryNotation, Windows, ::testing::ValuesIn(kNotations),
                         [](const auto& info) { return std::string(1, info.param.mode); });

class WindowRedraw : public ::testing::Test {
  protected:
    void SetUp() override { resetAll(); }
};

TEST_F(WindowRedraw, FramesOfTheMemoryLayout) {
    state.displayLayout = DisplayLayout::memory;
    drawWindows();
    // The fill is a multi-byte UTF-8 character, so it is appended 55 times as a string; the
    // std::string constructor that repeats a single char could not do it.
    const auto line = [](std::string_view head, std::string_view fill, std::string_view tail) {
        std::string out(head);
        for (int i = 0; i < 55; ++i) out += fill;
        return out + std::string(tail) + " ";
    };
    EXPECT_EQ(cellsText(4, 1, 60), blanks(3) + "STACK" + blanks(52));
    EXPECT_EQ(cellsText(5, 1, 60), line("  ╔", "═", "╗"));
    EXPECT_EQ(cellsText(7, 1, 60), line("  ╚", "═", "╝"));
    EXPECT_EQ(cellsText(12, 1, 60), line("  ┌", "─", "┐"));
    for (int row : {14, 16, 18, 20}) EXPECT_EQ(cellsText(row, 1, 60), line("  ├", "─", "┤")) << "row " << row;
    EXPECT_EQ(cellsText(22, 1, 60), line("  └", "─", "┘"));
    EXPECT_EQ(cellsText(23, 1, 60), blanks(60));
}

// Field numbers run round modulo 10: with the top at 9 the three rows show fields 9, 0 and 1.
TEST_F(WindowRedraw, MemoryWindowWrapsFromFieldNineToZero) {
    state.memoryTop = 9;
    state.sexagesimalDescription[9] = makeDisplayText("nine");
    state.sexagesimalDescription[0] = makeDisplayText("zero");
    drawWindows();
    EXPECT_EQ(cellsText(17, 1, 60), memoryRow(9, "nine"));
    EXPECT_EQ(cellsText(19, 1, 60), memoryRow(0, "zero"));
    EXPECT_EQ(cellsText(21, 1, 60), memoryRow(1, ""));
}

TEST_F(WindowRedraw, DescriptionReplacesAZeroValueToo) {
    drawWindows();
    EXPECT_EQ(cellsText(17, 1, 60), memoryRow(0, ""));
    state.sexagesimalDescription[0] = makeDisplayText("empty but named");
    drawMemoryWindow();
    EXPECT_EQ(cellsText(17, 1, 60), memoryRow(0, "empty but named"));
}

// Of the 60 sevens 55 fit, and the right frame must survive. The short text then has to blank the
// other 50 cells, or old sevens would remain.
TEST_F(WindowRedraw, BoxTextIsCutAtTheFrameAndPaddedOverALongerOne) {
    drawWindows();
    const std::string longText(60, '7');
    writeBoxText(longText, 6);
    EXPECT_EQ(cellsText(6, 1, 60), valueRow("X ║", longText.substr(0, 55), "║"));
    writeBoxText("short", 6);
    EXPECT_EQ(cellsText(6, 1, 60), valueRow("X ║", "short", "║"));
}

TEST_F(WindowRedraw, SwitchingBackShowsTheStackTextsRefreshedMeanwhile) {
    state.mode = Mode::sexagesimal;
    state.displayLayout = DisplayLayout::memory;
    drawWindows();
    state.sexagesimalStack[1] = sexOf(false, 90, {15, 20});
    // No Y row is on screen at this point; the call must still renew the stored text, 90 being
    // written as 1,30.
    drawStackWindow();
    EXPECT_EQ(state.stackText[1].view(), blanks(13) + "1,30;15,20");
    state.displayLayout = DisplayLayout::fullStack;
    drawWindows();
    EXPECT_EQ(cellsText(8, 1, 60), valueRow("Y ║", blanks(13) + "1,30;15,20", "║"));
}

struct RevealCase {
    int layout;
    int top;
    int field;
    int newTop;
};

// Layout 0 shows three fields and layout 1 five, counted round from 9 to 0. A hidden field moves
// the top to the field number rounded down to a multiple of that size: field 4 gives 3 in layout
// 0, field 7 gives 5 in layout 1. With top 9, field 1 is already visible and the top stays.
TEST_F(WindowRedraw, RevealMovesTheWindowOnlyWhenTheFieldIsHidden) {
    const RevealCase cases[] = {
        {0, 0, 4, 3}, {1, 0, 4, 0}, {0, 9, 1, 9}, {0, 9, 2, 0}, {0, 0, 9, 9},
        {0, 3, 5, 3}, {1, 5, 9, 5}, {1, 5, 2, 0}, {1, 7, 1, 7}, {1, 0, 7, 5},
    };
    for (const RevealCase& c : cases) {
        state.displayLayout = static_cast<DisplayLayout>(c.layout);
        state.memoryTop = static_cast<int16_t>(c.top);
        const std::string before = rowText(17);
        revealMemoryField(c.field);
        EXPECT_EQ(state.memoryTop, c.newTop) << "layout " << c.layout << ", top " << c.top << ", field " << c.field;
        EXPECT_EQ(rowText(17), before) << "nothing is drawn";
    }
}

TEST_F(WindowRedraw, StatusWordsAreRewrittenInPlace) {
    state.mode = Mode::sexagesimal;
    showModeName();
    state.mode = Mode::greek;
    showModeName();
    EXPECT_EQ(cellsText(1, 1, 22), "Greek mode" + blanks(12));
    // A mode value without a name leaves the name empty, but the word after it is still written
    // and the rest of the old text blanked.
    state.mode = static_cast<Mode>('?');
    showModeName();
    EXPECT_EQ(cellsText(1, 1, 22), " mode" + blanks(17));

    // The wide number goes first, so that 25, right-aligned in four columns, has to overwrite the
    // leading nines with blanks.
    state.radius = 9999;
    writeRadius();
    EXPECT_EQ(cellsText(1, 76, 79), "9999");
    state.radius = 25;
    writeRadius();
    EXPECT_EQ(cellsText(1, 76, 80), "  25 ");

    state.angleUnit = AngleUnit::radians;
    writeAngleUnit();
    EXPECT_EQ(cellsText(2, 73, 80), "Radians ");
    state.angleUnit = AngleUnit::degrees;
    writeAngleUnit();
    EXPECT_EQ(cellsText(2, 73, 80), "Degrees ");
}

}  // namespace
}  // namespace talmorix::screen_test
