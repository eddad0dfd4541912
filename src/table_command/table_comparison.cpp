#include "table_command/table_comparison.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "system/standard_output.h"
#include "system/text_files.h"
#include "table_command/table_rivals.h"
#include "tables/emendation.h"
#include "tables/picture_entries.h"
#include "tables/svg_plot.h"
#include "tables/table_symmetry.h"
#include "terminal/output_colours.h"

namespace talmorix {

namespace {

// The columns of the first witness, the one of a comparison.
ColumnChoice firstColumns(const Run& run) { return columnsOf(run.options, run.options.witnesses.front()); }

bool firstArgument(const std::vector<TableRow>& rows, TableValue& argument) {
    for (const TableRow& row : rows)
        if (row.entry.argumentRead) {
            argument = row.entry.argument;
            return true;
        }
    return false;
}

}  // namespace

std::vector<TableRow> readCompareFile(Run& run, bool& ok) {
    const TableSettings& s = settingsOf(run);
    const std::string& path = run.options.compareFile;
    const ColumnChoice columns = firstColumns(run);
    std::string text, why;
    TableFileLines lines;
    std::vector<TableRow> rows;
    ok = readSourceLines(run, path, text, lines, why);
    if (!ok) {
        refuse(why);
        return rows;
    }
    for (const TableFileLine& line : lines.lines) {
        rows.push_back(readTableRow(line, columns, s.mode, s.integerGroups, s.letters));
        if (rows.back().entry.status == EntryStatus::unreadable) reportLine(run, path, line.line, rows.back().why);
    }
    return rows;
}

bool keysCompleteForRows(const Run& run, const std::vector<TableRow>& rows) {
    TableValue argument;
    if (!firstArgument(rows, argument) || keysComplete(argument)) return true;
    refuseIncompleteKeys(run);
    return false;
}

std::vector<ComparedEntry> compareRows(const Run& run, std::vector<TableRow>& rows) {
    const TableSettings& s = settingsOf(run);
    std::vector<TableValue> arguments;
    for (const TableRow& row : rows)
        if (row.entry.argumentRead) arguments.push_back(row.entry.argument);
    const ComputedEntries computed = computeEntries(arguments, jobsOf(run), standardErrorIsTerminal());
    size_t next = 0;
    for (TableRow& row : rows)
        if (row.entry.argumentRead) compareRow(row, computedOf(computed.entries[next++]), s.mode, s.cut);
    emendRows(rows, s.mode, s.unit == AngleUnit::degrees);
    std::vector<ComparedEntry> entries;
    for (const TableRow& row : rows) entries.push_back(row.entry);
    return entries;
}

namespace {

constexpr const char* kEmendationColumn = "emendation";

// The columns every compared table begins with.
std::vector<OutputColumn> comparedLeadColumns(const Run& run) {
    std::vector<OutputColumn> columns = {
        {"argument", false, true}, {"computed", false, true}, {"table", false, true}, {"d", true}, {"mark", false}};
    if (contentColumnShown(run)) columns.push_back(kContentColumn);
    return columns;
}

std::vector<OutputColumn> comparedColumns(const Run& run) {
    std::vector<OutputColumn> columns = comparedLeadColumns(run);
    if (run.options.trueValues) columns.insert(columns.end(), kTrueColumns.begin(), kTrueColumns.end());
    if (run.options.differences) columns.insert(columns.end(), kDifferenceColumns.begin(), kDifferenceColumns.end());
    columns.push_back({kEmendationColumn, false});
    return columns;
}

std::vector<std::string> comparedCells(const Run& run, const TableRow& row, const TrueCells* truth) {
    const ComparedEntry& e = row.entry;
    const bool compared = e.status == EntryStatus::compared;
    std::vector<std::string> cells = {e.argumentText, e.computedText, e.tableText, compared ? wideText(e.d) : "",
                                      markWithCell(run, e, 0)};
    if (contentColumnShown(run)) cells.push_back(contentJson(run, e, 0));
    if (truth) {
        cells.push_back(truth->trueText);
        cells.push_back(truth->errorText);
    }
    return cells;
}

// The table column, whose differences --differences shows.
ColumnValue tableColumnValue(const TableRow& row) {
    return ColumnValue{row.entry.status == EntryStatus::compared, row.table};
}

// `fitsFor`: each row's own values of a fitted field, a column of its own.
OutputTable comparedTable(const Run& run, const std::vector<TableRow>& rows, const std::vector<TrueCells>& truth,
                          const std::vector<std::string>* fitsFor) {
    OutputTable table;
    table.columns = comparedLeadColumns(run);
    table.numerals = numeralsOf(settingsOf(run));
    if (!truth.empty()) table.columns.insert(table.columns.end(), kTrueColumns.begin(), kTrueColumns.end());
    if (fitsFor) table.columns.push_back({"fits for", false});
    std::vector<ColumnValue> column;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const TableRow& row = rows[r];
        if (row.entry.status == EntryStatus::unreadable) continue;  // reported as FILE:LINE already
        table.rows.push_back(comparedCells(run, row, truth.empty() ? nullptr : &truth[r]));
        if (fitsFor) table.rows.back().push_back((*fitsFor)[r]);
        column.push_back(tableColumnValue(row));
    }
    if (run.options.differences) addDifferences(table, column, settingsOf(run).mode);
    // Last, so that the other columns keep their places for scripts.
    table.columns.push_back({kEmendationColumn, false});
    std::size_t shown = 0;
    for (const TableRow& row : rows)
        if (row.entry.status != EntryStatus::unreadable) table.rows[shown++].push_back(row.entry.reading);
    return table;
}

}  // namespace

