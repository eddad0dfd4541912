/*
 * Runs every readable cell of a table of two arguments through the engine, or fills a grid from
 * two ranges of arguments. A compared grid is worked on in place: cells are compared, then marked
 * against the scatter of the whole grid, and then turned into the parallel arrays of ComparedGrid
 * that the writers take. A fit first flattens the cells into one list for the ranking, after which
 * the same comparison runs with the best values in the engine. Cells are run on the engine's
 * current state, so it has to be started with the right keys and memories beforehand. Rows whose
 * argument could not be read are skipped in every pass, which keeps the arrays in step.
 */
#include "table_command/table_grids.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "table_command/table_comparison.h"
#include "table_command/table_computed.h"
#include "table_command/table_fitting.h"
#include "table_command/table_writers.h"
#include "tables/emendation.h"
#include "tables/picture_entries.h"
#include "tables/table_grid.h"

namespace talmorix {

// A negative setting means no field was chosen, and the second argument then goes into kSecondInY.
// Field 0 counts as a choice, hence >= 0 and not > 0.
int secondField(const Run& run) { return run.options.settings.secondField >= 0 ? run.options.settings.secondField : kSecondInY; }

bool gridSeconds(const Run& run, size_t firstCount, std::vector<TableValue>& values, std::string& why) {
    const TableSettings& s = settingsOf(run);
    if (!rangeArguments({"--from2", "--to2", "--step2"}, {run.options.from2, run.options.to2, run.options.step2}, s,
                        values, why))
        return false;
    // The limit holds for the whole grid, not for the second range alone: a short range is refused
    // too when there are many first arguments. Exactly kMostEntries cells still pass. After a
    // refusal `values` stays filled, so callers must go by the result.
    if (static_cast<long long>(firstCount * values.size()) <= kMostEntries) return true;
    why = "the grid holds more than " + std::to_string(kMostEntries) + " cells";
    return false;
}

namespace {

// One character a cell and one string a row, with the row's argument as its lead. It reads status
// and d as compareCells left them, so it must be called after the comparison.
std::string gridMapOf(const GridTable& grid) {
    std::vector<std::string> rows, leads;
    for (const GridRow& row : grid.rows) {
        if (!row.argumentRead) continue;
        std::string characters;
        for (const TableRow& cell : row.cells) characters += mapCharacter(outcomeOf(cell.entry.status), cell.entry.d);
        rows.push_back(std::move(characters));
        leads.push_back(row.argumentText);
    }
    return writeGridMap(rows, leads, mapColouring());
}

// A cell of the text layout. A compared cell whose computed text is X, with d = 2 and no mark,
// reads "X 2"; a missing cell shows the table's own text, and a failed one the engine's message
// after "error: ".
std::string gridCellText(const Run& run, const ComparedEntry& e, size_t column) {
    const std::string mark = markWithCell(run, e, column);
    switch (e.status) {
        case EntryStatus::compared: return e.computedText + " " + wideText(e.d) + (mark.empty() ? "" : " " + mark);
        case EntryStatus::missing: return mark.empty() ? e.tableText : e.tableText + " " + mark;
        case EntryStatus::failed: return "error: " + e.computedText;
        // Unreadable cells leave the switch for the "?" below. With no default case, a compiler
        // can point out a status added later.
        case EntryStatus::unreadable: break;
    }
    return "?";
}

// `cells` is indexed by row, column and output column, and nothing here checks the sizes: each row
// needs a cell for each of `seconds`, and each cell a text for each of `columns`.
std::string gridJson(const Run& run, const std::vector<std::string>& firsts, const std::vector<std::string>& seconds,
                     const std::vector<std::vector<std::vector<std::string>>>& cells,
                     const std::vector<OutputColumn>& columns) {
    std::string out = "{\"settings\": " + settingsJson(settingsOf(run)) + ", \"rows\": [";
    for (size_t r = 0; r < firsts.size(); ++r) {
        // The std::string in the middle is needed: without it the + would join two character
        // pointers, which does not compile.
        out += (r ? ",\n  " : "\n  ") + std::string("{\"argument\": ") + jsonString(firsts[r]) + ", \"cells\": [";
        for (size_t c = 0; c < seconds.size(); ++c) {
            out += (c ? ", " : "") + std::string("{\"argument 2\": ") + jsonString(seconds[c]);
            for (size_t k = 0; k < columns.size(); ++k) {
                const std::string& text = cells[r][c][k];
                // Numeric and json columns go out unquoted, so an empty text must become null
                // there to keep the json valid; the d of a cell that was not compared is such a
                // text. Other columns are quoted, and an empty one becomes an empty string.
                out += ", " + jsonString(columns[k].name) + ": " +
                       (columns[k].numeric || columns[k].json ? (text.empty() ? "null" : text) : jsonString(text));
            }
            out += "}";
        }
        out += "]}";
    }
    // Without rows the array closes on the same line, as "rows": []}.
    return out + (firsts.empty() ? "]}\n" : "\n]}\n");
}

// The cells as text, long tsv or csv, or json; `cells` holds each cell's
// texts of `columns` (after the two arguments).
void writeGrid(const Run& run, const std::vector<std::string>& firsts, const std::vector<std::string>& seconds,
               const std::vector<std::vector<std::vector<std::string>>>& cells, const std::vector<OutputColumn>& columns,
               const std::vector<std::vector<std::string>>& textRows) {
    const TableSettings& s = settingsOf(run);
    reportSettingsAside(run);
    switch (run.options.format) {
        // Text is laid out from `textRows` alone; `cells` and `columns` serve the other formats.
        case TableFormat::text: writeOut("# " + describeSettings(s, useOf(run)) + "\n" + writeGridText(seconds, textRows)); return;
        case TableFormat::json: writeOut(gridJson(run, firsts, seconds, cells, columns)); return;
        case TableFormat::tsv:
        case TableFormat::csv: break;
    }
    OutputTable table;
    table.columns = {{"argument 1", false}, {"argument 2", false}};
    table.columns.insert(table.columns.end(), columns.begin(), columns.end());
    // The long form has one line a cell and repeats both arguments on it: 3 first and 4 second
    // arguments make 12 lines.
    for (size_t r = 0; r < firsts.size(); ++r)
        for (size_t c = 0; c < seconds.size(); ++c) {
            std::vector<std::string> row = {firsts[r], seconds[c]};
            row.insert(row.end(), cells[r][c].begin(), cells[r][c].end());
            table.rows.push_back(std::move(row));
        }
    writeOut(writeTable(table, run.options.format, describeSettings(s, useOf(run)), settingsJson(s)));
}

// Each cell's mark names the place its reading changes, against the scatter
// of the whole grid; the cells above and below in its column are the lines
// beside it.
void emendCells(GridTable& grid, Mode mode, bool degrees) {
    DifferenceScatter scatter;
    // Pointers to the rows in use, so that neighbours are found among them alone: if the second of
    // three rows has no argument, the third one's line above is the first. They stay valid because
    // grid.rows is not resized here.
    std::vector<GridRow*> read;
    for (GridRow& row : grid.rows) {
        if (!row.argumentRead) continue;
        read.push_back(&row);
        for (const TableRow& cell : row.cells)
            if (cell.entry.status == EntryStatus::compared) addDifference(scatter, cell.entry.d);
    }
    // Taken after the last difference is added, so that all cells are judged against the same
    // value.
    const WideInteger median = twiceMedian(scatter);
    // Null where there is no such cell: below the last row, or in a row with fewer cells.
    const auto at = [&](size_t r, size_t c) -> const ComparedEntry* {
        return r < read.size() && c < read[r]->cells.size() ? &read[r]->cells[c].entry : nullptr;
    };
    // Cells are emended in place from the top down, so the neighbour above has already been
    // through emendEntry and the one below has not.
    for (size_t r = 0; r < read.size(); ++r)
        for (size_t c = 0; c < read[r]->cells.size(); ++c)
            emendEntry(read[r]->cells[c].entry, r > 0 ? at(r - 1, c) : nullptr, at(r + 1, c), mode, degrees, median);
}

// A grid's cells compared, in the shapes its outputs take.
struct ComparedGrid {
    // Every cell of the rows used, row after row, unreadable ones included; the summary counts
    // over this list.
    std::vector<ComparedEntry> entries;
    // `firsts` has one text for each row whose argument was read, `seconds` one for each column of
    // the grid. The arrays below follow the same order.
    std::vector<std::string> firsts, seconds;
    // By row, column and output column: computed, table, d, mark and, when shown, the content as
    // json.
    std::vector<std::vector<std::vector<std::string>>> cells;
    // Each row starts with its argument, so the text of column c is at c + 1.
    std::vector<std::vector<std::string>> textRows;
    // The table's own values and not the computed ones, flagged usable just for compared cells;
    // the differences are taken from these.
    std::vector<std::vector<ColumnValue>> tableValues;
    bool incomplete = false;  // the keys end inside a command: nothing compared
};

// Works in two passes, because a cell's mark depends on the differences of the whole grid: the
// first runs and compares the cells in `grid`, the second builds the texts from the marked cells.
ComparedGrid compareCells(const Run& run, GridTable& grid) {
    const TableSettings& s = settingsOf(run);
    const int field = secondField(run);
    bool checked = false;
    ComparedGrid out;
    for (const GridColumn& column : grid.columns) out.seconds.push_back(column.text);
    for (GridRow& row : grid.rows) {
        if (!row.argumentRead) continue;
        for (size_t c = 0; c < row.cells.size(); ++c) {
            TableRow& cell = row.cells[c];
            // Not run, so the status stays unreadable and the cell is shown as "?". A missing cell
            // is run like the others.
            if (cell.entry.status == EntryStatus::unreadable) continue;
            const EngineEntry computed = engineRunCell(row.argument, grid.columns[c].value, field);
            // Only the first cell run is tested, since whether the keys end inside a command hangs
            // on the keys, which are the same for all cells. The early return leaves the arrays
            // other than `seconds` empty, so a caller that has not ruled this out beforehand must
            // look at `incomplete`.
            if (!checked && computed.incomplete) {
                out.incomplete = true;
                return out;
            }
            checked = true;
            compareRow(cell, computedOf(computed), s.mode, s.cut);
        }
    }
    // Must stand between the passes: it needs the d of all cells, and the texts built below carry
    // the marks.
    emendCells(grid, s.mode, s.unit == AngleUnit::degrees);
    for (GridRow& row : grid.rows) {
        if (!row.argumentRead) continue;
        out.firsts.push_back(row.argumentText);
        out.cells.emplace_back();
        out.tableValues.emplace_back();
        out.textRows.push_back({row.argumentText});
        for (size_t c = 0; c < row.cells.size(); ++c) {
            const TableRow& cell = row.cells[c];
            const ComparedEntry& e = cell.entry;
            const bool compared = e.status == EntryStatus::compared;
            // The order must match the columns named in writeComparedGrid. d stays empty unless
            // the cell was compared, which json turns into null.
            out.cells.back().push_back({e.computedText, e.tableText, compared ? wideText(e.d) : "", markWithCell(run, e, c)});
            if (contentColumnShown(run)) out.cells.back().back().push_back(contentJson(run, e, c));
            out.tableValues.back().push_back(ColumnValue{compared, cell.table});
            out.textRows.back().push_back(gridCellText(run, e, c));
            out.entries.push_back(e);
        }
    }
    return out;
}

// The summary of the cells and of the arguments, then of each row and each
// column.
std::vector<std::string> gridSummary(const Run& run, const GridTable& grid, const ComparedGrid& compared) {
    std::vector<std::string> summary = summaryLines(summarizeTable(compared.entries));
    for (const std::vector<std::string>& more : {gridArgumentLines(grid, settingsOf(run).mode), gridSummaryLines(grid)})
        summary.insert(summary.end(), more.begin(), more.end());
    return summary;
}

int writeGridPlot(Run& run, const GridTable& grid) {
    // Without a plot file the run's status is the result, so callers can end with this call either
    // way.
    if (run.options.plotFile.empty()) return run.status;
    return writePlotFile(run, writeSvgGrid(grid, describeSettings(settingsOf(run), useOf(run))));
}

// The compared grid, its differences, summary and map (or the map alone),
// then the plot.
int writeComparedGrid(Run& run, const GridTable& grid, const ComparedGrid& compared) {
    // LaTeX output takes the summary along with the cells and ends the work here.
    if (run.options.latexOut)
        return writeLatexGrid(run, compared.firsts, compared.seconds, compared.cells, compared.textRows, true,
                              gridSummary(run, grid, compared));
    const std::string map = gridMapOf(grid);
    if (run.options.mapOnly) {
        writeOut(map);
        return run.status;
    }
    std::vector<OutputColumn> columns = {{"computed", false}, {"table", false}, {"d", true}, {"mark", false}};
    // The same condition as in compareCells, which adds the content text to each cell. If the two
    // parted, names and texts would no longer line up.
    if (contentColumnShown(run)) columns.push_back(kContentColumn);
    writeGrid(run, compared.firsts, compared.seconds, compared.cells, columns, compared.textRows);
    if (run.options.differences)
        writeOut(gridDifferencesText(compared.firsts, compared.seconds, compared.tableValues, settingsOf(run).mode));
    writeSummary(run, gridSummary(run, grid, compared));
    if (run.options.format == TableFormat::text) writeOut(errorMapText(map, false));
    return writeGridPlot(run, grid);
}

// The grid of `lines`, each line it cannot read told.
GridTable readToldGrid(Run& run, const std::string& path, const TableFileLines& lines) {
    const TableSettings& s = settingsOf(run);
    GridTable grid = readGrid(lines, s.mode, s.integerGroups);
    // A problem does not stop the reading: each one is told with its line, and the grid is
    // returned with what could be read.
    for (const GridProblem& p : grid.problems) reportLine(run, path, p.line, p.why);
    return grid;
}

// --fit over a grid: each cell an entry of the fit, its second argument
// beside it; the best candidate's grid follows the ranking.
int fitGrid(Run& run, const std::string& path, const TableFileLines& lines) {
    FitRequest request;
    long long candidates = 0;
    // The options are read before the grid, so a bad --fit is refused before any line of the file
    // is reported.
    if (const std::string why = readFitParameters(run, request, candidates); !why.empty()) return refuse(why);
    GridTable grid = readToldGrid(run, path, lines);
    std::vector<TableRow> rows;
    std::vector<TableValue> seconds;
    for (const GridRow& row : grid.rows) {
        if (!row.argumentRead) continue;
        for (size_t c = 0; c < row.cells.size(); ++c) {
            // `rows` and `seconds` grow together, so index i means the same cell in both: in a
            // grid of 2 rows and 3 columns, index 4 is the second row's second column. The rows
            // are copies, which leaves `grid` itself uncompared until the best values are known.
            rows.push_back(row.cells[c]);
            seconds.push_back(grid.columns[c].value);
        }
    }
    // The request keeps a pointer to this local vector, so `seconds` must outlive its use and stay
    // unchanged while the candidates are scored.
    request.seconds = &seconds;
    request.secondField = secondField(run);
    // The first readable cell is run once to find out whether the keys end inside a command,
    // before the whole search is spent on them; the break stops after it.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].entry.status != EntryStatus::unreadable) {
            if (engineRunCell(rows[i].entry.argument, seconds[i], request.secondField).incomplete)
                return refuseIncompleteKeys(run);
            break;
        }
    const FitBest best = rankFit(run, request, rows, candidates);
    if (!best.found) return run.status;
    // The ranking has left the engine started with the best values, so this comparison is the best
    // candidate's. Keys that end inside a command were refused above, so `incomplete` needs no
    // test.
    const ComparedGrid compared = compareCells(run, grid);
    if (run.options.format == TableFormat::text) {
        writeOut("\n");
        return writeComparedGrid(run, grid, compared);
    }
    // Outside text, standard output already holds the ranking, and a second table there would
    // spoil it for a program reading it; the best grid is told by its name and summary on standard
    // error.
    std::fprintf(stderr, "# best %s\n", best.chosen.c_str());
    std::fputs(prefixedLines(gridSummary(run, grid, compared)).c_str(), stderr);
    writeFitsFor(run, rows, best.fitsFor);
    return writeGridPlot(run, grid);
}

}  // namespace

