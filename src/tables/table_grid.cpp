/*
 * Turns split table lines into a grid of cells, and writes grids as aligned text, summary lines,
 * difference blocks or an SVG picture. readGrid passes each head value, row argument and cell
 * through readTableRow as a line of two columns; what cannot be read keeps its place as an
 * unreadable cell beside a problem, so that cell c of a row belongs to column c. The summaries and
 * the picture go by the status and d in the cells' entries; readGrid computes no d, so compared
 * cells must be filled in before those are written.
 */
#include "tables/table_grid.h"

#include <algorithm>

#include "notation/echoed_text.h"
#include "tables/node_interpolation.h"
#include "tables/svg_plot.h"
#include "tables/table_output.h"

namespace talmorix {

namespace {

// The corner must not be blank: a line is trimmed before it is split, so the first head value
// would move into the ignored cell when the text is read back.
constexpr const char* kHeadCorner = "x\\y";

TableFileLine pairLine(int line, std::string_view argument, std::string_view value) {
    TableFileLine pair;
    pair.line = line;
    // The columns are views, so a pair is good only while the strings behind both arguments exist.
    pair.columns = {argument, value};
    return pair;
}

TableRow unreadableCell(const GridRow& row, std::string text) {
    TableRow cell;
    cell.entry.line = row.line;
    cell.entry.argumentText = row.argumentText;
    cell.entry.tableText = std::move(text);
    cell.entry.status = EntryStatus::unreadable;
    return cell;
}

}  // namespace

// Only the first entry line is looked at; later lines of another width are left for readGrid to
// report.
bool looksLikeGrid(const TableFileLines& lines) {
    return !lines.lines.empty() && lines.lines.front().columns.size() > 2;
}

std::string cellArguments(const std::string& first, const std::string& second) { return first + " | " + second; }

GridTable readGrid(const TableFileLines& lines, Mode mode, int integerGroups) {
    GridTable grid;
    if (lines.lines.empty()) return grid;
    const TableFileLine& head = lines.lines.front();
    grid.headLine = head.line;
    // Starts at 1 to pass over the corner cell.
    for (size_t c = 1; c < head.columns.size(); ++c) {
        GridColumn column;
        column.text = std::string(head.columns[c]);
        // The head's value is read as an argument is, beside a missing cell.
        const TableRow read = readTableRow(pairLine(head.line, head.columns[c], "-"), mode, integerGroups);
        column.read = read.entry.argumentRead;
        column.value = read.entry.argument;
        if (!column.read) {
            // Columns are counted from 1 with the corner as the first, so the first head value is
            // column 2.
            grid.problems.push_back({head.line, "column " + std::to_string(c + 1) + " of the head: " + read.why});
            column.text = echoedText(head.columns[c]);  // written back in the grid: as a message echoes it
        }
        // A column whose head value is unreadable is added all the same; dropping it would shift
        // the cells of every row against the head.
        grid.columns.push_back(std::move(column));
    }
    const size_t count = grid.columns.size();
    for (size_t l = 1; l < lines.lines.size(); ++l) {
        const TableFileLine& line = lines.lines[l];
        GridRow row;
        row.line = line.line;
        // Both ways of splitting a line push at least one column, so front() exists and the cell
        // count below can be 0 but cannot wrap.
        row.argumentText = std::string(line.columns.front());
        const TableRow argument = readTableRow(pairLine(line.line, line.columns.front(), "-"), mode, integerGroups);
        row.argumentRead = argument.entry.argumentRead;
        row.argument = argument.entry.argument;
        const size_t cells = line.columns.size() - 1;
        if (!row.argumentRead) grid.problems.push_back({line.line, argument.why});
        // With a cell too few or too many there is no telling which column each belongs to, so
        // none is read: two cells under a head of three give three unreadable ones. The count is
        // reported only if the argument was read, which keeps a line to one problem.
        if (cells != count) {
            if (row.argumentRead)
                grid.problems.push_back({line.line, std::to_string(cells) + (cells == 1 ? " cell" : " cells") +
                                                        " where the head has " + std::to_string(count)});
            for (size_t c = 0; c < count; ++c)
                row.cells.push_back(unreadableCell(row, ""));  // no cell is where its column is
            grid.rows.push_back(std::move(row));
            continue;
        }
        // Gathers what is wrong with all the cells of the line, joined by "; ", so that they make
        // one problem.
        std::string why;
        for (size_t c = 0; c < count; ++c) {
            const std::string_view text = line.columns[c + 1];
            TableRow cell = readTableRow(pairLine(line.line, line.columns.front(), text), mode, integerGroups);
            // Here c counts cells from 0 and the row's argument is column 1, so cell 0 is column
            // 2.
            const std::string where = "column " + std::to_string(c + 2) + " (" + grid.columns[c].text + ")";
            // This case comes first because the bad argument or head value has its own problem
            // already; the cell becomes unreadable without adding to why.
            if (!row.argumentRead || !grid.columns[c].read) {
                cell = unreadableCell(row, std::string(text));
            } else if (text.empty()) {
                // Only a line split at tabs can have an empty cell. It is a problem, whereas a
                // value left out on purpose is written - or ?.
                cell = unreadableCell(row, "");
                why += (why.empty() ? "" : "; ") + where + " is empty";
            } else if (cell.entry.status == EntryStatus::unreadable) {
                why += (why.empty() ? "" : "; ") + where + ": " + cell.why;
            }
            // Has to follow the branches above, since unreadableCell puts in the row's argument
            // alone.
            cell.entry.argumentText = cellArguments(row.argumentText, grid.columns[c].text);
            row.cells.push_back(std::move(cell));
        }
        if (!why.empty()) grid.problems.push_back({line.line, why});
        grid.rows.push_back(std::move(row));
    }
    return grid;
}

// Each row holds its first argument and then its cells, so it must not be empty, nor have more
// cells than head has values: widths has no place for more.
std::string writeGridText(const std::vector<std::string>& head, const std::vector<std::vector<std::string>>& rows) {
    // widths[0] is for the first arguments and widths[c + 1] for head value c, the same places as
    // in a row.
    std::vector<int> widths(head.size() + 1, 0);
    widths[0] = displayWidth(kHeadCorner);
    for (size_t c = 0; c < head.size(); ++c) widths[c + 1] = displayWidth(head[c]);
    for (const std::vector<std::string>& row : rows)
        for (size_t c = 0; c < row.size() && c < widths.size(); ++c) widths[c] = std::max(widths[c], displayWidth(row[c]));
    std::string out;
    const auto line = [&](const std::string& first, const std::vector<std::string>& cells, size_t from) {
        out += first;
        // The first column is padded after its text, the others before theirs. Widths are taken by
        // displayWidth, not in bytes.
        out.append(static_cast<size_t>(widths[0] - displayWidth(first)), ' ');
        for (size_t c = from; c < cells.size(); ++c) {
            const size_t column = c - from + 1;
            // At least two blanks stand before each cell, which is what ends a column on reading
            // back; in a column 5 wide a text of width 3 gets 4.
            out.append(static_cast<size_t>(2 + widths[column] - displayWidth(cells[c])), ' ');
            out += cells[c];
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();  // a row whose last cells are empty
        out += '\n';
    };
    // The head holds no first cell of its own and starts at 0; a row starts at 1, its front being
    // passed as first.
    line(kHeadCorner, head, 0);
    for (const std::vector<std::string>& row : rows) line(row.front(), row, 1);
    return out;
}

// Counts of missing, unreadable and failed entries are named only when above 0, the d counts in
// every case: "compared 10, failed 1; d = 0: 8, |d| = 1: 2, |d| >= 2: 0; largest |d|: 1".
std::string summaryOneLine(const TableSummary& s) {
    std::string text = "compared " + std::to_string(s.compared);
    if (s.missing > 0) text += ", missing " + std::to_string(s.missing);
    if (s.unreadable > 0) text += ", unreadable " + std::to_string(s.unreadable);
    if (s.failed > 0) text += ", failed " + std::to_string(s.failed);
    text += "; d = 0: " + std::to_string(s.exact) + ", |d| = 1: " + std::to_string(s.offByOne) +
            ", |d| >= 2: " + std::to_string(s.more) + "; largest |d|: " + wideText(s.largest);
    return text;
}

std::vector<std::string> gridSummaryLines(const GridTable& grid) {
    std::vector<std::string> lines;
    // One running summary per column, filled while the rows are walked, so every cell is counted
    // once in its row and once in its column.
    std::vector<TableSummary> columns(grid.columns.size());
    for (const GridRow& row : grid.rows) {
        if (!row.argumentRead) continue;  // told as FILE:LINE, and not in the grid
        TableSummary summary;
        for (size_t c = 0; c < row.cells.size(); ++c) {
            addToSummary(summary, row.cells[c].entry);
            addToSummary(columns[c], row.cells[c].entry);
        }
        lines.push_back("row " + row.argumentText + ": " + summaryOneLine(summary));
    }
    for (size_t c = 0; c < columns.size(); ++c)
        lines.push_back("column " + grid.columns[c].text + ": " + summaryOneLine(columns[c]));
    return lines;
}

std::vector<std::string> gridArgumentLines(const GridTable& grid, Mode mode) {
    std::vector<ArgumentCount> firsts, seconds;
    for (size_t r = 0; r < grid.rows.size(); ++r) {
        // The index kept is the one in grid.rows, not in firsts: if row 1 is unreadable, firsts
        // holds rows 0 and 2. The lookups below fetch the texts by it.
        ArgumentCount a{0, static_cast<long long>(r), grid.rows[r].argument.isDecimal};
        if (grid.rows[r].argumentRead && argumentCount(grid.rows[r].argument, a.count)) firsts.push_back(a);
    }
    for (size_t c = 0; c < grid.columns.size(); ++c) {
        ArgumentCount a{0, static_cast<long long>(c), grid.columns[c].value.isDecimal};
        if (grid.columns[c].read && argumentCount(grid.columns[c].value, a.count)) seconds.push_back(a);
    }
    // These two summaries serve only to carry argumentsOutOfStep out of the checks; nothing else
    // in them is used.
    TableSummary down, across;
    checkArgumentCounts(down, firsts, [&grid](long long r) { return grid.rows[static_cast<size_t>(r)].argumentText; }, mode);
    checkArgumentCounts(across, seconds, [&grid](long long c) { return grid.columns[static_cast<size_t>(c)].text; }, mode);
    std::vector<std::string> lines;
    if (!down.argumentsOutOfStep.empty()) lines.push_back(outOfStepLine("first arguments", down.argumentsOutOfStep));
    if (!across.argumentsOutOfStep.empty()) lines.push_back(outOfStepLine("second arguments", across.argumentsOutOfStep));
    return lines;
}

// values must have a row for each of firsts, and each row a value for each of seconds.
std::string gridDifferencesText(const std::vector<std::string>& firsts, const std::vector<std::string>& seconds,
                                const std::vector<std::vector<ColumnValue>>& values, Mode mode) {
    const size_t rows = firsts.size(), columns = seconds.size();
    // Index 0 holds the first differences and 1 the second. Every grid has the shape writeGridText
    // takes, with the first argument in place 0 and the cells from 1.
    std::vector<std::vector<std::string>> along[2], down[2];
    for (int k = 0; k < 2; ++k) {
        along[k].assign(rows, std::vector<std::string>(columns + 1));
        down[k].assign(rows, std::vector<std::string>(columns + 1));
        for (size_t r = 0; r < rows; ++r) along[k][r][0] = down[k][r][0] = firsts[r];
    }
    for (size_t r = 0; r < rows; ++r) {
        const ColumnDifferences d = columnDifferences(values[r], mode);
        for (size_t c = 0; c < columns; ++c) {
            along[0][r][c + 1] = d.first[c];
            along[1][r][c + 1] = d.second[c];
        }
    }
    for (size_t c = 0; c < columns; ++c) {
        // The values lie row by row, so a column is gathered before its differences are taken.
        std::vector<ColumnValue> column;
        for (size_t r = 0; r < rows; ++r) column.push_back(values[r][c]);
        const ColumnDifferences d = columnDifferences(column, mode);
        for (size_t r = 0; r < rows; ++r) {
            down[0][r][c + 1] = d.first[r];
            down[1][r][c + 1] = d.second[r];
        }
    }
    std::string out;
    const auto block = [&](const char* name, const std::vector<std::vector<std::string>>& cells) {
        // The # before each line makes findTableLines skip these blocks, so output that carries
        // them still reads back as the one table.
        out += std::string("#\n# ") + name + ":\n";
        const std::string grid = writeGridText(seconds, cells);
        for (size_t start = 0; start < grid.size();) {
            // writeGridText ends every line with a newline, so find succeeds and start moves on.
            // Without one, npos + 1 would be 0 and the loop would begin again.
            const size_t end = grid.find('\n', start) + 1;
            out += "# " + grid.substr(start, end - start);
            start = end;
        }
    };
    block("first differences along each row", along[0]);
    block("second differences along each row", along[1]);
    block("first differences down each column", down[0]);
    block("second differences down each column", down[1]);
    return out;
}

namespace {

constexpr int kCellWidth = 56;
constexpr int kCellHeight = 22;
constexpr int kLeftMargin = 72;
constexpr int kTopMargin = 56;

const char* cellColour(const ComparedEntry& e) {
    // The status is tested before d, which means something only in a compared entry; missing,
    // failed and unreadable cells are all grey. The colour goes by size, not sign, so d = -1 is
    // yellow like 1.
    if (e.status != EntryStatus::compared) return "#bdbdbd";
    const WideInteger size = wideAbs(e.d);
    return size == 0 ? "#4caf50" : size == 1 ? "#fdd835" : "#e53935";
}

std::string cellTitle(const ComparedEntry& e) {
    std::string title = e.argumentText + ": ";
    switch (e.status) {
        case EntryStatus::compared:
            return title + "computed " + e.computedText + ", table " + e.tableText + ", d = " + wideText(e.d) +
                   (markText(e).empty() ? "" : " " + markText(e));
        case EntryStatus::missing: return title + "missing in the table";
        // For a failed entry computedText is shown as the error, not as a value.
        case EntryStatus::failed: return title + "error: " + e.computedText;
        case EntryStatus::unreadable: break;
    }
    return title + "unreadable";
}

// The quotation marks are included, so callers write x= and the like without their own.
std::string attribute(int n) { return "\"" + std::to_string(n) + "\""; }

}  // namespace

std::string writeSvgGrid(const GridTable& grid, const std::string& caption) {
    // Rows with an unread argument are left out, and y below counts in this list, so they leave no
    // gap. The pointers go into grid.rows, which must not change meanwhile.
    std::vector<const GridRow*> rows;
    for (const GridRow& row : grid.rows)
        if (row.argumentRead) rows.push_back(&row);
    // The wider of the cells and the caption decides, the caption being reckoned at 7 units a
    // character width: three columns need 72 + 168 + 16 = 256, but a caption of width 40 needs 16
    // + 280 = 296, so the picture is 296 wide.
    const int width = std::max(kLeftMargin + kCellWidth * static_cast<int>(grid.columns.size()) + 16,
                               16 + 7 * displayWidth(caption));
    const int height = kTopMargin + kCellHeight * static_cast<int>(rows.size()) + 16;
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=" + attribute(width) + " height=" +
                      attribute(height) + " viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
                      "\" font-family=\"sans-serif\" font-size=\"11\">\n";
    out += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    out += "<text x=\"8\" y=\"16\" font-size=\"12\">" + xmlText(caption) + "</text>\n";
    // Each head text is centred over its column: for the first, x = 72 + 28 = 100 and y = 56 - 8 =
    // 48.
    for (size_t c = 0; c < grid.columns.size(); ++c)
        out += "<text x=" + attribute(kLeftMargin + kCellWidth * static_cast<int>(c) + kCellWidth / 2) + " y=" +
               attribute(kTopMargin - 8) + " text-anchor=\"middle\">" + xmlText(grid.columns[c].text) + "</text>\n";
    for (size_t r = 0; r < rows.size(); ++r) {
        const int y = kTopMargin + kCellHeight * static_cast<int>(r);
        // y is the text's baseline, set 15 below the row's top so that the argument stands about
        // level with the middle of its squares.
        out += "<text x=" + attribute(kLeftMargin - 8) + " y=" + attribute(y + kCellHeight / 2 + 4) +
               " text-anchor=\"end\">" + xmlText(rows[r]->argumentText) + "</text>\n";
        for (size_t c = 0; c < rows[r]->cells.size(); ++c) {
            const ComparedEntry& e = rows[r]->cells[c].entry;
            // Squares are drawn 54 by 20 in steps of 56 by 22, which leaves a gap of 2 between
            // neighbours.
            out += "<rect x=" + attribute(kLeftMargin + kCellWidth * static_cast<int>(c)) + " y=" + attribute(y) +
                   " width=" + attribute(kCellWidth - 2) + " height=" + attribute(kCellHeight - 2) + " fill=\"" +
                   cellColour(e) + "\"><title>" + xmlText(cellTitle(e)) + "</title></rect>\n";
        }
    }
    return out + "</svg>\n";
}

}  // namespace talmorix