std::string errorMapText(const std::string& map, bool alone) {
    if (alone || map.empty()) return map;
    std::string out = "#\n";
    for (size_t start = 0; start < map.size();) {
        const size_t end = map.find('\n', start) + 1;
        out += "# " + map.substr(start, end - start);
        start = end;
    }
    return out;
}

MapColouring mapColouring() {
    return standardOutputShowsColours() ? MapColouring::colours : MapColouring::plain;
}

std::string errorMapText(const std::vector<TableRow>& rows, bool alone) {
    return errorMapText(writeErrorMap(pictureEntries(rows), mapColouring()), alone);
}

std::vector<TrueCells> trueCellsOf(const Run& run, const std::vector<TableRow>& rows) {
    std::vector<TrueCells> cells;
    if (!run.options.trueValues) return cells;
    for (const TableRow& row : rows)
        cells.push_back(row.entry.status == EntryStatus::unreadable ? TrueCells{} : comparedTrueCells(settingsOf(run), row));
    return cells;
}

TrueErrors trueErrorsOf(const std::vector<TableRow>& rows, const std::vector<TrueCells>& truth) {
    TrueErrors errors;
    for (std::size_t r = 0; r < truth.size(); ++r)
        if (rows[r].entry.status != EntryStatus::unreadable)
            addTrueOutcome(errors, trueOutcome(truth[r]), static_cast<long long>(r));
    return errors;
}

namespace {

// --symmetry: the relations the table values satisfy, as lines.
std::vector<std::string> symmetryLines(const Run& run, const std::vector<TableRow>& rows) {
    const TableSettings& s = settingsOf(run);
    int decimals = 0;
    for (const TableRow& row : rows)
        if (row.entry.status == EntryStatus::compared && row.table.isDecimal) decimals = std::max(decimals, row.entry.places);
    std::vector<SymmetryEntry> entries;
    std::vector<const TableRow*> of;
    bool decimal = false;
    for (const TableRow& row : rows) {
        if (row.entry.status != EntryStatus::compared) continue;
        SymmetryEntry e;
        if (!argumentCount(row.entry.argument, e.argument)) continue;
        if (row.table.isDecimal ? !decimalCount(row.table.decimal, decimals, e.value) : false) continue;
        if (!row.table.isDecimal) e.value = unitsOf(row.table.sexagesimal);
        decimal = row.table.isDecimal;
        entries.push_back(e);
        of.push_back(&row);
    }
    const WideInteger degree = decimal ? powerOfTen(kArgumentDecimals) : powerOfSixty(kLastPlace);
    const WideInteger turn = s.unit == AngleUnit::degrees ? 360 * degree : 0;
    const auto argument = [&](WideInteger count) { return valueText(argumentOfCount(count, decimal), s.mode); };
    const auto value = [&](WideInteger count) { return valueText(valueOfCount(count, decimal, decimals), s.mode); };
    std::vector<std::string> lines;
    for (const SymmetryRelation& r : tableSymmetries(entries, turn)) {
        std::string line = "symmetry: f(" + (r.kind == SymmetryKind::mirror ? argument(r.shift) + " - x" : "x + " + argument(r.shift)) +
                           ") = " + (r.negated ? "-f(x)" : "f(x)");
        if (r.k != 0) line += (r.k < 0 ? " - " : " + ") + value(wideAbs(r.k));
        line += " for " + std::to_string(r.holding) + " of " + std::to_string(r.pairs) + " pairs";
        std::string broken;
        for (const auto& [x, y] : r.breaking)
            broken += (broken.empty() ? "" : ", ") + of[x]->entry.argumentText + " with " + of[y]->entry.argumentText;
        lines.push_back(line + (broken.empty() ? "" : "; not " + broken));
    }
    if (lines.empty()) lines.push_back("symmetry: none for most entries");
    return lines;
}

void writeSymmetry(const Run& run, const std::vector<TableRow>& rows) {
    if (!run.options.symmetry) return;
    writeNotes(run, prefixedLines(symmetryLines(run, rows)));
}

}  // namespace

