/*
 * Gathers the arguments and values of a run as text in the calculator's notation and lays them out
 * as a DISHAS content or a LaTeX longtable. The DISHAS paths meet in `dishasOf`, which needs texts
 * rather than numbers because it counts places from them; the LaTeX paths each fill rows whose
 * cells must match the declared columns in number and order. The shared `Run` supplies options and
 * settings, collects cell notes and carries the status returned once a table is written. Input
 * that cannot be used ends a writer early, before anything reaches `writeOut`, while settings and
 * summaries go to stderr.
 */
#include "table_command/table_writers.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "table_command/table_collation.h"
#include "table_command/table_comparison.h"
#include "table_command/table_computed.h"
#include "table_command/table_grids.h"
#include "tables/latex_table.h"
#include "tables/table_grid.h"
#include "tables/witness_apparatus.h"

namespace talmorix {

namespace {

// The fractional places of a value in the calculator's notation.
int fractionalPlaces(const std::string& text) {
    // Counting starts at the semicolon, so commas between integer places are left out:
    // "1,12;30,15" has one comma after it and gives 2. A whole number, a trailing semicolon and
    // the "-" of a missing value all give 0.
    const size_t mark = text.find(';');
    if (mark == std::string::npos || mark + 1 == text.size()) return 0;
    return 1 + static_cast<int>(std::count(text.begin() + static_cast<long>(mark), text.end(), ','));
}

int mostPlaces(const std::vector<std::string>& texts) {
    int most = 0;
    for (const std::string& text : texts) most = std::max(most, fractionalPlaces(text));
    return most;
}

// Cells of values in the calculator's notation, at the most places any has.
std::vector<DishasCell> cellsOf(const std::vector<std::string>& texts, DishasNumbers& numbers) {
    // The common place count has to be set first: each cell is built at it, and the type is then
    // judged from the finished cells.
    numbers.fractionalPlaces = mostPlaces(texts);
    std::vector<DishasCell> cells;
    for (const std::string& text : texts) cells.push_back(dishasCell(text, numbers.fractionalPlaces));
    numbers.type = dishasTypeOf(cells, numbers.fractionalPlaces);
    return cells;
}

// A table content of these arguments and values (a row of them per first
// argument), each value at `valuePlaces`, or at the most any has.
std::string dishasOf(const std::vector<std::string>& firsts, const std::vector<std::string>* seconds,
                     const std::vector<std::vector<std::string>>& values, int valuePlaces) {
    DishasTable table;
    // A null `seconds` means a table of one argument; `values` then holds rows of a single cell,
    // and `numbers[1]` keeps its defaults.
    table.argumentCount = seconds ? 2 : 1;
    table.arguments[0] = cellsOf(firsts, table.numbers[0]);
    if (seconds) table.arguments[1] = cellsOf(*seconds, table.numbers[1]);
    // The rows are flattened because places belong to the whole table: one value with three places
    // makes every entry a three-place cell.
    std::vector<std::string> all;
    for (const std::vector<std::string>& row : values) all.insert(all.end(), row.begin(), row.end());
    // Slot 2 describes the entries even when there is only one argument.
    DishasNumbers& entry = table.numbers[2];
    entry.fractionalPlaces = valuePlaces != kAllPlaces ? valuePlaces : mostPlaces(all);
    std::vector<DishasCell> cells;
    for (const std::vector<std::string>& row : values) {
        table.entries.emplace_back();
        for (const std::string& text : row) table.entries.back().push_back(dishasCell(text, entry.fractionalPlaces));
        // A flat copy of all the entries, since the type is decided over the whole table and not
        // row by row.
        cells.insert(cells.end(), table.entries.back().begin(), table.entries.back().end());
    }
    entry.type = dishasTypeOf(cells, entry.fractionalPlaces);
    return writeDishas(table);
}

// A computed value's text, or "-" with its error told.
std::string computedCellText(const TableSettings& s, const ComputedValue& computed, const std::string& at) {
    if (computed.ok) return resultText(s, computed.value);
    std::fprintf(stderr, "# %s: error: %s\n", at.c_str(), computed.message.c_str());
    // The placeholder keeps the cell's position, so one failed computation does not shift the
    // values after it.
    return "-";
}

int writeComputedGridContent(Run& run) {
    const TableSettings& s = settingsOf(run);
    std::vector<TableValue> firstValues, secondValues;
    if (!gridArguments(run, firstValues, secondValues)) return kUsage;
    const int field = secondField(run);
    std::vector<std::string> firsts, seconds;
    std::vector<std::vector<std::string>> values;
    // The second arguments are written out before any row, because a failing cell names itself by
    // both argument texts.
    for (const TableValue& second : secondValues) seconds.push_back(valueText(second, s.mode));
    for (const TableValue& first : firstValues) {
        firsts.push_back(valueText(first, s.mode));
        values.emplace_back();
        for (size_t c = 0; c < secondValues.size(); ++c)
            values.back().push_back(computedCellText(s, computedOf(engineRunCell(first, secondValues[c], field)),
                                                     cellArguments(firsts.back(), seconds[c])));
    }
    std::fprintf(stderr, "# %s\n", describeSettings(s, useOf(run)).c_str());
    writeOut(dishasOf(firsts, &seconds, values, s.places));
    return run.status;
}

// A grid file's own values; a cell it cannot read is missing, and reported.
int writeComparedGridContent(Run& run, const TableFileLines& lines) {
    const TableSettings& s = settingsOf(run);
    const GridTable grid = readGrid(lines, s.mode, s.integerGroups);
    // Problems are reported but do not stop the writing; the cells concerned come out as "-"
    // below.
    for (const GridProblem& p : grid.problems) reportLine(run, run.options.compareFile, p.line, p.why);
    std::vector<std::string> firsts, seconds;
    std::vector<std::vector<std::string>> values;
    // An unread column heading stays as "-" instead of being dropped, since each row still holds a
    // cell for that column.
    for (const GridColumn& column : grid.columns) seconds.push_back(column.read ? valueText(column.value, s.mode) : "-");
    for (const GridRow& row : grid.rows) {
        // Here the whole row goes, its argument and its cells together, so `firsts` and `values`
        // stay parallel.
        if (!row.argumentRead) continue;
        firsts.push_back(valueText(row.argument, s.mode));
        values.emplace_back();
        for (const TableRow& cell : row.cells)
            values.back().push_back(cell.entry.status == EntryStatus::missing || cell.entry.status == EntryStatus::unreadable
                                        ? "-"
                                        : valueTextAtPlaces(cell.table, s.mode, cell.entry.places));
    }
    std::fprintf(stderr, "# %s\n", describeSettings(s, useOf(run)).c_str());
    // Each cell was written at its own places, so the content takes the most that any of them has,
    // whatever places the settings ask for.
    writeOut(dishasOf(firsts, &seconds, values, kAllPlaces));
    return run.status;
}

}  // namespace

// The cases are tried in a fixed order: a second argument range means a computed grid, then a
// compare file is written from its own values, and with neither the table of one argument is
// computed.
int writeDishasTable(Run& run) {
    const TableSettings& s = settingsOf(run);
    if (!run.options.from2.empty()) return writeComputedGridContent(run);
    std::vector<std::string> arguments;
    std::vector<std::vector<std::string>> values;
    if (!run.options.compareFile.empty()) {
        std::string text, why;
        TableFileLines lines;
        if (!readSourceLines(run, run.options.compareFile, text, lines, why)) return refuse(why);
        if (run.contentRead) {
            // A table content is written back as it was read, with its own places and symmetries.
            std::fprintf(stderr, "# %s\n", describeSettings(s, useOf(run)).c_str());
            writeOut(writeDishas(run.content));
            return run.status;
        }
        // An explicit grid option decides at once; otherwise the lines must look like a grid and
        // the options must allow recognising one. This comes before `readCompareFile`, which reads
        // the file as rows of one argument.
        if (run.options.gridGiven || (gridMayBeRecognised(run.options) && looksLikeGrid(lines)))
            return writeComparedGridContent(run, lines);
        bool ok = false;
        std::vector<TableRow> rows = readCompareFile(run, ok);
        if (!ok) return kUsage;
        for (const TableRow& row : rows) {
            // An unreadable line is left out altogether, whereas a missing value keeps its
            // argument and is written as "-".
            if (row.entry.status == EntryStatus::unreadable) continue;
            arguments.push_back(valueText(row.entry.argument, s.mode));
            values.push_back({row.entry.status == EntryStatus::missing ? "-"
                                                                       : valueTextAtPlaces(row.table, s.mode, row.entry.places)});
        }
    } else {
        std::vector<TableValue> firsts;
        if (!computedArguments(run, firsts)) return kUsage;
        for (const TableValue& argument : firsts) {
            arguments.push_back(valueText(argument, s.mode));
            // Each value becomes a row of one cell, the shape `dishasOf` expects. The argument is
            // pushed first because its text labels the error message of a failed computation.
            values.push_back({computedCellText(s, computedOf(engineRun(argument)), arguments.back())});
        }
    }
    std::fprintf(stderr, "# %s\n", describeSettings(s, useOf(run)).c_str());
    writeOut(dishasOf(arguments, nullptr, values, s.places));
    return run.status;
}

int writeLatex(Run& run) {
    const TableSettings& s = settingsOf(run);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> notes;
    std::vector<LatexColumn> columns;
    if (!run.options.compareFile.empty()) {
        bool ok = false;
        std::vector<TableRow> read = readCompareFile(run, ok);
        if (!ok) return kUsage;
        // The keys are checked against the rows before `compareRows` starts computing with them.
        if (!keysCompleteForRows(run, read)) return kUsage;
        // The returned entries serve only the summary. The loop below prints from `read`, so the
        // comparison has to come before it.
        const std::vector<ComparedEntry> entries = compareRows(run, read);
        columns = {{"argument", true}, {"computed", true}, {"table", true}, {"d", false}, {"mark", false}};
        for (const TableRow& row : read) {
            const ComparedEntry& e = row.entry;
            if (e.status == EntryStatus::unreadable) continue;
            // The computed value and d appear only for a compared row. A failed one keeps its
            // table value with both of those blank, and a missing one shows the file's own text,
            // such as "?".
            const bool compared = e.status == EntryStatus::compared;
            const bool tableRead = e.status != EntryStatus::missing;
            rows.push_back({valueText(e.argument, s.mode), compared ? e.computedText : "",
                            tableRead ? valueTextAtPlaces(row.table, s.mode, e.places) : e.tableText,
                            compared ? wideText(e.d) : "", markWithCell(run, e, 0)});
        }
        notes = summaryLines(summarizeTable(entries));
        // Only the summary is printed here. The cell notes are joined on afterwards, once every
        // row has had its mark made, and so go into the LaTeX notes but not into this output.
        std::fputs(prefixedLines(notes).c_str(), stderr);
        notes.insert(notes.end(), run.cellNotes.begin(), run.cellNotes.end());
    } else {
        std::vector<TableValue> firsts;
        if (!computedArguments(run, firsts)) return kUsage;
        columns = {{"argument", true}, {"value", true}};
        for (const TableValue& argument : firsts) {
            const ComputedValue computed = computedOf(engineRun(argument));
            rows.push_back({valueText(argument, s.mode), computed.ok ? resultText(s, computed.value) : ""});
            // The value cell of a failed entry is left empty, and the message goes to the notes
            // under the argument's text, so the reader can match the two.
            if (!computed.ok) notes.push_back(rows.back().front() + ": error: " + computed.message);
        }
    }
    std::fprintf(stderr, "# %s\n", describeSettings(s, useOf(run)).c_str());
    // A longtable, so that a table of a few hundred entries runs on over its pages.
    writeOut(writeLatexLongTable(LatexLongTable{columns, {}, rows}, describeSettings(s, useOf(run)), "", notes));
    return run.status;
}

int writeLatexCollation(Run& run) {
    const TableSettings& s = settingsOf(run);
    std::vector<Witness> witnesses;
    if (!readWitnesses(run, witnesses)) return kUsage;
    Alignment alignment = alignedWitnesses(run, witnesses);
    // The first aligned argument stands for all of them in this check, and an empty alignment
    // skips it, having no argument to test with.
    if (!alignment.arguments.empty() && !keysComplete(alignment.arguments.front().argument)) return refuseIncompleteKeys(run);
    // Comparison needs the alignment, and the computed column, summary and apparatus below are all
    // drawn from its arguments afterwards.
    compareWitnesses(run, witnesses, alignment.arguments);
    LatexLongTable table;
    table.lead = {{"argument", true}, {"computed", true}};
    // Each witness is a group of one column, in the same order as the readings are pushed into a
    // row.
    for (const Witness& w : witnesses) table.groups.push_back({{w.name, true}});
    for (const CollatedArgument& a : alignment.arguments) {
        // Leaving out arguments without a variant shortens the printed rows only; the summary and
        // the apparatus still take the full alignment.
        if (run.options.variants && !a.variant) continue;
        std::vector<std::string> row = {valueText(a.argument, s.mode), computedText(a, witnesses)};
        // A witness that lacks this argument gets an empty cell, which keeps later witnesses under
        // their own headings.
        for (size_t w = 0; w < witnesses.size(); ++w)
            row.push_back(a.rowOf[w] == kNoRow ? "" : readingText(witnesses[w].rows[static_cast<size_t>(a.rowOf[w])], s.mode));
        table.rows.push_back(std::move(row));
    }
    const std::vector<std::string> summary = collationSummary(witnesses, alignment.arguments);
    std::fprintf(stderr, "# %s\n", describeSettings(s, useOf(run)).c_str());
    std::fputs(prefixedLines(summary).c_str(), stderr);
    const std::string apparatus = latexApparatus(apparatusOf(alignment.arguments, witnesses, s.mode));
    writeOut(writeLatexLongTable(table, describeSettings(s, useOf(run)), apparatus + latexTypewriterLines(summary), {}));
    return run.status;
}

int writeLatexGrid(const Run& run, const std::vector<std::string>& firsts, const std::vector<std::string>& seconds,
                   const std::vector<std::vector<std::vector<std::string>>>& cells,
                   const std::vector<std::vector<std::string>>& textRows, bool compared,
                   const std::vector<std::string>& summary) {
    const TableSettings& s = settingsOf(run);
    LatexLongTable table;
    table.lead = {{"x\\y", true}};
    for (const std::string& second : seconds) {
        // A compared grid has two columns for each second argument, the value and d, so the loop
        // over the cells must push two texts whenever `compared` is set.
        table.groups.push_back({{second, true}});
        if (compared) table.groups.back().push_back({"d", false});
    }
    for (size_t r = 0; r < firsts.size(); ++r) {
        std::vector<std::string> row = {firsts[r]};
        for (size_t c = 0; c < seconds.size(); ++c) {
            const std::vector<std::string>& cell = cells[r][c];
            if (!compared) {
                row.push_back(cell.front());
                continue;
            }
            // computed, table, d, mark: a cell without d shows what the grid text does.
            const bool hasD = !cell[2].empty();
            // `textRows` starts with the first argument, hence c + 1. As an example, a cell of
            // "1;30", "1;31", "1", "*" gives the columns "1;30" and "1 *"; with an empty d it
            // gives the grid text and a blank.
            row.push_back(hasD ? cell[0] : textRows[r][c + 1]);
            row.push_back(hasD ? cell[2] + (cell[3].empty() ? "" : " " + cell[3]) : "");
        }
        table.rows.push_back(std::move(row));
    }
    std::fprintf(stderr, "# %s\n", describeSettings(s, useOf(run)).c_str());
    std::fputs(prefixedLines(summary).c_str(), stderr);
    std::vector<std::string> notes = summary;
    notes.insert(notes.end(), run.cellNotes.begin(), run.cellNotes.end());
    writeOut(writeLatexLongTable(table, describeSettings(s, useOf(run)), "", notes));
    return run.status;
}

}  // namespace talmorix
