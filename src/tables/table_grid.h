// A table of two arguments: the second argument's values across its head,
// one row per value of the first, a cell for each pair. The head is the first
// entry line, whose first cell (written x\y) is ignored.
#pragma once

#include <string>
#include <vector>

#include "tables/differences.h"
#include "tables/table_compare.h"
#include "tables/table_file.h"
#include "tables/table_summary.h"

namespace talmorix {

struct GridColumn {
    std::string text;  // as written in the head
    TableValue value;
    bool read = false;
};

struct GridRow {
    int line = 0;
    std::string argumentText;
    TableValue argument;
    bool argumentRead = false;
    std::vector<TableRow> cells;  // one per column; a cell that cannot be read is unreadable
};

struct GridProblem {
    int line = 0;
    std::string why;
};

struct GridTable {
    int headLine = 0;
    std::vector<GridColumn> columns;
    std::vector<GridRow> rows;
    std::vector<GridProblem> problems;  // in the order of the lines
};

// Whether the lines are a grid rather than a table of one argument: a head
// line of more than two columns (the ignored cell and two values or more).
bool looksLikeGrid(const TableFileLines& lines);

// The grid of `lines` read in `mode`; each line or cell that cannot be read
// is a problem, and its cells are unreadable.
GridTable readGrid(const TableFileLines& lines, Mode mode, int integerGroups);

// The text of the pair of arguments of a cell, in summaries: "A | B".
std::string cellArguments(const std::string& first, const std::string& second);

// A grid as text: the head (x\y, then the second arguments) and a row per
// first argument, its cells in columns two blanks apart, right-aligned, so
// that --compare reads it back.
std::string writeGridText(const std::vector<std::string>& head, const std::vector<std::vector<std::string>>& rows);

// A summary's counts on one line, for a row's or a column's own.
std::string summaryOneLine(const TableSummary& summary);

// The summaries of each row and each column: "row A: ..." then
// "column B: ...".
std::vector<std::string> gridSummaryLines(const GridTable& grid);

// The grid's arguments checked as a table's argument column is, the first
// ones down the rows and the second across the head: a line for each that
// has some out of step or repeated ("second arguments out of step: 4").
std::vector<std::string> gridArgumentLines(const GridTable& grid, Mode mode);

// The first and second differences of a grid's values along each row (each
// cell less the one before it in the row) and down each column, as four
// grids of comment lines ("# " before each) under a line naming each.
std::string gridDifferencesText(const std::vector<std::string>& firsts, const std::vector<std::string>& seconds,
                                const std::vector<std::vector<ColumnValue>>& values, Mode mode);

// The grid as a self-contained SVG picture: a square per cell, coloured by
// its d (green for 0, yellow for 1, red beyond, grey where not compared),
// each with a <title> naming its arguments, both values and d; the first
// arguments down the left, the second across the top.
std::string writeSvgGrid(const GridTable& grid, const std::string& caption);

}  // namespace talmorix