int compareGrid(Run& run, const std::string& path, const TableFileLines& lines) {
    // Options that do not suit a grid are refused before any cell is read or run.
    if (const std::string mistake = gridMistake(run.options); !mistake.empty()) return refuse(path + " is a grid: " + mistake);
    if (!run.options.fits.empty()) return fitGrid(run, path, lines);
    GridTable grid = readToldGrid(run, path, lines);
    const ComparedGrid compared = compareCells(run, grid);
    // Has to come before the writing, as the arrays are then without rows.
    if (compared.incomplete) return refuseIncompleteKeys(run);
    return writeComparedGrid(run, grid, compared);
}

bool gridArguments(Run& run, std::vector<TableValue>& firsts, std::vector<TableValue>& seconds) {
    std::string why;
    // The order matters: gridSeconds needs the number of first arguments for its limit on cells.
    // It runs only if gridFirsts succeeded, so `why` comes from the one that failed.
    if (!gridFirsts(run, firsts, why) || !gridSeconds(run, firsts.size(), seconds, why)) {
        refuse(why);
        return false;
    }
    // A trial run of the first cell, so that unfinished keys are refused once and not met again in
    // each cell. Without first arguments there is no cell to try.
    if (firsts.empty() || !engineRunCell(firsts.front(), seconds.front(), secondField(run)).incomplete) return true;
    refuseIncompleteKeys(run);
    return false;
}

