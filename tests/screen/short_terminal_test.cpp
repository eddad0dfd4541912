// The screen as a terminal of 24 rows shows it: one blank row left out, the
// two rows below it moved up, and nothing the calculator writes lost.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "terminal/console.h"
#include "terminal/screen_text.h"
#include "terminal/terminal_rows.h"
#include "screen_harness.h"
#include "test_texts.h"

namespace talmorix::screen_test {
namespace {

// One row fewer than the 25 of the screen, so exactly one row has to go. The tests also use it as
// the terminal row on which screen row 25 lands.
constexpr int kShortRows = 24;

// The rows a 24-row terminal shows, trailing blanks removed.
std::vector<std::string> shownRows() {
    // Blank rows stay in the list as empty strings, so that index and terminal row keep in step.
    // The line break after the last row adds no entry, because getline then finds nothing more to
    // read.
    std::vector<std::string> rows;
    std::istringstream text(screenTextOn(consoleScreen(), kShortRows));
    for (std::string line; std::getline(text, line);) rows.push_back(line);
    return rows;
}

// Counts from 1 as the screen does. A row the text does not have makes at() throw, which fails the
// test.
std::string shownRow(int terminalRow) { return shownRows().at(static_cast<std::size_t>(terminalRow - 1)); }

// What the terminal leaves out holds nothing: blanks on the blue ground.
::testing::AssertionResult nothingLeftOut() {
    if (rowText(kRowLeftOut) != blanks(kScreenColumns))
        return ::testing::AssertionFailure() << "the row left out reads \"" << rowText(kRowLeftOut) << "\"";
    // The text alone would not reveal a coloured bar of blanks, so the ground is compared too; 1
    // is the palette digit of blue.
    if (rowBackgrounds(kRowLeftOut) != expectedColours('1', {}))
        return ::testing::AssertionFailure() << "the row left out is coloured " << rowBackgrounds(kRowLeftOut);
    return ::testing::AssertionSuccess();
}

std::string trimmed(std::string row) {
    // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps round to 0, so the whole
    // row is erased and the result is empty.
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

// With position 0, rfind tries a match at the very start only, which makes it a prefix test.
bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

bool endsWith(const std::string& text, const std::string& end) {
    // The sizes are compared first because the unsigned difference would wrap for a text shorter
    // than its ending, and compare would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class ShortTerminal : public ::testing::Test {
  protected:
    // Screen and state are shared by the whole test program, so each test has to begin by
    // resetting them.
    void SetUp() override { resetAll(); }
};

TEST_F(ShortTerminal, TheFirstScreenLeavesOutTheRowBelowTheMemoryWindow) {
    // With no keys the loop draws its first screen and unwinds at the first key it asks for.
    runLoop("");
    const std::string expected =
        "Greek mode                  TALMORIX                                Radius    1\n"
        "                         exact base-60 arithmetic                       Degrees\n"
        "\n"
        "   STACK\n"
        "  ╔═══════════════════════════════════════════════════════╗ MAIN MENU\n"
        "X ║                0                                      ║\n"
        "  ╠═══════════════════════════════════════════════════════╣ +   addition\n"
        "Y ║                0                                      ║ -   subtraction\n"
        "  ╠═══════════════════════════════════════════════════════╣ *   multiplication\n"
        "Z ║                0                                      ║ /   division\n"
        "  ╠═══════════════════════════════════════════════════════╣ RM  remainder\n"
        "T ║                0                                      ║ CS  change sign\n"
        "  ╚═══════════════════════════════════════════════════════╝ SQ  square\n"
        "                                                            SR  square root\n"
        "   MEMORY\n"
        "  ┌───────────────────────────────────────────────────────┐ D   roll down\n"
        "0 │                                                       │ U   roll up\n"
        "  ├───────────────────────────────────────────────────────┤ X   exchange X-Y\n"
        "1 │                                                       │ Z   clear X register\n"
        "  ├───────────────────────────────────────────────────────┤\n"
        "2 │                                                       │ RC  recall\n"
        "  └───────────────────────────────────────────────────────┘ ST  store\n"
        "                                                            F1-F5   change menu\n"
        "Type Q to Quit                                              F10  switch display\n";
    EXPECT_EQ(screenTextOn(consoleScreen(), kShortRows), expected);
    EXPECT_TRUE(nothingLeftOut());
    // From 25 rows on, every row stands where it always did.
    EXPECT_EQ(screenTextOn(consoleScreen(), 25), screenText(consoleScreen()));
    EXPECT_EQ(screenTextOn(consoleScreen(), 60), screenText(consoleScreen()));
}

// An empty string stands for a row that has no menu text beside the window.
struct MenuCase {
    const char* keys;
    const char* firstRow;  // terminal row 5
    const char* lastRow;   // terminal row 22
};

// Each menu keeps its 18 rows on terminal rows 5-22, with the hints below.
TEST_F(ShortTerminal, EachHelpMenuKeepsAllItsRows) {
    // From the main menu of a fresh state, F1 pressed twice arrives at the same menu as F4.
    const MenuCase menus[] = {
        {"<F2>", "MAIN MENU", "ST  store"},
        {"<F3>", "TRIGONOMETRIC MENU", "RD   rad <--> deg"},
        {"<F4>", "VARIOUS", "ALT-Z  set to zero"},
        {"<F1><F1>", "VARIOUS", "ALT-Z  set to zero"},
        {"<F5>", "", ""},
    };
    for (const MenuCase& m : menus) {
        SCOPED_TRACE(m.keys);
        resetAll();
        runLoop(m.keys);
        // Every string ends with an empty one, so for the empty menu the check looks for the
        // window's corner instead: trailing blanks are gone, and the frame is then the last thing
        // on the row.
        EXPECT_TRUE(endsWith(shownRow(5), *m.firstRow ? m.firstRow : "╗")) << shownRow(5);
        EXPECT_TRUE(endsWith(shownRow(22), *m.lastRow ? m.lastRow : "┘")) << shownRow(22);
        EXPECT_EQ(shownRow(23), blanks(60) + "F1-F5   change menu");
        // The last terminal row is screen row 25. rowText keeps all 80 columns, hence the trimming
        // before the comparison.
        EXPECT_EQ(shownRow(24), trimmed(rowText(25)));
        EXPECT_TRUE(nothingLeftOut());
    }
}

// A message, a question and a notice stand where they do at 25 rows, and
// the cursor waits on the row that shows the answer.
TEST_F(ShortTerminal, MessagesQuestionsAndNoticesAreShownWhole) {
    struct Case {
        const char* name;
        const char* keys;
        int screenRow;
        std::string text;
        int cursorRow;  // on the terminal
    };
    // In the first case X is 0 and Y is 1 when / is pressed, and the message takes the place of
    // the X row, screen row 6.
    const Case cases[] = {
        {"a message", "1\n0\n/", 6, "X ║" + test_texts::kDivisionByZero, 6},
        {"a question", "ST", 25, "Store in which memory field ?  (0-9)", kShortRows},
        {"a second question", "CB", 25, "New radius of the base circle:", kShortRows},
        {"a notice", "<Alt-X>", 25, "X = 0", kShortRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetAll();
        // The script stops while the program waits for an answer, so the text is still on the
        // screen when it is read.
        EXPECT_FALSE(runLoop(c.keys)) << "it waits for a key";
        // Row 6 lies above the row left out and keeps its number; row 25 lies below it and moves
        // up by one.
        const int terminalRow = c.screenRow == 25 ? kShortRows : c.screenRow;
        EXPECT_TRUE(startsWith(shownRow(terminalRow), c.text)) << shownRow(terminalRow);
        EXPECT_EQ(trimmed(shownRow(terminalRow)), trimmed(rowText(c.screenRow)));
        EXPECT_EQ(cursorTerminalRow(consoleScreen().cursorRow, kShortRows), c.cursorRow);
        EXPECT_TRUE(nothingLeftOut());
    }
}

// F10's layout: the five fields and the frame down to terminal row 22.
TEST_F(ShortTerminal, TheFiveMemoryFieldsAreAllShown) {
    // Field 4 is not among the three fields of the first layout, so its 7 can be seen only after
    // F10.
    runLoop("7\nST4<F10>");
    const std::vector<std::string> rows = shownRows();
    // Stops the test here if rows are missing, since the lines below index the vector unchecked.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kShortRows));
    EXPECT_TRUE(startsWith(rows[10], "   MEMORY ")) << rows[10];
    EXPECT_TRUE(startsWith(rows[11], "  ┌──")) << rows[11];
    for (int field = 0; field < 5; ++field) {
        SCOPED_TRACE(field);
        // A frame line separates the fields: field 0 is at index 12, field 4 at index 20, just
        // above the bottom edge at 21.
        const std::string row = rows[static_cast<std::size_t>(12 + 2 * field)];
        EXPECT_TRUE(startsWith(row, std::to_string(field) + " │")) << row;
        // Compares two truth values: the 7 must be in the row of field 4 and absent from the other
        // four.
        EXPECT_EQ(row.find("7") != std::string::npos, field == 4) << row;
    }
    EXPECT_TRUE(startsWith(rows[21], "  └──")) << rows[21];
    EXPECT_EQ(rows[22], blanks(60) + "F1-F5   change menu");
    EXPECT_EQ(rows[23], "Type Q to Quit" + blanks(46) + "F10  switch display");
    EXPECT_TRUE(nothingLeftOut());
}

}  // namespace
}  // namespace talmorix::screen_test