void writeComparison(const Run& run, const std::vector<TableRow>& rows, const std::vector<ComparedEntry>& entries,
                     const std::vector<TrueCells>& truth, const std::vector<std::string>* fitsFor) {
    const TableSettings& s = settingsOf(run);
    if (run.options.mapOnly) {
        writeOut(errorMapText(rows, true));
        return;
    }
    reportSettingsAside(run);
    writeOut(writeTable(comparedTable(run, rows, truth, fitsFor), run.options.format, describeSettings(s, useOf(run)),
                        settingsJson(s)));
    writeSummary(run, summaryOf(run, entries));
    writeTrueSummary(run, trueErrorsOf(rows, truth), true,
                     [&rows](long long r) { return rows[static_cast<std::size_t>(r)].entry.argumentText; });
    writeSymmetry(run, rows);
    if (run.options.format == TableFormat::text) writeOut(errorMapText(rows, false));
}

int writePlot(Run& run, const std::vector<TableRow>& rows, const std::vector<TrueCells>& truth) {
    if (run.options.plotFile.empty()) return run.status;
    const DifferencesPanel panel = run.options.differences ? DifferencesPanel::shown : DifferencesPanel::hidden;
    std::vector<PictureEntry> entries = pictureEntries(rows);
    for (std::size_t r = 0; r < truth.size() && r < entries.size(); ++r) {
        entries[r].hasTrueError = truth[r].hasError;
        entries[r].trueError = truth[r].e;
        entries[r].trueText = truth[r].trueText;
    }
    const std::string svg = writeSvgPlot(entries, pictureLegend(settingsOf(run)), settingsOf(run).mode, panel,
                                         truth.empty() ? TrueErrorPanel::hidden : TrueErrorPanel::shown);
    return writePlotFile(run, svg);
}

