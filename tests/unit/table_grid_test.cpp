// A table of two arguments read from its grid file, and written back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/table_grid.h"

namespace talmorix {
namespace {

GridTable gridOf(const std::string& text) {
    // The string is static so that the text outlives the call. One string serves every call, so
    // the next one overwrites it, and views into an earlier text must not be used after that.
    static std::string kept;  // the lines are views into the text
    kept = text;
    return readGrid(splitTableLines(kept, 1000), Mode::greek, 1);
}

// Flattens each problem to "line: reason", so that a whole list can be compared at once and a
// failure prints readably.
std::vector<std::string> problemsOf(const GridTable& grid) {
    std::vector<std::string> out;
    for (const GridProblem& p : grid.problems) out.push_back(std::to_string(p.line) + ": " + p.why);
    return out;
}

TEST(TableGrid, HeadRowsAndCellsWithTheirArguments) {
    const GridTable grid = gridOf(
        "# latitude\n"
        "x\\y  0  0;30  1\n"
        "10  0;1  0;2,30  -\n"
        "20\t0;3\t?\t0;4\n");
    // The streamed part is evaluated only when the expectation fails, that is when there is a
    // problem, so front() is not called on an empty list.
    EXPECT_TRUE(grid.problems.empty()) << problemsOf(grid).front();
    // Lines count from 1 and include the comment line, which puts the head at 2 and the second row
    // at 4.
    EXPECT_EQ(grid.headLine, 2);
    ASSERT_EQ(grid.columns.size(), 3u);
    EXPECT_EQ(grid.columns[1].text, "0;30");
    EXPECT_TRUE(grid.columns[1].read);
    EXPECT_EQ(grid.columns[1].value.sexagesimal.place(1), 30);
    ASSERT_EQ(grid.rows.size(), 2u);
    EXPECT_EQ(grid.rows[1].line, 4);
    EXPECT_EQ(grid.rows[1].argumentText, "20");
    const TableRow& cell = grid.rows[0].cells[1];
    EXPECT_EQ(cell.entry.status, EntryStatus::compared);
    EXPECT_EQ(cell.entry.tableText, "0;2,30");
    // A cell carries both arguments joined by a bar, the row's first and then the column's.
    EXPECT_EQ(cell.entry.argumentText, "10 | 0;30");
    // Both "-" and "?" stand for a missing value; the second row also shows that tabs part cells
    // as blanks do.
    EXPECT_EQ(grid.rows[0].cells[2].entry.status, EntryStatus::missing);
    EXPECT_EQ(grid.rows[1].cells[1].entry.status, EntryStatus::missing);
}

TEST(TableGrid, EachFaultIsToldWithItsLineAndLeavesTheRestRead) {
    const GridTable grid = gridOf(
        "x\\y  0  1  z\n"
        "10  0;1  0;2  0;3\n"
        "20  0;1  0;2\n"
        "30  0;1  0;2  0;3  0;4\n"
        "4a  0;1  0;2  0;3\n"
        "50  0;1  q  0;3\n"
        "60\t0;1\t\t0;3\n");
    // Column numbers count the file's columns, with the first argument as column 1, so z is column
    // 4 and the argument in brackets names the head above the cell. The bad head is told once, not
    // again for each cell under it. Two tabs in a row enclose an empty cell, whereas a run of
    // blanks is a single gap.
    EXPECT_EQ(problemsOf(grid), (std::vector<std::string>{
                                    "1: column 4 of the head: the argument z: \"z\" is not part of a number",
                                    "3: 2 cells where the head has 3",
                                    "4: 4 cells where the head has 3",
                                    "5: the argument 4a: \"a\" is not part of a number",
                                    "6: column 3 (1): the value q: \"q\" is not part of a number",
                                    "7: column 3 (1) is empty",
                                }));
    // Rows with faults are kept, so indexes into rows still follow the file: row r stands on line
    // r + 2.
    ASSERT_EQ(grid.rows.size(), 6u);
    // Writes one character per cell, "?" for unreadable and "." for anything else, so a row's
    // outcome compares as a short string.
    const auto statuses = [&](size_t r) {
        std::string out;
        for (const TableRow& cell : grid.rows[r].cells) out += cell.entry.status == EntryStatus::unreadable ? '?' : '.';
        return out;
    };
    EXPECT_EQ(statuses(0), "..?") << "a column whose head is unreadable has no cell read";
    EXPECT_EQ(statuses(1), "???") << "a ragged row cannot be lined up";
    EXPECT_EQ(statuses(2), "???");
    // The row of 4a stays in the grid with its argument flagged as unread; code that uses the rows
    // has to test that flag.
    EXPECT_FALSE(grid.rows[3].argumentRead);
    // The last "?" comes from the unreadable head z, not from the cell, whose own text 0;3 is
    // good.
    EXPECT_EQ(statuses(4), ".??");
    EXPECT_EQ(statuses(5), ".??");
}

// A head it cannot read is written back, in the grid, its summary and each
// cell's arguments, as a message echoes it: no control character of the file
// reaches the terminal, and a long one is cut.
TEST(TableGrid, AnUnreadableHeadIsEchoedNotCopied) {
    const GridTable grid = gridOf("x\\y  0  \x1b[31m" + std::string(60, 'z') + "\n10  0;1  0;2\n");
    ASSERT_EQ(grid.columns.size(), 2u);
    EXPECT_EQ(grid.columns[0].text, "0");
    // Counted as the file holds them, 40 characters are kept: 5 of the escape sequence and 35 of
    // the 60 z. The control character is then shown as the four characters \x1B, and the ellipsis
    // marks the cut.
    const std::string echoed = "\\x1B[31m" + std::string(35, 'z') + "\u2026";
    EXPECT_EQ(grid.columns[1].text, echoed);
    EXPECT_EQ(grid.rows[0].cells[1].entry.argumentText, "10 | " + echoed);
}

TEST(TableGrid, OnlyAHeadOfMoreThanTwoColumnsMakesAGrid) {
    // Only the split lines are looked at, without reading any number; the text is the caller's and
    // lives until the call returns.
    const auto grid = [](const std::string& text) { return looksLikeGrid(splitTableLines(text, 10)); };
    EXPECT_TRUE(grid("x\\y  0  1\n1  2  3\n"));
    EXPECT_FALSE(grid("1  2\n2  3  4\n")) << "a table of one argument whose later line has a stray column";
    // A comment line does not count as a head, however many columns it seems to have.
    EXPECT_FALSE(grid("# x  y  z\n"));
}

TEST(TableGrid, WrittenGridReadsBackCellForCell) {
    // The first list is the head without its corner; each row begins with its own argument.
    // Columns are as wide as their widest text and two blanks apart, the arguments aligned left
    // and the cells right, so "0;30" is padded to the six characters of "0;2,30".
    const std::string text = writeGridText({"0", "0;30"}, {{"10", "0;1", "0;2,30"}, {"200", "-", "1,0;4"}});
    EXPECT_EQ(text,
              "x\\y    0    0;30\n"
              "10   0;1  0;2,30\n"
              "200    -   1,0;4\n");
    // Reading the output again shows that the padding is taken as separators and does not end up
    // in the cell texts.
    const GridTable grid = gridOf(text);
    EXPECT_TRUE(grid.problems.empty());
    ASSERT_EQ(grid.rows.size(), 2u);
    EXPECT_EQ(grid.rows[1].cells[1].entry.tableText, "1,0;4");
}

TEST(TableGrid, RowAndColumnSummaries) {
    GridTable grid = gridOf("x\\y  0  1\n10  0;1  0;2\n20  -  0;3\n");
    // Reading compares nothing with a computed value, so the test sets the difference by hand and
    // the other cells keep d = 0.
    grid.rows[0].cells[1].entry.d = 2;
    grid.rows[0].cells[1].entry.mark = EntryMark::more;
    // Rows come first, then columns, so each cell is counted in two lines. Missing cells have a
    // count of their own, written only when there are any, and stay out of the counts of d.
    EXPECT_EQ(gridSummaryLines(grid),
              (std::vector<std::string>{
                  "row 10: compared 2; d = 0: 1, |d| = 1: 0, |d| >= 2: 1; largest |d|: 2",
                  "row 20: compared 1, missing 1; d = 0: 1, |d| = 1: 0, |d| >= 2: 0; largest |d|: 0",
                  "column 0: compared 1, missing 1; d = 0: 1, |d| = 1: 0, |d| >= 2: 0; largest |d|: 0",
                  "column 1: compared 2; d = 0: 1, |d| = 1: 0, |d| >= 2: 1; largest |d|: 2",
              }));
    // A row whose argument cannot be read is left out of them, as out of the
    // grid, its map and the summary of all the cells.
    EXPECT_EQ(gridSummaryLines(gridOf("x\\y  0\n10  0;1\n2z  0;1\n")),
              (std::vector<std::string>{
                  "row 10: compared 1; d = 0: 1, |d| = 1: 0, |d| >= 2: 0; largest |d|: 0",
                  "column 0: compared 1; d = 0: 1, |d| = 1: 0, |d| >= 2: 0; largest |d|: 0",
              }));
}

// The arguments of a grid are checked as a table's argument column is, down
// the rows and across the head; a grid in step gives no line.
TEST(TableGrid, ArgumentsOutOfStepDownTheRowsAndAcrossTheHead) {
    // An empty list means that the arguments are in step. In 10, 20, 20, 40, 50 the step is 10, so
    // the third place should hold 30. In the long form the first line is taken as the head, which
    // leaves 0, 3, 3, 6, 6 down the rows: 3 is the first repeat, and no value is offered for its
    // place.
    const struct {
        const char* grid;
        std::vector<std::string> lines;
    } cases[] = {
        {"x\\y  0  1  2  3\n10  0;1  0;2  0;3  0;4\n20  0;1  0;2  0;3  0;4\n30  0;1  0;2  0;3  0;4\n", {}},
        {"x\\y  0  1  2  3\n10  0;1  0;2  0;3  0;4\n20  0;1  0;2  0;3  0;4\n20  0;1  0;2  0;3  0;4\n"
         "40  0;1  0;2  0;3  0;4\n50  0;1  0;2  0;3  0;4\n",
         {"first arguments out of step: 20 repeated (30 by its place)"}},
        {"x\\y  0  1  7  3  4\n10  0;1  0;2  0;3  0;4  0;5\n20  0;1  0;2  0;3  0;4  0;5\n",
         {"second arguments out of step: 7 (2 by its place)"}},
        // A grid's own long form, three columns a line, is no grid: its first
        // arguments repeat.
        {"0  1  0;0\n0  2  0;0\n3  1  0;3\n3  2  0;6\n6  1  0;6\n6  2  0;12\n",
         {"first arguments out of step: 3 repeated"}},
    };
    // The grid text is streamed so that a failure tells which case it was.
    for (const auto& c : cases) EXPECT_EQ(gridArgumentLines(gridOf(c.grid), Mode::greek), c.lines) << c.grid;
}

TEST(TableGrid, ThePictureHasACellForEachWithItsTitle) {
    GridTable grid = gridOf("x\\y  0  1\n10  0;1  -\n2z  0;1  0;2\n");
    // A reference, so that the changes reach the grid that is drawn.
    TableRow& cell = grid.rows[0].cells[0];
    // Chosen to fit the texts: table 0;1 less computed 0;3 is -2 units of the first fractional
    // place.
    cell.entry.d = -2;
    cell.entry.mark = EntryMark::more;
    cell.entry.computedText = "0;3";
    const std::string svg = writeSvgGrid(grid, "keys <x>");
    // Fill and title are matched as one piece, which ties the colour to this very cell; the two
    // stars come from the mark set above.
    EXPECT_NE(svg.find("fill=\"#e53935\"><title>10 | 0: computed 0;3, table 0;1, d = -2 **</title>"), std::string::npos)
        << svg;
    // A missing cell is still drawn, in its own colour and with a title that says why it has no
    // difference.
    EXPECT_NE(svg.find("fill=\"#bdbdbd\"><title>10 | 1: missing in the table</title>"), std::string::npos);
    EXPECT_EQ(svg.find("2z"), std::string::npos) << "a row whose argument cannot be read is not drawn";
    // The caption is escaped like other text, so its angle brackets cannot open a tag.
    EXPECT_NE(svg.find("keys &lt;x&gt;"), std::string::npos);
}

}  // namespace
}  // namespace talmorix