int compareGridFile(Run& run) {
    const std::string& path = run.options.compareFile;
    std::string text, why;
    TableFileLines lines;
    if (!readSourceLines(run, path, text, lines, why)) return refuse(why);
    return compareGrid(run, path, lines);
}

int computeGrid(Run& run) {
    const TableSettings& s = settingsOf(run);
    std::vector<TableValue> firstValues, secondValues;
    // gridArguments has already told the reason, so only the status is returned.
    if (!gridArguments(run, firstValues, secondValues)) return kUsage;
    const int field = secondField(run);
    std::vector<std::string> firsts, seconds;
    std::vector<std::vector<std::vector<std::string>>> cells;
    std::vector<std::vector<std::string>> textRows;
    std::vector<std::vector<ColumnValue>> values;
    for (const TableValue& second : secondValues) seconds.push_back(valueText(second, s.mode));
    for (const TableValue& first : firstValues) {
        firsts.push_back(valueText(first, s.mode));
        cells.emplace_back();
        values.emplace_back();
        textRows.push_back({firsts.back()});
        for (const TableValue& second : secondValues) {
            const ComputedValue computed = computedOf(engineRunCell(first, second, field));
            // A cell that fails does not stop the grid: its message takes the place of the value,
            // and the flag stored below keeps it apart from usable values when differences are
            // taken.
            const std::string text = computed.ok ? resultText(s, computed.value) : "error: " + computed.message;
            values.back().push_back(ColumnValue{computed.ok, computed.value});
            cells.back().push_back({text});
            textRows.back().push_back(text);
        }
    }
    // The summary is empty because nothing was compared.
    if (run.options.latexOut) return writeLatexGrid(run, firsts, seconds, cells, textRows, false, {});
    writeGrid(run, firsts, seconds, cells, {{"value", false}}, textRows);
    if (run.options.differences) writeOut(gridDifferencesText(firsts, seconds, values, s.mode));
    return run.status;
}

}  // namespace talmorix