namespace {

// ---- Comparing a long table as it is written ------------------------------

// The file's text and where its lines start; a line is read again wherever
// it is wanted, so that no row is held.
struct ComparedFile {
    std::string text;
    TableLineStarts lines;
    std::vector<bool> unreadable;  // one a line, reported before the table
    long long firstShown = -1;     // the first line that is not
};

// What a worker sends of a row besides its cells: its summary, its map
// character, and whether its reading waits for the table's scatter of d.
struct RowOutcome {
    WideInteger d = 0;
    EntryStatus status = EntryStatus::compared;
    EntryMark mark = EntryMark::none;
    int miscopiedPlace = kNoPlace;
    // The cells read the last place alone, which stands only where the entry
    // stands out from the table's scatter.
    bool lastPlaceRead = false;
    TrueOutcome truth;
    bool counted = false;  // the argument was read and counted, for the steps' check
    bool isDecimal = false;
    WideInteger count = 0;
};
static_assert(std::is_trivially_copyable<RowOutcome>::value, "outcomes are copied through a chunk's text");

TableRow fileRow(const Run& run, const ComparedFile& file, long long i) {
    const TableSettings& s = settingsOf(run);
    return readTableRow(tableLineAt(file.text, file.lines.starts[static_cast<size_t>(i)]), firstColumns(run), s.mode,
                        s.integerGroups, s.letters);
}

// The row read, computed and compared.
TableRow comparedFileRow(const Run& run, const ComparedFile& file, long long i) {
    TableRow row = fileRow(run, file, i);
    if (row.entry.status != EntryStatus::unreadable)
        compareRow(row, computedOf(engineRun(row.entry.argument)), settingsOf(run).mode, settingsOf(run).cut);
    return row;
}

// The shown line next to line i, going by `step` (-1 or 1); -1 for none.
long long shownBeside(const ComparedFile& file, long long i, int step) {
    const long long count = static_cast<long long>(file.unreadable.size());
    for (i += step; i >= 0 && i < count; i += step)
        if (!file.unreadable[static_cast<size_t>(i)]) return i;
    return -1;
}

struct ChunkRow {
    TableRow row;
    bool lastPlaceRead = false;
};

using ComparedRowCells =
    std::function<void(long long i, const ChunkRow& row, const TrueCells* truth, const std::vector<std::string>* cells)>;

// Rows first ... end-1, each with its cells (none when unreadable) and its
// reading, the shown lines beside the chunk computed too; with --differences
// the column's two values before `first` are read as well. A reading of the
// last place alone is made wherever it is the only one: the caller, once it
// knows the table's scatter, keeps it where the entry stands out.
void comparedFileRows(const Run& run, const ComparedFile& file, long long first, long long end,
                      const ComparedRowCells& each) {
    const TableSettings& s = settingsOf(run);
    const bool differences = run.options.differences;
    ColumnValue before[2];  // the column's last value, and the one before it
    int known = 0;          // how many of them there are
    if (differences) {
        std::vector<long long> earlier;
        for (long long i = first - 1; i >= 0 && earlier.size() < 2; --i)
            if (!file.unreadable[static_cast<size_t>(i)]) earlier.push_back(i);
        for (auto i = earlier.rbegin(); i != earlier.rend(); ++i) {
            before[1] = before[0];
            before[0] = tableColumnValue(comparedFileRow(run, file, *i));
        }
        known = static_cast<int>(earlier.size());
    }
    std::vector<ChunkRow> rows;
    rows.reserve(static_cast<size_t>(end - first));
    for (long long i = first; i < end; ++i) rows.push_back(ChunkRow{comparedFileRow(run, file, i)});
    // The shown lines beside the chunk, computed only for a reading that wants them.
    TableRow outside[2];
    const long long besideChunk[2] = {shownBeside(file, first, -1), shownBeside(file, end - 1, 1)};
    const auto outsideEntry = [&](int side) -> const ComparedEntry* {
        if (besideChunk[side] < 0) return nullptr;
        if (outside[side].entry.line == 0) outside[side] = comparedFileRow(run, file, besideChunk[side]);
        return &outside[side].entry;
    };
    const ComparedEntry* beside = nullptr;  // the shown row above, in the chunk
    for (size_t r = 0; r < rows.size(); ++r) {
        ComparedEntry& e = rows[r].row.entry;
        if (e.status == EntryStatus::unreadable) continue;
        if (e.mark != EntryMark::more) {
            beside = &e;
            continue;
        }
        const ComparedEntry* next = nullptr;
        size_t n = r + 1;
        while (n < rows.size() && rows[n].row.entry.status == EntryStatus::unreadable) ++n;
        next = n < rows.size() ? &rows[n].row.entry : outsideEntry(1);
        const Readings readings = entryReadings(e, beside ? beside : outsideEntry(0), next, s.mode, s.unit == AngleUnit::degrees);
        rows[r].lastPlaceRead = readings.other.kind == ReadingKind::none && readings.lastPlace.kind != ReadingKind::none;
        setReading(e, chosenReading(readings, true));
        beside = &e;
    }
    std::vector<std::string> cells;
    const bool truth = run.options.trueValues && !run.options.mapOnly;
    for (size_t r = 0; r < rows.size(); ++r) {
        const long long i = first + static_cast<long long>(r);
        const TableRow& row = rows[r].row;
        if (row.entry.status == EntryStatus::unreadable) {
            each(i, rows[r], nullptr, nullptr);
            continue;
        }
        const TrueCells t = truth ? comparedTrueCells(s, row) : TrueCells{};
        cells = comparedCells(run, row, truth ? &t : nullptr);
        if (differences) {
            const ColumnValue value = tableColumnValue(row);
            RowDifferences d = rowDifferences(known >= 2 ? &before[1] : nullptr, known >= 1 ? &before[0] : nullptr, value, s.mode);
            cells.push_back(std::move(d.first));
            cells.push_back(std::move(d.second));
            before[1] = before[0];
            before[0] = value;
            known = std::min(known + 1, 2);
        }
        cells.push_back(row.entry.reading);
        each(i, rows[r], truth ? &t : nullptr, &cells);
    }
}

void appendOutcome(const ChunkRow& chunkRow, const TrueCells* truth, std::string& outcomes) {
    const TableRow& row = chunkRow.row;
    const ComparedEntry& e = row.entry;
    RowOutcome o{e.d, e.status, e.mark, e.miscopiedPlace, chunkRow.lastPlaceRead, truth ? trueOutcome(*truth) : TrueOutcome{}};
    o.counted = e.argumentRead && argumentCount(e.argument, o.count);
    o.isDecimal = e.argument.isDecimal;
    outcomes.append(reinterpret_cast<const char*>(&o), sizeof o);
}

// A row's cells held until the table is written: each cell's length (one
// byte, or 255 and four more) and its text.
constexpr unsigned char kLongCell = 255;

void appendCells(const std::vector<std::string>& cells, std::string& to) {
    for (const std::string& cell : cells) {
        if (cell.size() < kLongCell) {
            to += static_cast<char>(cell.size());
        } else {
            to += static_cast<char>(kLongCell);
            const uint32_t bytes = static_cast<uint32_t>(cell.size());
            to.append(reinterpret_cast<const char*>(&bytes), sizeof bytes);
        }
        to += cell;
    }
}

// The next row's `count` cells from `at` in a chunk's cells, which moves past them.
void takeCells(const std::string& held, size_t& at, size_t count, std::vector<std::string>& cells) {
    cells.resize(count);
    for (std::string& cell : cells) {
        size_t bytes = static_cast<unsigned char>(held[at++]);
        if (bytes == kLongCell) {
            uint32_t longer = 0;
            std::memcpy(&longer, held.data() + at, sizeof longer);
            at += sizeof longer;
            bytes = longer;
        }
        cell.assign(held, at, bytes);
        at += bytes;
    }
}

// A row whose cells read the last place alone: kept where |d| stands out.
struct LastPlaceRow {
    long long row = 0;
    WideInteger d = 0;
};

// An entry the summary lists, with what its mark needs.
struct ListedRow {
    long long row = 0;
    RowOutcome outcome;
};

constexpr size_t kMarkCell = 4;

// The mark without the place a fallen reading named ("**[2]" to "**"), a
// table content's own mark after it kept.
void dropMarkPlace(std::string& mark) {
    if (mark.compare(0, 3, "**[") != 0) return;
    const size_t close = mark.find(']');
    if (close != std::string::npos) mark.erase(2, close - 1);
}
constexpr size_t kWrittenBytes = 1 << 20;  // the table goes out in pieces of about this much

// The rows are computed and read on the workers, which send each row's
// cells and outcome; the cells are held, since a reading of the last place
// alone depends on the median |d| of the whole table, and the rows are
// written once that is known.
int compareStreamed(Run& run, ComparedFile& file) {
    const TableSettings& s = settingsOf(run);
    const bool mapOnly = run.options.mapOnly;
    TableShape shape = tableShape(comparedColumns(run), run.options.format, numeralsOf(s));
    const size_t emendationCell = shape.columns.size() - 1;
    const auto argumentText = [&](long long i) {
        const TableFileLine line = tableLineAt(file.text, file.lines.starts[static_cast<size_t>(i)]);
        const ColumnChoice columns = firstColumns(run);
        const size_t column = columns.given() ? static_cast<size_t>(columns.argument - 1) : 0;
        return column < line.columns.size() ? std::string(line.columns[column]) : std::string();
    };
    StreamedRows rows;
    rows.count = static_cast<long long>(file.lines.starts.size());
    rows.begin = [](const std::vector<int>&) {};
    // A chunk: the length of its rows' cells, the cells, then each row's outcome.
    rows.write = [&](long long first, long long end, const std::vector<int>&, std::string& to) {
        std::string cells, outcomes;
        comparedFileRows(run, file, first, end, [&](long long, const ChunkRow& row, const TrueCells* truth, const std::vector<std::string>* rowCells) {
            if (rowCells && !mapOnly) appendCells(*rowCells, cells);
            appendOutcome(row, truth, outcomes);
        });
        const uint64_t bytes = cells.size();
        to.append(reinterpret_cast<const char*>(&bytes), sizeof bytes);
        to += cells;
        to += outcomes;
    };
    TableSummary summary;
    std::vector<ArgumentCount> counts;  // of the arguments read, for the steps' check
    TrueErrors errors;
    std::string characters;
    std::vector<std::string> leads;
    std::vector<std::string> held;  // every chunk's shown rows' cells, kept as they came
    DifferenceScatter scatter;
    std::vector<LastPlaceRow> lastPlaceRows;
    std::vector<ListedRow> listed;
    long long next = 0;
    rows.take = [&](std::string_view chunk) {
        uint64_t bytes = 0;
        std::memcpy(&bytes, chunk.data(), sizeof bytes);
        held.emplace_back(chunk.substr(sizeof bytes, bytes));
        for (size_t at = sizeof bytes + bytes; at < chunk.size(); at += sizeof(RowOutcome), ++next) {
            RowOutcome o;
            std::memcpy(&o, chunk.data() + at, sizeof o);
            ComparedEntry e;
            e.status = o.status;
            e.d = o.d;
            e.mark = o.mark;
            const WideInteger size = wideAbs(e.d);
            if (e.status == EntryStatus::compared && (size >= 2 || size > summary.largest)) e.argumentText = argumentText(next);
            addToSummary(summary, e);
            if (e.status != EntryStatus::unreadable) addTrueOutcome(errors, o.truth, next);
            if (o.counted) counts.push_back(ArgumentCount{o.count, next, o.isDecimal});
            characters += mapCharacter(outcomeOf(e.status), e.d);
            if (next % kMapEntriesPerLine == 0) leads.push_back(argumentText(next));
            if (e.status == EntryStatus::compared) addDifference(scatter, e.d);
            if (o.lastPlaceRead) lastPlaceRows.push_back(LastPlaceRow{next, o.d});
            if (e.mark == EntryMark::more && listed.size() < kListedArguments) listed.push_back(ListedRow{next, o});
        }
        return true;
    };
    streamRows(rows, jobsOf(run), standardErrorIsTerminal() ? ProgressBar::shown : ProgressBar::hidden);
    checkArgumentCounts(summary, counts, argumentText, s.mode);
    const std::string map = writeErrorMap(characters, leads, mapColouring());
    if (mapOnly) {
        writeOut(errorMapText(map, true));
        return run.status;
    }
    // The readings of the last place alone that stand, now that the median
    // is known, and the summary's list with its marks.
    const WideInteger median = twiceMedian(scatter);
    std::vector<long long> unread;  // rows whose reading of the last place falls
    for (const LastPlaceRow& r : lastPlaceRows)
        if (!standsOut(r.d, median)) unread.push_back(r.row);
    summary.moreArguments.clear();
    for (const ListedRow& r : listed) {
        ComparedEntry e;
        e.status = r.outcome.status;
        e.mark = r.outcome.mark;
        e.argumentText = argumentText(r.row);
        e.miscopiedPlace = r.outcome.lastPlaceRead && !standsOut(r.outcome.d, median) ? kNoPlace : r.outcome.miscopiedPlace;
        summary.moreArguments.push_back(listedArgument(e));
    }
    // Each shown row's cells, without the readings that fell.
    std::vector<std::string> cells;
    const auto eachRow = [&](const std::function<void(long long i, const std::vector<std::string>& cells)>& each) {
        size_t chunk = 0, at = 0;
        auto fallen = unread.begin();
        for (long long i = 0; i < rows.count; ++i) {
            if (file.unreadable[static_cast<size_t>(i)]) continue;
            while (at == held[chunk].size()) {  // a chunk of unreadable lines alone holds no cells
                ++chunk;
                at = 0;
            }
            takeCells(held[chunk], at, shape.columns.size(), cells);
            if (fallen != unread.end() && *fallen == i) {
                dropMarkPlace(cells[kMarkCell]);
                cells[emendationCell].clear();
                ++fallen;
            }
            each(i, cells);
        }
    };
    if (shape.format == TableFormat::text) eachRow([&](long long, const std::vector<std::string>& c) { widenColumns(shape, c); });
    reportSettingsAside(run);
    std::string out = tableHead(shape, describeSettings(s, useOf(run)), settingsJson(s));
    bool written = true;
    eachRow([&](long long i, const std::vector<std::string>& c) {
        appendTableRow(shape, c, i == file.firstShown, out);
        if (out.size() < kWrittenBytes || !written) return;
        written = writeOut(out);
        out.clear();
    });
    if (written) writeOut(out);
    writeOut(tableEnd(shape, file.firstShown >= 0));
    writeSummary(run, summary);
    writeTrueSummary(run, errors, true, argumentText);
    if (run.options.format == TableFormat::text) writeOut(errorMapText(map, false));
    return run.status;
}

// Every line read once, side by side, before anything is written: which are
// unreadable (each reported as FILE:LINE), the first that is not, and the
// first whose argument was read (`argumentAt`, -1 for none).
void readComparedFile(Run& run, ComparedFile& file, long long& argumentAt) {
    constexpr char kUnreadable = 1;
    constexpr char kArgumentRead = 2;
    const std::string& path = run.options.compareFile;
    file.unreadable.assign(file.lines.starts.size(), false);
    StreamedRows rows;
    rows.count = static_cast<long long>(file.lines.starts.size());
    rows.begin = [](const std::vector<int>&) {};
    // A line: its flags, and for an unreadable one the length of why and why.
    rows.write = [&](long long first, long long end, const std::vector<int>&, std::string& to) {
        for (long long i = first; i < end; ++i) {
            const TableRow row = fileRow(run, file, i);
            const bool unreadable = row.entry.status == EntryStatus::unreadable;
            to += static_cast<char>((unreadable ? kUnreadable : 0) | (row.entry.argumentRead ? kArgumentRead : 0));
            if (!unreadable) continue;
            const uint32_t bytes = static_cast<uint32_t>(row.why.size());
            to.append(reinterpret_cast<const char*>(&bytes), sizeof bytes);
            to += row.why;
        }
    };
    long long next = 0;
    rows.take = [&](std::string_view chunk) {
        for (size_t at = 0; at < chunk.size(); ++next) {
            const char flags = chunk[at++];
            if (argumentAt < 0 && (flags & kArgumentRead)) argumentAt = next;
            if (!(flags & kUnreadable)) {
                if (file.firstShown < 0) file.firstShown = next;
                continue;
            }
            file.unreadable[static_cast<size_t>(next)] = true;
            uint32_t bytes = 0;
            std::memcpy(&bytes, chunk.data() + at, sizeof bytes);
            at += sizeof bytes;
            reportLine(run, path, file.lines.starts[static_cast<size_t>(next)].line, std::string(chunk.substr(at, bytes)));
            at += bytes;
        }
        return true;
    };
    streamRows(rows, jobsOf(run), ProgressBar::hidden);
}

}  // namespace

int compareTable(Run& run) {
    if (!run.options.nodes.empty() || !run.options.scanNodes.empty()) return testNodes(run);
    if (run.options.plotFile.empty() && !run.options.symmetry) {
        const std::string& path = run.options.compareFile;
        ComparedFile file;
        std::string why;
        if (!readCompareSource(run, path, file.text, why)) return refuse(why);
        file.lines = findTableLines(file.text, kMostEntries);
        if (file.lines.tooMany) return refuse(path + " holds more than " + std::to_string(kMostEntries) + " entries");
        long long argumentAt = -1;
        readComparedFile(run, file, argumentAt);
        TableValue argument;
        const bool argumentSeen = argumentAt >= 0;
        if (argumentSeen) argument = fileRow(run, file, argumentAt).entry.argument;
        if (argumentSeen && !keysComplete(argument)) return refuseIncompleteKeys(run);
        return compareStreamed(run, file);
    }
    bool ok = false;
    std::vector<TableRow> rows = readCompareFile(run, ok);
    if (!ok) return kUsage;
    if (!keysCompleteForRows(run, rows)) return kUsage;
    const std::vector<ComparedEntry> entries = compareRows(run, rows);
    const std::vector<TrueCells> truth = trueCellsOf(run, rows);
    writeComparison(run, rows, entries, truth);
    return writePlot(run, rows, truth);
}

}  // namespace talmorix
