#include "table_command/table_command.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "table_command/table_engine.h"
#include "table_command/table_entries.h"
#include "table_command/table_fit.h"
#include "table_command/table_nodes.h"
#include "table_command/table_truth.h"
#include "tables/table_options.h"
#include "notation/echoed_text.h"
#include "notation/value_reader.h"
#include "system/key_script.h"
#include "terminal/output_colours.h"
#include "system/standard_output.h"
#include "system/text_files.h"
#include "system/worker_processes.h"
#include "tables/argument_steps.h"
#include "tables/differences.h"
#include "tables/dishas_table.h"
#include "tables/node_interpolation.h"
#include "tables/error_map.h"
#include "tables/latex_table.h"
#include "tables/picture_entries.h"
#include "tables/svg_plot.h"
#include "tables/table_compare.h"
#include "tables/table_file.h"
#include "tables/table_grid.h"
#include "tables/table_output.h"
#include "tables/table_summary.h"
#include "tables/table_symmetry.h"
#include "tables/true_summary.h"
#include "tables/witness_collation.h"

namespace talmorix {

namespace {

constexpr int kAllRead = 0;
constexpr int kLineUnreadable = 1;
constexpr int kUsage = 2;
constexpr std::size_t kLongestFile = std::size_t{256} << 20;
constexpr long long kMostCandidates = 1000000;

int refuse(const std::string& why) {
    std::fprintf(stderr, "talmorix table: %s\n", why.c_str());
    return kUsage;
}

// Every byte of data goes through here: false once standard output failed.
bool writeOut(std::string_view text) { return writeStandardOutput(text); }

std::string prefixedLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "# " + line + "\n";
    return out;
}

// A number given on the command line, in the mode's own number system.
bool readOption(const std::string& option, const std::string& text, const TableSettings& settings, TableValue& value,
                std::string& why, ValueReading& reading) {
    reading = readValueText(text, settings.mode, settings.integerGroups, settings.letters);
    if (!reading.ok) {
        why = option + " " + echoedText(text) + ": " + reading.why;
        return false;
    }
    if (reading.isDecimal != isDecimalMode(settings.mode)) {
        why = option + " " + echoedText(text) + ": " +
              (reading.isDecimal ? "a decimal value in a sexagesimal mode" : "a sexagesimal value in the Decimal mode");
        return false;
    }
    value.isDecimal = reading.isDecimal;
    value.decimal = reading.decimal;
    value.sexagesimal = reading.sexagesimal;
    return true;
}

bool readOption(const std::string& option, const std::string& text, const TableSettings& settings, TableValue& value,
                std::string& why) {
    ValueReading reading;
    return readOption(option, text, settings, value, why, reading);
}

// A first value, a last one and a step; a decimal range also as the counts
// that step it exactly.
// `options` names the three in messages, `written` the whole range.
bool readRange(const std::string (&options)[3], const std::string (&texts)[3], const std::string& written,
               const TableSettings& settings, ArgumentRange& range, std::string& why) {
    ValueReading from, to, step;
    if (!readOption(options[0], texts[0], settings, range.from, why, from) ||
        !readOption(options[1], texts[1], settings, range.to, why, to) ||
        !readOption(options[2], texts[2], settings, range.step, why, step))
        return false;
    if (!range.from.isDecimal || readDecimalSteps(from, to, step, range.decimal, why)) return true;
    why = written + ": " + why;
    return false;
}

// The settings as a json object.
std::string settingsJson(const TableSettings& s) {
    std::string memory;
    for (const MemorySetting& m : s.memory)
        memory += (memory.empty() ? "" : ", ") + jsonString(std::to_string(m.field)) + ": " + jsonString(m.text);
    return "{\"keys\": " + jsonString(s.keys) + ", \"mode\": " + jsonString(std::string(1, modeLetter(s.mode))) +
           ", \"radius\": " + std::to_string(s.radius) +
           ", \"unit\": " + (s.unit == AngleUnit::radians ? "\"radians\"" : "\"degrees\"") + ", \"memory\": {" +
           memory + "}, \"places\": " + (s.places == kAllPlaces ? "null" : std::to_string(s.places)) +
           ", \"rounding\": " + (s.cut == PlaceCut::round ? "\"round\"" : "\"truncate\"") +
           (s.eachPlaces == kAllPlaces ? ""
                                       : ", \"each step\": {\"places\": " + std::to_string(s.eachPlaces) +
                                             ", \"rounding\": " + (s.eachCut == PlaceCut::round ? "\"round\"}" : "\"truncate\"}")) +
           (s.method.empty() ? "" : ", \"method\": " + jsonString(s.method)) + "}";
}

struct Run {
    TableOptions options;
    std::vector<Key> keys;
    int status = kAllRead;
    std::vector<std::string> cellNotes;  // of a table content compared: comments, apparatus, filled entries
    std::vector<DishasCell> readCells;   // its entries, a line of the compare text each
    std::vector<DishasCell> readArguments;
    DishasNumbers readNumbers[3];
};

const TableSettings& settingsOf(const Run& run) { return run.options.settings; }

TableUse useOf(const Run& run) { return run.options.compareFile.empty() ? TableUse::computing : TableUse::comparing; }

NumeralWriting numeralsOf(const TableSettings& s) { return NumeralWriting{s.numerals, s.letters.abjad}; }

// --jobs, or one process on each core.
int jobsOf(const Run& run) {
    return run.options.jobs > 0 ? run.options.jobs : availableCores();
}


// The keys must leave the calculator waiting for a command, or no entry has
// a value; one run shows it before any output.
bool keysComplete(const TableValue& argument) {
    const EngineEntry entry = engineRun(argument);
    return !entry.incomplete;
}

// The summary of compared entries, the argument column checked.
TableSummary summaryOf(const Run& run, const std::vector<ComparedEntry>& entries) {
    TableSummary summary = summarizeTable(entries);
    checkArguments(summary, entries, settingsOf(run).mode);
    return summary;
}

void writeSummary(const Run& run, const std::vector<std::string>& summary) {
    const std::string lines = prefixedLines(summary);
    if (run.options.format == TableFormat::text)
        writeOut(lines);
    else
        std::fputs(lines.c_str(), stderr);
}

void writeSummary(const Run& run, const TableSummary& summary) { writeSummary(run, summaryLines(summary)); }

// The summary of e, after the summary of d where there is one.
void writeTrueSummary(const Run& run, const TrueErrors& errors, bool againstTable,
                      const std::function<std::string(long long)>& argumentText) {
    if (!run.options.trueValues) return;
    const std::string lines =
        prefixedLines(trueSummaryLines(errors, run.options.ranges, againstTable, argumentText));
    if (run.options.format == TableFormat::text)
        writeOut(lines);
    else
        std::fputs(lines.c_str(), stderr);
}

// What a row gives the summary of e, carried from a worker with the row's text.
struct TrueOutcome {
    double argument = 0;
    double e = 0;
    bool hasError = false;
    bool failed = false;  // no true value
};
static_assert(std::is_trivially_copyable<TrueOutcome>::value, "outcomes are copied through a chunk's text");

TrueOutcome trueOutcome(const TrueCells& cells) { return TrueOutcome{cells.argument, cells.e, cells.hasError, !cells.computed}; }

void addTrueOutcome(TrueErrors& errors, const TrueOutcome& o, long long row) {
    if (o.failed) ++errors.failed;
    if (o.hasError) errors.points.push_back(TruePoint{o.argument, o.e, row});
}

void reportSettingsAside(const Run& run) {
    const TableFormat f = run.options.format;
    if (f == TableFormat::tsv || f == TableFormat::csv)
        std::fprintf(stderr, "# %s\n", describeSettings(settingsOf(run), useOf(run)).c_str());
}

void addDifferences(OutputTable& table, const std::vector<ColumnValue>& column, Mode mode) {
    const ColumnDifferences differences = columnDifferences(column, mode);
    table.columns.push_back({"first difference", false, true});
    table.columns.push_back({"second difference", false, true});
    for (size_t i = 0; i < table.rows.size(); ++i) {
        table.rows[i].push_back(differences.first[i]);
        table.rows[i].push_back(differences.second[i]);
    }
}

// A long run's progress, on a terminal; below the table when the table goes
// to a terminal too.
ProgressBar progressBar() {
    if (!standardErrorIsTerminal()) return ProgressBar::hidden;
    return standardOutputIsTerminal() ? ProgressBar::shownBelowOutput : ProgressBar::shown;
}

// ---- Computing --------------------------------------------------------------

// A result cut to --places shows every one of them.
std::string resultText(const TableSettings& s, const TableValue& value) {
    return s.places == kAllPlaces ? valueText(value, s.mode) : valueTextAtPlaces(value, s.mode, s.places);
}

// The arguments of a computed table: a range's, each made when it is
// wanted, or those read from a file.
struct TableArguments {
    const ArgumentRange* range = nullptr;
    const std::vector<TableValue>* listed = nullptr;
    long long count = 0;
};

TableValue argumentOf(const TableArguments& arguments, long long i) {
    if (arguments.listed) return (*arguments.listed)[static_cast<size_t>(i)];
    TableValue argument;
    argumentAt(*arguments.range, i, argument);  // the range was checked whole
    return argument;
}

using RowCells = std::function<void(long long row, const std::vector<std::string>& cells)>;

// The texts of rows first ... end-1 of a computed table: the argument, the
// value and with --differences the two differences, for which the two
// entries before `first` are computed as well. `argumentsOnly` leaves the
// value and what follows it empty and computes nothing.
void computedRows(const Run& run, const TableArguments& arguments, long long first, long long end, bool argumentsOnly,
                  const RowCells& row, std::vector<TrueOutcome>* outcomes = nullptr) {
    const TableSettings& s = settingsOf(run);
    const bool differences = run.options.differences && !argumentsOnly;
    const bool truth = run.options.trueValues;
    std::vector<std::string> cells((run.options.differences ? 4 : 2) + (truth ? 2 : 0));
    const std::size_t differencesAt = truth ? 4 : 2;
    ColumnValue twoBefore, oneBefore;
    for (long long i = differences ? std::max(0LL, first - 2) : first; i < end; ++i) {
        const TableValue argument = argumentOf(arguments, i);
        if (argumentsOnly) {
            cells[0] = valueText(argument, s.mode);
            row(i, cells);
            continue;
        }
        const ComputedValue computed = computedOf(engineRun(argument));
        const ColumnValue value{computed.ok, computed.value};
        if (i >= first) {
            cells[0] = valueText(argument, s.mode);
            cells[1] = computed.ok ? resultText(s, computed.value) : "error: " + computed.message;
            if (truth) {
                const TrueCells t = computedTrueCells(s, argument, computed);
                cells[2] = t.trueText;
                cells[3] = t.errorText;
                if (outcomes) outcomes->push_back(trueOutcome(t));
            }
            if (differences) {
                RowDifferences d = rowDifferences(i >= 2 ? &twoBefore : nullptr,
                                                  i >= 1 ? &oneBefore : nullptr, value, s.mode);
                cells[differencesAt] = std::move(d.first);
                cells[differencesAt + 1] = std::move(d.second);
            }
            row(i, cells);
        }
        twoBefore = oneBefore;
        oneBefore = value;
    }
}

// The table is written as its rows are computed, chunk by chunk; a text
// table's column widths come from a first pass over its rows: over the
// arguments alone, unless the value's column is followed by others.
int writeComputedTable(Run& run, const TableArguments& arguments) {
    const TableSettings& s = settingsOf(run);
    std::vector<OutputColumn> columns = {{"argument", false, true}, {"value", false, true}};
    if (run.options.trueValues) {
        columns.push_back({"true", false, true});
        columns.push_back({"e", true});
    }
    if (run.options.differences) {
        columns.push_back({"first difference", false, true});
        columns.push_back({"second difference", false, true});
    }
    const TableShape shape = tableShape(columns, run.options.format, numeralsOf(s));
    const auto shaped = [&shape](const std::vector<int>& widths) {
        TableShape measured = shape;
        measured.widths = widths;
        return measured;
    };
    StreamedRows rows;
    rows.count = arguments.count;
    if (shape.format == TableFormat::text) {
        rows.widths = shape.widths;
        const bool argumentsOnly = !run.options.differences && !run.options.trueValues;
        rows.measure = [&, argumentsOnly](long long first, long long end, std::vector<int>& widths) {
            TableShape measured = shaped(widths);
            computedRows(run, arguments, first, end, argumentsOnly,
                         [&measured](long long, const std::vector<std::string>& cells) { widenColumns(measured, cells); });
            widths = measured.widths;
        };
    }
    rows.begin = [&](const std::vector<int>& widths) {
        reportSettingsAside(run);
        writeOut(tableHead(shaped(widths), describeSettings(s, useOf(run)), settingsJson(s)));
    };
    // A chunk: its text's length, its text, then each row's outcome for the summary of e.
    rows.write = [&](long long first, long long end, const std::vector<int>& widths, std::string& to) {
        const TableShape measured = shaped(widths);
        std::string text;
        std::vector<TrueOutcome> outcomes;
        computedRows(
            run, arguments, first, end, false,
            [&](long long i, const std::vector<std::string>& cells) { appendTableRow(measured, cells, i == 0, text); },
            &outcomes);
        const uint64_t bytes = text.size();
        to.append(reinterpret_cast<const char*>(&bytes), sizeof bytes);
        to += text;
        to.append(reinterpret_cast<const char*>(outcomes.data()), outcomes.size() * sizeof(TrueOutcome));
    };
    TrueErrors errors;
    long long next = 0;
    rows.take = [&](std::string_view chunk) {
        uint64_t bytes = 0;
        std::memcpy(&bytes, chunk.data(), sizeof bytes);
        if (!writeOut(chunk.substr(sizeof bytes, bytes))) return false;
        for (size_t at = sizeof bytes + bytes; at + sizeof(TrueOutcome) <= chunk.size(); at += sizeof(TrueOutcome)) {
            TrueOutcome o;
            std::memcpy(&o, chunk.data() + at, sizeof o);
            addTrueOutcome(errors, o, next++);
        }
        return true;
    };
    streamRows(rows, jobsOf(run), progressBar());
    writeOut(tableEnd(shape, arguments.count > 0));
    if (standardOutputCondition() == OutputCondition::good)
        writeTrueSummary(run, errors, false,
                         [&](long long row) { return valueText(argumentOf(arguments, row), s.mode); });
    return run.status;
}

int computeRange(Run& run) {
    const TableSettings& s = settingsOf(run);
    ArgumentRange range;
    std::string why;
    const std::string written = "--from " + echoedText(run.options.from) + " --to " + echoedText(run.options.to) +
                                " --step " + echoedText(run.options.step);
    if (!readRange({"--from", "--to", "--step"}, {run.options.from, run.options.to, run.options.step}, written, s, range, why))
        return refuse(why);
    const StepCount count = countSteps(range, kMostEntries);
    if (!count.ok) return refuse(written + ": " + count.why);
    if (!rangeFits(range, count.count)) return refuse("an argument of the range does not fit");
    TableArguments arguments;
    arguments.range = &range;
    arguments.count = count.count;
    if (!keysComplete(argumentOf(arguments, 0)))
        return refuse("--keys " + echoedText(s.keys) + ": the keys end inside a command");
    return writeComputedTable(run, arguments);
}

bool readLines(const std::string& path, std::string& text, TableFileLines& lines, std::string& why) {
    if (!readTextFile(path.c_str(), kLongestFile, text, why)) return false;
    lines = splitTableLines(text, kMostEntries);
    if (lines.tooMany) {
        why = path + " holds more than " + std::to_string(kMostEntries) + " entries";
        return false;
    }
    return true;
}

// A file compared: its text, or a table content's entries as the lines of
// a compare file (a grid for two arguments), a line per entry.
bool readCompareSource(Run& run, const std::string& path, std::string& text, std::string& why) {
    if (!readTextFile(path.c_str(), kLongestFile, text, why)) return false;
    if (!looksLikeDishas(text)) return true;
    DishasTable table;
    if (!readDishas(text, table, why)) {
        why = path + ": " + why;
        return false;
    }
    text = dishasCompareText(table);
    for (const std::string& note : dishasCellNotes(table)) run.cellNotes.push_back(note);
    if (table.argumentCount == 1) {
        for (const std::vector<DishasCell>& row : table.entries) run.readCells.push_back(row.front());
        run.readArguments = table.arguments[0];
        for (int c = 0; c < 3; ++c) run.readNumbers[c] = table.numbers[c];
    }
    return true;
}

bool readSourceLines(Run& run, const std::string& path, std::string& text, TableFileLines& lines, std::string& why) {
    if (!readCompareSource(run, path, text, why)) return false;
    lines = splitTableLines(text, kMostEntries);
    if (lines.tooMany) {
        why = path + " holds more than " + std::to_string(kMostEntries) + " entries";
        return false;
    }
    return true;
}

void reportLine(Run& run, const std::string& path, int line, const std::string& why) {
    std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, why.c_str());
    run.status = kLineUnreadable;
}

int computeListed(Run& run) {
    const TableSettings& s = settingsOf(run);
    const std::string& path = run.options.argumentsFile;
    std::string text, why;
    TableFileLines lines;
    if (!readLines(path, text, lines, why)) return refuse(why);
    std::vector<TableValue> arguments;
    for (const TableFileLine& line : lines.lines) {
        TableValue argument;
        if (readOption("argument", std::string(line.columns.front()), s, argument, why))
            arguments.push_back(argument);
        else
            reportLine(run, path, line.line, why);
    }
    if (!arguments.empty() && !keysComplete(arguments.front()))
        return refuse("--keys " + echoedText(s.keys) + ": the keys end inside a command");
    TableArguments listed;
    listed.listed = &arguments;
    listed.count = static_cast<long long>(arguments.size());
    return writeComputedTable(run, listed);
}

// ---- Comparing --------------------------------------------------------------

// The columns of the first witness, the one of a comparison.
ColumnChoice firstColumns(const Run& run) { return columnsOf(run.options, run.options.witnesses.front()); }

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

bool firstArgument(const std::vector<TableRow>& rows, TableValue& argument) {
    for (const TableRow& row : rows)
        if (row.argumentRead) {
            argument = row.entry.argument;
            return true;
        }
    return false;
}

std::vector<ComparedEntry> compareRows(const Run& run, std::vector<TableRow>& rows) {
    const TableSettings& s = settingsOf(run);
    std::vector<TableValue> arguments;
    for (const TableRow& row : rows)
        if (row.argumentRead) arguments.push_back(row.entry.argument);
    const ComputedEntries computed = computeEntries(arguments, jobsOf(run), standardErrorIsTerminal());
    std::vector<ComparedEntry> entries;
    size_t next = 0;
    for (TableRow& row : rows) {
        if (row.argumentRead) compareRow(row, computedOf(computed.entries[next++]), s.mode, s.cut);
        entries.push_back(row.entry);
    }
    return entries;
}

std::vector<OutputColumn> comparedColumns(const Run& run) {
    std::vector<OutputColumn> columns = {
        {"argument", false, true}, {"computed", false, true}, {"table", false, true}, {"d", true}, {"mark", false}};
    if (run.options.trueValues) {
        columns.push_back({"true", false, true});
        columns.push_back({"e", true});
    }
    if (run.options.differences) {
        columns.push_back({"first difference", false, true});
        columns.push_back({"second difference", false, true});
    }
    return columns;
}

std::vector<std::string> comparedCells(const TableRow& row, const TrueCells* truth) {
    const ComparedEntry& e = row.entry;
    const bool compared = e.status == EntryStatus::compared;
    std::vector<std::string> cells = {e.argumentText, e.computedText, e.tableText, compared ? wideText(e.d) : "",
                                      markText(e)};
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
    table.columns = {{"argument", false, true}, {"computed", false, true}, {"table", false, true}, {"d", true}, {"mark", false}};
    table.numerals = numeralsOf(settingsOf(run));
    if (!truth.empty()) {
        table.columns.push_back({"true", false, true});
        table.columns.push_back({"e", true});
    }
    if (fitsFor) table.columns.push_back({"fits for", false});
    std::vector<ColumnValue> column;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const TableRow& row = rows[r];
        if (row.entry.status == EntryStatus::unreadable) continue;  // reported as FILE:LINE already
        table.rows.push_back(comparedCells(row, truth.empty() ? nullptr : &truth[r]));
        if (fitsFor) table.rows.back().push_back((*fitsFor)[r]);
        column.push_back(tableColumnValue(row));
    }
    if (run.options.differences) addDifferences(table, column, settingsOf(run).mode);
    return table;
}

// The map of d. After the summary its lines are comments as the summary's
// are, so that the rows stay the only lines without "#"; alone it is plain.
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

// Each row's true value and e, when asked for; computed here, one row after another.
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
    const auto value = [&](WideInteger count) {
        TableValue v;
        v.isDecimal = decimal;
        if (decimal)
            v.decimal = static_cast<DecimalValue>(count) / static_cast<DecimalValue>(powerOfTen(decimals));
        else
            numberOfUnits(count, v.sexagesimal);
        return valueText(v, s.mode);
    };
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
    const std::string lines = prefixedLines(symmetryLines(run, rows));
    if (run.options.format == TableFormat::text)
        writeOut(lines);
    else
        std::fputs(lines.c_str(), stderr);
}

void writeComparison(const Run& run, const std::vector<TableRow>& rows, const std::vector<ComparedEntry>& entries,
                     const std::vector<TrueCells>& truth, const std::vector<std::string>* fitsFor = nullptr) {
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

// --plot: the file is written once the table is out; a file that cannot be
// written fails the run as one that cannot be read does.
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
    std::string why;
    if (standardOutputCondition() != OutputCondition::good) return run.status;
    if (!writeTextFile(run.options.plotFile.c_str(), svg, why)) return refuse(why);
    return run.status;
}

// ---- Comparing a long table as it is written ------------------------------

// The file's text and where its lines start; a line is read again wherever
// it is wanted, so that no row is held.
struct ComparedFile {
    std::string text;
    TableLineStarts lines;
    std::vector<bool> unreadable;  // one a line, reported before the table
    long long firstShown = -1;     // the first line that is not
};

// What the caller keeps of a row: its summary, its map character.
struct RowOutcome {
    WideInteger d = 0;
    EntryStatus status = EntryStatus::compared;
    EntryMark mark = EntryMark::none;
    int miscopiedPlace = kNoPlace;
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

using ComparedRowCells =
    std::function<void(long long i, const TableRow& row, const TrueCells* truth, const std::vector<std::string>* cells)>;

// Rows first ... end-1, each with its cells (none when unreadable); with
// --differences the column's two values before `first` are read too.
void comparedFileRows(const Run& run, const ComparedFile& file, long long first, long long end,
                      const ComparedRowCells& each) {
    const Mode mode = settingsOf(run).mode;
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
    std::vector<std::string> cells;
    const bool truth = run.options.trueValues && !run.options.mapOnly;
    for (long long i = first; i < end; ++i) {
        const TableRow row = comparedFileRow(run, file, i);
        if (row.entry.status == EntryStatus::unreadable) {
            each(i, row, nullptr, nullptr);
            continue;
        }
        const TrueCells t = truth ? comparedTrueCells(settingsOf(run), row) : TrueCells{};
        cells = comparedCells(row, truth ? &t : nullptr);
        if (differences) {
            const ColumnValue value = tableColumnValue(row);
            RowDifferences d = rowDifferences(known >= 2 ? &before[1] : nullptr, known >= 1 ? &before[0] : nullptr, value, mode);
            cells.push_back(std::move(d.first));
            cells.push_back(std::move(d.second));
            before[1] = before[0];
            before[0] = value;
            known = std::min(known + 1, 2);
        }
        each(i, row, truth ? &t : nullptr, &cells);
    }
}

// A chunk: its text's length, its text, then each row's outcome.
void appendOutcome(const TableRow& row, const TrueCells* truth, std::string& outcomes) {
    RowOutcome o{row.entry.d, row.entry.status, row.entry.mark, row.entry.miscopiedPlace,
                 truth ? trueOutcome(*truth) : TrueOutcome{}};
    o.counted = row.argumentRead && row.entry.status != EntryStatus::unreadable &&
                argumentCount(row.entry.argument, o.count);
    o.isDecimal = row.entry.argument.isDecimal;
    outcomes.append(reinterpret_cast<const char*>(&o), sizeof o);
}

int compareStreamed(Run& run, ComparedFile& file) {
    const TableSettings& s = settingsOf(run);
    const bool mapOnly = run.options.mapOnly;
    const TableShape shape = tableShape(comparedColumns(run), run.options.format, numeralsOf(s));
    const auto shaped = [&shape](const std::vector<int>& widths) {
        TableShape measured = shape;
        measured.widths = widths;
        return measured;
    };
    const auto argumentText = [&](long long i) {
        const TableFileLine line = tableLineAt(file.text, file.lines.starts[static_cast<size_t>(i)]);
        const ColumnChoice columns = firstColumns(run);
        const size_t column = columns.given() ? static_cast<size_t>(columns.argument - 1) : 0;
        return column < line.columns.size() ? std::string(line.columns[column]) : std::string();
    };
    StreamedRows rows;
    rows.count = static_cast<long long>(file.lines.starts.size());
    if (shape.format == TableFormat::text && !mapOnly) {
        rows.widths = shape.widths;
        rows.measure = [&](long long first, long long end, std::vector<int>& widths) {
            TableShape measured = shaped(widths);
            comparedFileRows(run, file, first, end, [&](long long, const TableRow&, const TrueCells*, const std::vector<std::string>* cells) {
                if (cells) widenColumns(measured, *cells);
            });
            widths = measured.widths;
        };
    }
    rows.begin = [&](const std::vector<int>& widths) {
        if (mapOnly) return;
        reportSettingsAside(run);
        writeOut(tableHead(shaped(widths), describeSettings(s, useOf(run)), settingsJson(s)));
    };
    rows.write = [&](long long first, long long end, const std::vector<int>& widths, std::string& to) {
        const TableShape measured = shaped(widths);
        std::string text, outcomes;
        comparedFileRows(run, file, first, end, [&](long long i, const TableRow& row, const TrueCells* truth, const std::vector<std::string>* cells) {
            if (cells && !mapOnly) appendTableRow(measured, *cells, i == file.firstShown, text);
            appendOutcome(row, truth, outcomes);
        });
        const uint64_t bytes = text.size();
        to.append(reinterpret_cast<const char*>(&bytes), sizeof bytes);
        to += text;
        to += outcomes;
    };
    TableSummary summary;
    std::vector<ArgumentCount> counts;  // of the arguments read, for the steps' check
    TrueErrors errors;
    std::string characters;
    std::vector<std::string> leads;
    long long next = 0;
    rows.take = [&](std::string_view chunk) {
        uint64_t bytes = 0;
        std::memcpy(&bytes, chunk.data(), sizeof bytes);
        if (!writeOut(chunk.substr(sizeof bytes, bytes))) return false;
        for (size_t at = sizeof bytes + bytes; at < chunk.size(); at += sizeof(RowOutcome), ++next) {
            RowOutcome o;
            std::memcpy(&o, chunk.data() + at, sizeof o);
            ComparedEntry e;
            e.status = o.status;
            e.d = o.d;
            e.mark = o.mark;
            e.miscopiedPlace = o.miscopiedPlace;
            const WideInteger size = wideAbs(e.d);
            if (e.status == EntryStatus::compared && (size >= 2 || size > summary.largest)) e.argumentText = argumentText(next);
            addToSummary(summary, e);
            if (e.status != EntryStatus::unreadable) addTrueOutcome(errors, o.truth, next);
            if (o.counted) counts.push_back(ArgumentCount{o.count, next, o.isDecimal});
            characters += mapCharacter(outcomeOf(e.status), e.d);
            if (next % kMapEntriesPerLine == 0) leads.push_back(argumentText(next));
        }
        return true;
    };
    streamRows(rows, jobsOf(run), progressBar());
    checkArgumentCounts(summary, counts, argumentText, s.mode);
    const std::string map = writeErrorMap(characters, leads, mapColouring());
    if (mapOnly) {
        writeOut(errorMapText(map, true));
        return run.status;
    }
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
            to += static_cast<char>((unreadable ? kUnreadable : 0) | (row.argumentRead ? kArgumentRead : 0));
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

std::string sumText(long double sum) {
    char text[64];
    if (sum < 1e18L)
        std::snprintf(text, sizeof text, "%.0Lf", sum);
    else
        std::snprintf(text, sizeof text, "%.6Le", sum);
    return text;
}

const char* criterionName(FitCriterion c) {
    switch (c) {
        case FitCriterion::squares:
            return "squares";
        case FitCriterion::minimax:
            return "minimax";
        case FitCriterion::trueSquares:
            return "true-squares";
        case FitCriterion::errors:
            break;
    }
    return "errors";
}

// ---- The scribe's method: nodes and what fills between them -----------------

// "H" or "H+OFFSET" as counts of the argument.
bool readNodes(const Run& run, const std::string& option, const std::string& text, NodeGrid& grid, bool& offsetGiven,
               std::string& why) {
    const TableSettings& s = settingsOf(run);
    const size_t plus = text.find('+', 1);
    offsetGiven = plus != std::string::npos;
    TableValue spacing, offset;
    if (!readOption(option, text.substr(0, plus), s, spacing, why)) return false;
    if (offsetGiven && !readOption(option, text.substr(plus + 1), s, offset, why)) return false;
    if (!argumentCount(spacing, grid.spacing) || grid.spacing <= 0) {
        why = option + " " + text + ": the spacing must be above 0";
        return false;
    }
    grid.offset = 0;
    if (offsetGiven && !argumentCount(offset, grid.offset)) {
        why = option + " " + text + ": the offset cannot be counted";
        return false;
    }
    return true;
}

std::string nodesText(const Run& run, const NodeGrid& grid, const TableValue& spacing) {
    WideInteger offset = grid.offset % grid.spacing;
    if (offset < 0) offset += grid.spacing;
    const Mode mode = settingsOf(run).mode;
    const std::string text = valueText(spacing, mode);
    return offset == 0 ? text : text + "+" + valueText(argumentOfCount(offset, spacing.isDecimal), mode);
}

// The hypotheses the options ask for: one with --nodes, every spacing (at
// every offset of the table's steps, unless given) with every scheme with
// --scan-nodes.
bool nodeHypotheses(const Run& run, const NodeRows& table, std::vector<NodeHypothesis>& hypotheses, std::string& why) {
    const bool scan = run.options.nodes.empty();
    const std::string option = scan ? "--scan-nodes" : "--nodes";
    const std::string& list = scan ? run.options.scanNodes : run.options.nodes;
    for (size_t start = 0; start <= list.size();) {
        size_t end = scan ? list.find(',', start) : std::string::npos;
        if (end == std::string::npos) end = list.size();
        const std::string text = list.substr(start, end - start);
        start = end + 1;
        NodeGrid grid;
        bool offsetGiven = false;
        if (!readNodes(run, option, text, grid, offsetGiven, why)) return false;
        const WideInteger step = table.step > 0 ? table.step : grid.spacing;  // as stepFor
        if (grid.spacing % step != 0) {
            why = option + " " + text + ": the spacing is not a whole number of the table's steps";
            return false;
        }
        TableValue spacing;
        readOption(option, text.substr(0, text.find('+', 1)), settingsOf(run), spacing, why);
        std::vector<WideInteger> offsets;
        if (offsetGiven || !scan) {
            offsets.push_back(grid.offset);
        } else {
            WideInteger first = 0;
            for (size_t r = 0; r < table.counted.size(); ++r)
                if (table.counted[r]) {
                    first = table.arguments[r];
                    break;
                }
            for (WideInteger o = 0; o < grid.spacing / step; ++o) {
                WideInteger offset = (first + o * step) % grid.spacing;
                if (offset < 0) offset += grid.spacing;
                offsets.push_back(offset);
            }
            std::sort(offsets.begin(), offsets.end());
        }
        for (WideInteger offset : offsets) {
            grid.offset = offset;
            if (scan) {
                for (Interpolation scheme : kScannedSchemes)
                    hypotheses.push_back({grid, scheme, nodesText(run, grid, spacing)});
            } else {
                hypotheses.push_back({grid, run.options.interpolation, nodesText(run, grid, spacing)});
            }
        }
    }
    return true;
}

int testNodes(Run& run) {
    bool ok = false;
    std::vector<TableRow> rows = readCompareFile(run, ok);
    if (!ok) return kUsage;
    TableValue argument;
    if (firstArgument(rows, argument) && !keysComplete(argument))
        return refuse("--keys " + settingsOf(run).keys + ": the keys end inside a command");
    const NodeRows table = nodeRows(rows);
    std::vector<NodeHypothesis> hypotheses;
    std::string why;
    if (!nodeHypotheses(run, table, hypotheses, why)) return refuse(why);
    for (size_t r = 0; r < rows.size(); ++r) {
        NodePosition p;
        const NodeHypothesis& h = hypotheses.front();
        if (table.counted[r] && !nodePosition(table.arguments[r], h.grid, stepFor(table, h), p))
            return refuse("the nodes " + h.nodesText + " fall between the table's arguments");
    }
    const ComputedNodes nodes = computeNodes(table, hypotheses, jobsOf(run), standardErrorIsTerminal());
    TableSettings& s = run.options.settings;
    if (!run.options.nodes.empty()) {
        compareByNodes(s, table, hypotheses.front(), nodes, rows);
        s.method = methodText(hypotheses.front());
        std::vector<ComparedEntry> entries;
        for (const TableRow& row : rows) entries.push_back(row.entry);
        const std::vector<TrueCells> truth = trueCellsOf(run, rows);
        writeComparison(run, rows, entries, truth);
        return writePlot(run, rows, truth);
    }
    const FitCriterion criterion = run.options.criterion;
    const std::vector<CandidateScore> scores = rankNodeHypotheses(s, table, hypotheses, nodes, rows, criterion);
    const bool text = run.options.format == TableFormat::text;
    const std::size_t shown = text ? std::min<std::size_t>(scores.size(), kRankedCandidates) : scores.size();
    OutputTable ranking;
    ranking.columns = {{"nodes", false}, {"interpolation", false}, {"d != 0", true}, {"sum of d squared", true},
                       {"largest |d|", true}};
    for (std::size_t i = 0; i < shown; ++i) {
        const CandidateScore& c = scores[i];
        const NodeHypothesis& h = hypotheses[static_cast<size_t>(c.places[0])];
        ranking.rows.push_back({h.nodesText, interpolationName(h.scheme), std::to_string(c.mismatches),
                                sumText(c.sumOfSquares), wideText(c.largest)});
    }
    const std::string scanLine = "scan of nodes " + run.options.scanNodes + ": " + std::to_string(hypotheses.size()) +
                                 " hypotheses ranked by " + criterionName(criterion) + "; " +
                                 describeSettings(s, useOf(run));
    if (run.options.format == TableFormat::tsv || run.options.format == TableFormat::csv)
        std::fprintf(stderr, "# %s\n", scanLine.c_str());
    if (!writeOut(writeTable(ranking, run.options.format, scanLine, settingsJson(s)))) return run.status;
    const NodeHypothesis& best = hypotheses[static_cast<size_t>(scores.front().places[0])];
    compareByNodes(s, table, best, nodes, rows);
    s.method = methodText(best);
    std::vector<ComparedEntry> entries;
    for (const TableRow& row : rows) entries.push_back(row.entry);
    const std::vector<TrueCells> truth = trueCellsOf(run, rows);
    if (text) {
        writeOut("\n");
        writeComparison(run, rows, entries, truth);
    } else {
        std::fprintf(stderr, "# best: %s\n", s.method.c_str());
        std::fputs(prefixedLines(summaryLines(summaryOf(run, entries))).c_str(), stderr);
    }
    return writePlot(run, rows, truth);
}

// ---- Rival formulas ---------------------------------------------------------

// Each formula computes the table; the formulas are ranked by the criterion
// and the best one's table follows.
int rankFormulas(Run& run) {
    bool ok = false;
    std::vector<TableRow> rows = readCompareFile(run, ok);
    if (!ok) return kUsage;
    TableSettings& s = run.options.settings;
    const std::vector<NamedKeys>& formulas = run.options.formulas;
    std::vector<std::vector<Key>> programs;
    for (const NamedKeys& f : formulas) {
        const KeyScript script = parseKeyScript(f.keys);
        if (!script.ok)
            return refuse("--keys " + f.keys + ", column " + std::to_string(script.column) + ": " + script.error);
        programs.push_back(script.keys);
    }
    TableValue argument;
    std::vector<CandidateScore> scores;
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        s.keys = formulas[i].keys;
        engineStart(s, programs[i]);
        if (firstArgument(rows, argument) && !keysComplete(argument))
            return refuse("--keys " + s.keys + ": the keys end inside a command");
        std::vector<TableRow> tried = rows;
        compareRows(run, tried);
        scores.push_back(comparedScore(tried, static_cast<long long>(i)));
    }
    const FitCriterion criterion = run.options.criterion;
    std::stable_sort(scores.begin(), scores.end(),
                     [criterion](const CandidateScore& a, const CandidateScore& b) { return isBetter(a, b, criterion); });
    OutputTable ranking;
    ranking.columns = {{"formula", false}, {"keys", false}, {"d != 0", true}, {"sum of d squared", true},
                       {"largest |d|", true}};
    for (const CandidateScore& c : scores) {
        const NamedKeys& f = formulas[static_cast<std::size_t>(c.places[0])];
        ranking.rows.push_back({f.name, f.keys, std::to_string(c.mismatches), sumText(c.sumOfSquares), wideText(c.largest)});
    }
    const std::size_t best = static_cast<std::size_t>(scores.front().places[0]);
    s.keys = formulas[best].keys;
    run.keys = programs[best];
    const std::string rankLine = std::to_string(formulas.size()) + " formulas ranked by " + criterionName(criterion) +
                                 "; " + describeSettings(s, useOf(run));
    const bool text = run.options.format == TableFormat::text;
    if (run.options.format == TableFormat::tsv || run.options.format == TableFormat::csv)
        std::fprintf(stderr, "# %s\n", rankLine.c_str());
    if (!writeOut(writeTable(ranking, run.options.format, rankLine, settingsJson(s)))) return run.status;
    engineStart(s, run.keys);
    const std::vector<ComparedEntry> entries = compareRows(run, rows);
    const std::vector<TrueCells> truth = trueCellsOf(run, rows);
    if (text) {
        writeOut("\n");
        writeComparison(run, rows, entries, truth);
    } else {
        std::fprintf(stderr, "# best: %s\n", formulas[best].name.c_str());
        std::fputs(prefixedLines(summaryLines(summaryOf(run, entries))).c_str(), stderr);
    }
    return writePlot(run, rows, truth);
}

// Without a plot, which wants every row, the table is compared as it is
// written: each line read first for its report, then again where computed.
int compareTable(Run& run) {
    if (!run.options.nodes.empty() || !run.options.scanNodes.empty()) return testNodes(run);
    if (run.options.plotFile.empty() && !run.options.symmetry) {
        const TableSettings& s = settingsOf(run);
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
        if (argumentSeen && !keysComplete(argument)) return refuse("--keys " + echoedText(s.keys) + ": the keys end inside a command");
        return compareStreamed(run, file);
    }
    bool ok = false;
    std::vector<TableRow> rows = readCompareFile(run, ok);
    if (!ok) return kUsage;
    TableValue argument;
    if (firstArgument(rows, argument) && !keysComplete(argument))
        return refuse("--keys " + echoedText(settingsOf(run).keys) + ": the keys end inside a command");
    const std::vector<ComparedEntry> entries = compareRows(run, rows);
    const std::vector<TrueCells> truth = trueCellsOf(run, rows);
    writeComparison(run, rows, entries, truth);
    return writePlot(run, rows, truth);
}

// ---- Collating several witnesses -------------------------------------------

bool severalWitnesses(const Run& run) { return run.options.witnesses.size() > 1; }

// Every witness read, its unreadable lines reported; a file that cannot be
// read at all stops the run before any line is reported.
bool readWitnesses(Run& run, std::vector<Witness>& witnesses) {
    const TableSettings& s = settingsOf(run);
    std::vector<std::string> texts(run.options.witnesses.size());
    std::vector<TableFileLines> lines(texts.size());
    for (size_t w = 0; w < texts.size(); ++w) {
        std::string why;
        if (!readSourceLines(run, run.options.witnesses[w].path, texts[w], lines[w], why)) {
            refuse(why);
            return false;
        }
    }
    for (size_t w = 0; w < texts.size(); ++w) {
        const WitnessSource& source = run.options.witnesses[w];
        const ColumnChoice columns = columnsOf(run.options, source);
        Witness witness;
        witness.name = source.name;
        witness.path = source.path;
        for (const TableFileLine& line : lines[w].lines) {
            witness.rows.push_back(readTableRow(line, columns, s.mode, s.integerGroups, s.letters));
            if (witness.rows.back().entry.status == EntryStatus::unreadable)
                reportLine(run, source.path, line.line, witness.rows.back().why);
        }
        witnesses.push_back(std::move(witness));
    }
    return true;
}

// The witnesses side by side; an argument a witness gives twice is read
// there once, its later line reported.
Alignment alignedWitnesses(Run& run, std::vector<Witness>& witnesses) {
    Alignment alignment = alignWitnesses(witnesses, settingsOf(run).mode);
    for (const RepeatedArgument& r : alignment.repeated) {
        Witness& witness = witnesses[static_cast<size_t>(r.witness)];
        TableRow& row = witness.rows[static_cast<size_t>(r.row)];
        row.entry.status = EntryStatus::unreadable;
        row.why = "the argument " + row.entry.argumentText + " is given before, at line " + std::to_string(r.firstLine);
        reportLine(run, witness.path, row.entry.line, row.why);
    }
    return alignment;
}

// Each argument computed once, and every witness's reading compared with it.
void compareWitnesses(const Run& run, std::vector<Witness>& witnesses, std::vector<CollatedArgument>& arguments) {
    const TableSettings& s = settingsOf(run);
    std::vector<TableValue> values;
    values.reserve(arguments.size());
    for (const CollatedArgument& a : arguments) values.push_back(a.argument);
    const ComputedEntries computed = computeEntries(values, jobsOf(run), standardErrorIsTerminal());
    for (size_t i = 0; i < arguments.size(); ++i) {
        const ComputedValue value = computedOf(computed.entries[i]);
        for (size_t w = 0; w < witnesses.size(); ++w)
            if (arguments[i].rowOf[w] != kNoRow)
                compareRow(witnesses[w].rows[static_cast<size_t>(arguments[i].rowOf[w])], value, s.mode, s.cut);
    }
    collate(arguments, witnesses);
}

const TableRow* witnessRow(const std::vector<Witness>& witnesses, const CollatedArgument& a, size_t w) {
    return a.rowOf[w] == kNoRow ? nullptr : &witnesses[w].rows[static_cast<size_t>(a.rowOf[w])];
}

// d and its mark in one cell: "-360 **[1]".
std::string differenceCell(const ComparedEntry& e) {
    if (e.status != EntryStatus::compared) return "";
    const std::string mark = markText(e);
    return wideText(e.d) + (mark.empty() ? "" : " " + mark);
}

// Text: a column of readings and one of d for each witness.
OutputTable collationTable(const std::vector<Witness>& witnesses, const std::vector<const CollatedArgument*>& shown) {
    OutputTable table;
    table.columns = {{"argument", false, true}, {"computed", false, true}};
    for (const Witness& w : witnesses) {
        table.columns.push_back({w.name, false, true});
        table.columns.push_back({"d", false});
    }
    table.columns.push_back({"agreeing", false});
    for (const CollatedArgument* a : shown) {
        std::vector<std::string> cells = {a->argumentText, computedText(*a, witnesses)};
        for (size_t w = 0; w < witnesses.size(); ++w) {
            const TableRow* row = witnessRow(witnesses, *a, w);
            cells.push_back(row ? row->entry.tableText : "");
            cells.push_back(row ? differenceCell(row->entry) : "");
        }
        cells.push_back(agreeingText(*a, witnesses));
        table.rows.push_back(std::move(cells));
    }
    return table;
}

// Tsv and csv: one line for each reading.
OutputTable longCollationTable(const std::vector<Witness>& witnesses, const std::vector<const CollatedArgument*>& shown) {
    OutputTable table;
    table.columns = {{"argument", false, true}, {"witness", false}, {"reading", false, true},
                     {"computed", false, true}, {"d", true},        {"mark", false}};
    for (const CollatedArgument* a : shown)
        for (size_t w = 0; w < witnesses.size(); ++w)
            if (const TableRow* row = witnessRow(witnesses, *a, w)) {
                const ComparedEntry& e = row->entry;
                const bool compared = e.status == EntryStatus::compared;
                table.rows.push_back({a->argumentText, witnesses[w].name, e.tableText, e.computedText,
                                      compared ? wideText(e.d) : "", markText(e)});
            }
    return table;
}

std::string collationJson(const Run& run, const std::vector<Witness>& witnesses,
                          const std::vector<const CollatedArgument*>& shown) {
    std::string out = "{\"settings\": " + settingsJson(settingsOf(run)) + ",\n \"witnesses\": [";
    for (size_t w = 0; w < witnesses.size(); ++w)
        out += std::string(w ? ", " : "") + "{\"name\": " + jsonString(witnesses[w].name) +
               ", \"file\": " + jsonString(witnesses[w].path) + "}";
    out += "],\n \"entries\": [";
    const auto value = [&run](const std::string& text) { return jsonString(valueCell(numeralsOf(settingsOf(run)), text)); };
    for (size_t i = 0; i < shown.size(); ++i) {
        const CollatedArgument& a = *shown[i];
        out += std::string(i ? ",\n" : "\n") + "  {\"argument\": " + value(a.argumentText) +
               ", \"computed\": " + value(computedText(a, witnesses)) +
               ", \"variant\": " + (a.variant ? "true" : "false") + ", \"agreeing\": [";
        for (size_t k = 0; k < a.agreeing.size(); ++k)
            out += std::string(k ? ", " : "") + jsonString(witnesses[static_cast<size_t>(a.agreeing[k])].name);
        out += "], \"singular\": " +
               (a.singular == kNoWitness ? std::string("null") : jsonString(witnesses[static_cast<size_t>(a.singular)].name)) +
               ", \"readings\": [";
        bool first = true;
        for (size_t w = 0; w < witnesses.size(); ++w)
            if (const TableRow* row = witnessRow(witnesses, a, w)) {
                const ComparedEntry& e = row->entry;
                out += std::string(first ? "" : ", ") + "{\"witness\": " + jsonString(witnesses[w].name) +
                       ", \"reading\": " + value(e.tableText) + ", \"computed\": " + value(e.computedText) +
                       ", \"d\": " + (e.status == EntryStatus::compared ? wideText(e.d) : "null") +
                       ", \"mark\": " + jsonString(markText(e)) + "}";
                first = false;
            }
        out += "]}";
    }
    return out + (shown.empty() ? "]}\n" : "\n ]}\n");
}

// One map line per witness over every argument; '?' where a witness has none.
std::string witnessMapText(const std::vector<Witness>& witnesses, const std::vector<CollatedArgument>& arguments,
                           bool alone) {
    std::vector<std::string> names, characters(witnesses.size()), leads;
    for (const Witness& w : witnesses) names.push_back(w.name);
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i % kMapEntriesPerLine == 0) leads.push_back(arguments[i].argumentText);
        for (size_t w = 0; w < witnesses.size(); ++w) {
            const TableRow* row = witnessRow(witnesses, arguments[i], w);
            const WideInteger d = row ? std::max<WideInteger>(-2, std::min<WideInteger>(2, row->entry.d)) : 0;
            characters[w] += row ? mapCharacter(outcomeOf(row->entry.status), static_cast<int64_t>(d)) : '?';
        }
    }
    return errorMapText(writeWitnessMap(names, characters, leads, mapColouring()), alone);
}

std::vector<std::string> collationSummary(const std::vector<Witness>& witnesses,
                                          const std::vector<CollatedArgument>& arguments) {
    std::vector<std::string> lines;
    for (const Witness& w : witnesses) {
        lines.push_back("witness " + w.name + ": " + w.path);
        std::vector<ComparedEntry> entries;
        for (const TableRow& row : w.rows) entries.push_back(row.entry);
        for (const std::string& line : summaryLines(summarizeTable(entries))) lines.push_back("  " + line);
    }
    for (const std::string& line : collationSummaryLines(summarizeCollation(arguments, witnesses), witnesses))
        lines.push_back(line);
    return lines;
}

void writeCollation(const Run& run, const std::vector<Witness>& witnesses, const std::vector<CollatedArgument>& arguments) {
    const TableSettings& s = settingsOf(run);
    if (run.options.mapOnly) {
        writeOut(witnessMapText(witnesses, arguments, true));
        return;
    }
    std::vector<const CollatedArgument*> shown;
    for (const CollatedArgument& a : arguments)
        if (!run.options.variants || a.variant) shown.push_back(&a);
    reportSettingsAside(run);
    const TableFormat f = run.options.format;
    if (f == TableFormat::json)
        writeOut(collationJson(run, witnesses, shown));
    else {
        OutputTable table = f == TableFormat::text ? collationTable(witnesses, shown) : longCollationTable(witnesses, shown);
        table.numerals = numeralsOf(s);
        writeOut(writeTable(table, f, describeSettings(s, useOf(run)), settingsJson(s)));
    }
    const std::string summary = prefixedLines(collationSummary(witnesses, arguments));
    if (f != TableFormat::text) {
        std::fputs(summary.c_str(), stderr);
        return;
    }
    writeOut(summary);
    writeOut(witnessMapText(witnesses, arguments, false));
}

// --plot with several witnesses: each one's markers in its own colour and shape.
int writeWitnessesPlot(Run& run, const std::vector<Witness>& witnesses) {
    if (run.options.plotFile.empty()) return run.status;
    std::vector<PlotWitness> plotted;
    for (const Witness& w : witnesses) plotted.push_back(PlotWitness{w.name, pictureEntries(w.rows)});
    const std::string svg = writeWitnessPlot(plotted, pictureLegend(settingsOf(run)), settingsOf(run).mode);
    std::string why;
    if (standardOutputCondition() != OutputCondition::good) return run.status;
    if (!writeTextFile(run.options.plotFile.c_str(), svg, why)) return refuse(why);
    return run.status;
}

int collateTable(Run& run) {
    std::vector<Witness> witnesses;
    if (!readWitnesses(run, witnesses)) return kUsage;
    Alignment alignment = alignedWitnesses(run, witnesses);
    if (!alignment.arguments.empty() && !keysComplete(alignment.arguments.front().argument))
        return refuse("--keys " + settingsOf(run).keys + ": the keys end inside a command");
    compareWitnesses(run, witnesses, alignment.arguments);
    writeCollation(run, witnesses, alignment.arguments);
    return writeWitnessesPlot(run, witnesses);
}

// ---- Fitting ----------------------------------------------------------------

// The rows a fit is scored on: the one table's, or the chosen witness's
// (--fit-witness, the first by default) with every witness read beside it.
std::string fittedWitness(const Run& run) {
    return run.options.fitWitness.empty() ? run.options.witnesses.front().name : run.options.fitWitness;
}

std::vector<TableRow> fittedRows(Run& run, std::vector<Witness>& witnesses, Alignment& alignment, bool& ok) {
    if (!severalWitnesses(run)) return readCompareFile(run, ok);
    ok = readWitnesses(run, witnesses);
    if (!ok) return {};
    alignment = alignedWitnesses(run, witnesses);
    for (const Witness& w : witnesses)
        if (w.name == fittedWitness(run)) return w.rows;
    return {};  // the options named a witness that is there
}

// The collation at the best value, after the ranking.
int writeFittedCollation(Run& run, std::vector<Witness>& witnesses, std::vector<CollatedArgument>& arguments,
                         const std::string& chosen) {
    compareWitnesses(run, witnesses, arguments);
    if (run.options.format == TableFormat::text) {
        writeOut("\n");
        writeCollation(run, witnesses, arguments);
    } else {
        std::fprintf(stderr, "# best %s\n", chosen.c_str());
        std::fputs(prefixedLines(collationSummary(witnesses, arguments)).c_str(), stderr);
    }
    return writeWitnessesPlot(run, witnesses);
}

// "LOW..HIGH/STEP"
bool readGrid(const Run& run, const std::string& text, ArgumentRange& grid, std::string& why) {
    const size_t dots = text.find("..");
    const size_t slash = text.rfind('/');
    if (dots == std::string::npos || slash == std::string::npos || slash < dots) {
        why = "--fit " + echoedText(text) + ": the grid is written N=LOW..HIGH/STEP";
        return false;
    }
    const TableSettings& s = settingsOf(run);
    return readRange({"--fit", "--fit", "--fit"},
                     {text.substr(0, dots), text.substr(dots + 2, slash - dots - 2), text.substr(slash + 1)},
                     "--fit " + echoedText(text), s, grid, why);
}

std::string trueSquaresText(long double sum) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4Lf", sum);
    return text;
}

std::string placeText(const Run& run, const FitParameter& parameter, long long place) {
    TableValue value;
    return argumentAt(parameter.grid, place, value) ? valueText(value, settingsOf(run).mode) : "?";
}

// "LOW..HIGH", one value alone, "none"; said when it has gaps.
std::string intervalText(const Run& run, const FitParameter& parameter, const GridInterval& interval) {
    if (interval.count == 0) return "none";
    std::string text = placeText(run, parameter, interval.low);
    if (interval.high != interval.low) text += ".." + placeText(run, parameter, interval.high);
    return interval.contiguous() ? text : text + " not contiguous";
}

std::string memoryName(int field) { return "memory " + std::to_string(field); }

// Each row's own values with d = 0 (empty for a row not compared); the fit
// compared the rows compared as read, in order.
std::vector<std::string> fitsForTexts(const Run& run, const FitParameter& parameter,
                                      const std::vector<GridInterval>& entries, const std::vector<TableRow>& rows) {
    std::vector<std::string> texts;
    std::size_t next = 0;
    for (const TableRow& row : rows)
        texts.push_back(row.entry.status == EntryStatus::compared && next < entries.size()
                            ? intervalText(run, parameter, entries[next++])
                            : "");
    return texts;
}

struct FitReport {
    std::vector<std::string> lines;  // after the ranking: the search, the intervals, the outliers
    std::vector<std::string> outlierArguments;
    std::string json;  // the same, as members of the json object
};

FitReport fitReport(const Run& run, const FitRequest& request, const FitOutcome& outcome,
                    const std::vector<TableRow>& rows) {
    FitReport report;
    const FitSearchResult& search = outcome.search;
    const char* unit = request.parameters.size() == 1 ? " values" : " candidates";
    report.lines.push_back(std::string(search.wholeGrid ? "whole grid" : "coarse to fine") + ": " +
                           std::to_string(search.computed) + " of " + std::to_string(search.candidates) + unit +
                           " computed; ranked by " + criterionName(request.criterion));
    report.json = "\"search\": " + jsonString(search.wholeGrid ? "whole grid" : "coarse to fine") +
                  ", \"candidates\": " + std::to_string(search.candidates) +
                  ", \"computed\": " + std::to_string(search.computed) +
                  ", \"criterion\": " + jsonString(criterionName(request.criterion)) + ", \"best score for\": {";
    for (std::size_t p = 0; p < search.intervals.size(); ++p) {
        const GridInterval& g = search.intervals[p];
        const std::string text = intervalText(run, request.parameters[p], g);
        report.lines.push_back(memoryName(request.parameters[p].field) + " reaches the best score for " + text + " (" +
                               std::to_string(g.count) + (g.count == 1 ? " value)" : " values)"));
        report.json += (p ? ", " : "") + jsonString(std::to_string(request.parameters[p].field)) + ": " + jsonString(text);
    }
    report.json += "}";
    if (request.entryIntervals && !search.intervals.empty()) {
        std::vector<std::string> compared;
        for (const TableRow& row : rows)
            if (row.entry.status == EntryStatus::compared) compared.push_back(row.entry.argumentText);
        std::string list, json;
        for (std::size_t i : outlierEntries(outcome.entries, search.intervals.front())) {
            report.outlierArguments.push_back(compared[i]);
            list += (list.empty() ? "" : ", ") + compared[i];
            json += (json.empty() ? "" : ", ") + jsonString(compared[i]);
        }
        report.lines.push_back("outliers: " + (list.empty() ? std::string("none") : list));
        report.json += ", \"outliers\": [" + json + "], \"fits for\": [";
        for (std::size_t i = 0; i < compared.size() && i < outcome.entries.size(); ++i)
            report.json += std::string(i ? ",\n  " : "\n  ") + "{\"argument\": " + jsonString(compared[i]) +
                           ", \"fits for\": " + jsonString(intervalText(run, request.parameters.front(), outcome.entries[i])) + "}";
        report.json += compared.empty() ? "]" : "\n ]";
    }
    return report;
}

// The json object with the fit's own members after its entries.
std::string withMembers(std::string json, const std::string& members) {
    const size_t end = json.rfind('}');
    if (end != std::string::npos) json.insert(end, ",\n " + members);
    return json;
}

int fitTable(Run& run) {
    TableSettings& s = run.options.settings;
    FitRequest request;
    std::string why;
    for (const MemoryText& fit : run.options.fits) {
        FitParameter parameter;
        parameter.field = fit.field;
        if (!readGrid(run, fit.value, parameter.grid, why)) return refuse(why);
        const StepCount count = countSteps(parameter.grid, kMostCandidates);
        if (!count.ok) return refuse("--fit " + echoedText(fit.value) + ": " + count.why);
        parameter.count = count.count;
        request.parameters.push_back(parameter);
    }
    FitGrid grid;
    grid.parameters = static_cast<int>(request.parameters.size());
    for (std::size_t p = 0; p < request.parameters.size(); ++p) grid.counts[p] = request.parameters[p].count;
    long long candidates = 0;
    if (!gridCandidates(grid, candidates))
        return refuse("the fit's grid holds more than " + std::to_string(kMostGridCandidates) + " candidates");
    std::vector<Witness> witnesses;
    Alignment alignment;
    bool ok = false;
    std::vector<TableRow> rows = fittedRows(run, witnesses, alignment, ok);
    if (!ok) return kUsage;
    TableValue argument;
    if (firstArgument(rows, argument) && !keysComplete(argument))
        return refuse("--keys " + echoedText(s.keys) + ": the keys end inside a command");

    const bool oneField = request.parameters.size() == 1;
    request.settings = &s;
    request.keys = &run.keys;
    request.rows = &rows;
    request.criterion = run.options.criterion;
    request.jobs = jobsOf(run);
    request.showProgress = standardErrorIsTerminal();
    // For other programs every candidate computed, ranked; to read, the best
    // five. One field's grid is computed whole for each entry's own values.
    request.everyValue = oneField || run.options.format != TableFormat::text;
    request.entryIntervals = oneField;
    const FitOutcome outcome = runFit(request);
    const std::vector<CandidateScore>& ranked = outcome.search.ranked;
    const std::size_t shown = run.options.format == TableFormat::text
                                  ? std::min<std::size_t>(ranked.size(), kRankedCandidates)
                                  : ranked.size();

    OutputTable ranking;
    std::string over;
    for (std::size_t p = 0; p < request.parameters.size(); ++p) {
        ranking.columns.push_back({oneField ? "value" : memoryName(request.parameters[p].field), false});
        over += std::string(p ? " and " : "") + memoryName(run.options.fits[p].field) + " over " + run.options.fits[p].value;
    }
    ranking.columns.push_back({"d != 0", true});
    ranking.columns.push_back({"sum of d squared", true});
    ranking.columns.push_back({"largest |d|", true});
    const bool trueSquares = request.criterion == FitCriterion::trueSquares;
    if (trueSquares) ranking.columns.push_back({"sum of e squared", true});
    std::vector<FieldValue> values;
    for (std::size_t i = 0; i < shown; ++i) {
        const CandidateScore& c = ranked[i];
        std::vector<std::string> row;
        candidateValues(request, c.places, values);
        for (const FieldValue& v : values) row.push_back(valueText(v.value, s.mode));
        row.push_back(std::to_string(c.mismatches));
        row.push_back(sumText(c.sumOfSquares));
        row.push_back(wideText(c.largest));
        if (trueSquares) row.push_back(c.failures > 0 ? "-" : trueSquaresText(c.sumOfTrueSquares));
        ranking.rows.push_back(row);
    }
    if (severalWitnesses(run)) over += " to witness " + fittedWitness(run);
    const std::string fitLine = "fit of " + over + ": " + std::to_string(candidates) +
                                (oneField ? " values; " : " candidates; ") + describeSettings(s, useOf(run));
    const FitReport report = fitReport(run, request, outcome, rows);
    const bool text = run.options.format == TableFormat::text;
    if (run.options.format == TableFormat::tsv || run.options.format == TableFormat::csv)
        std::fprintf(stderr, "# %s\n", fitLine.c_str());
    std::string table = writeTable(ranking, run.options.format, fitLine, settingsJson(s));
    if (run.options.format == TableFormat::json) table = withMembers(table, report.json);
    if (text) table += prefixedLines(report.lines);
    if (!writeOut(table) || ranked.empty()) return run.status;
    if (!text) std::fputs(prefixedLines(report.lines).c_str(), stderr);

    // The best candidate's own table: the settings name it among the memory fields.
    candidateValues(request, ranked.front().places, values);
    std::string chosenText;
    for (const FieldValue& v : values) {
        MemorySetting chosen;
        chosen.field = v.field;
        chosen.text = valueText(v.value, s.mode);
        chosen.value = v.value;
        s.memory.push_back(chosen);
        chosenText += (chosenText.empty() ? "" : ", ") + memoryName(chosen.field) + " = " + chosen.text;
    }
    std::vector<std::string> fitsFor;
    if (request.entryIntervals) fitsFor = fitsForTexts(run, request.parameters.front(), outcome.entries, rows);
    engineStart(s, run.keys);
    if (severalWitnesses(run))
        return writeFittedCollation(run, witnesses, alignment.arguments, std::string(oneField ? "value" : "values") + ": " + chosenText);
    const std::vector<ComparedEntry> entries = compareRows(run, rows);
    if (run.options.trueValues) trueValuesStart(s, run.keys, why);
    const std::vector<TrueCells> truth = trueCellsOf(run, rows);
    if (text) {
        writeOut("\n");
        writeComparison(run, rows, entries, truth, request.entryIntervals ? &fitsFor : nullptr);
    } else {
        std::fprintf(stderr, "# best %s: %s\n", oneField ? "value" : "values", chosenText.c_str());
        std::fputs(prefixedLines(summaryLines(summaryOf(run, entries))).c_str(), stderr);
        writeTrueSummary(run, trueErrorsOf(rows, truth), true,
                         [&rows](long long r) { return rows[static_cast<std::size_t>(r)].entry.argumentText; });
        if (run.options.format != TableFormat::json) {
            std::string lines;
            for (std::size_t r = 0; r < fitsFor.size(); ++r)
                if (!fitsFor[r].empty()) lines += "# " + rows[r].entry.argumentText + " fits for " + fitsFor[r] + "\n";
            std::fputs(lines.c_str(), stderr);
        }
    }
    return writePlot(run, rows, truth);
}

// ---- Tables of two arguments ----------------------------------------------

int secondField(const Run& run) { return run.options.secondField >= 0 ? run.options.secondField : kSecondInY; }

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

std::string gridCellText(const ComparedEntry& e) {
    switch (e.status) {
        case EntryStatus::compared: {
            const std::string mark = markText(e);
            return e.computedText + " " + wideText(e.d) + (mark.empty() ? "" : " " + mark);
        }
        case EntryStatus::missing: return e.tableText;
        case EntryStatus::failed: return "error: " + e.computedText;
        case EntryStatus::unreadable: break;
    }
    return "?";
}

std::string gridJson(const Run& run, const std::vector<std::string>& firsts, const std::vector<std::string>& seconds,
                     const std::vector<std::vector<std::vector<std::string>>>& cells,
                     const std::vector<OutputColumn>& columns) {
    std::string out = "{\"settings\": " + settingsJson(settingsOf(run)) + ", \"rows\": [";
    for (size_t r = 0; r < firsts.size(); ++r) {
        out += (r ? ",\n  " : "\n  ") + std::string("{\"argument\": ") + jsonString(firsts[r]) + ", \"cells\": [";
        for (size_t c = 0; c < seconds.size(); ++c) {
            out += (c ? ", " : "") + std::string("{\"argument 2\": ") + jsonString(seconds[c]);
            for (size_t k = 0; k < columns.size(); ++k) {
                const std::string& text = cells[r][c][k];
                out += ", " + jsonString(columns[k].name) + ": " +
                       (columns[k].numeric ? (text.empty() ? "null" : text) : jsonString(text));
            }
            out += "}";
        }
        out += "]}";
    }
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
        case TableFormat::text: writeOut("# " + describeSettings(s, useOf(run)) + "\n" + writeGridText(seconds, textRows)); return;
        case TableFormat::json: writeOut(gridJson(run, firsts, seconds, cells, columns)); return;
        case TableFormat::tsv:
        case TableFormat::csv: break;
    }
    OutputTable table;
    table.columns = {{"argument 1", false}, {"argument 2", false}};
    table.columns.insert(table.columns.end(), columns.begin(), columns.end());
    for (size_t r = 0; r < firsts.size(); ++r)
        for (size_t c = 0; c < seconds.size(); ++c) {
            std::vector<std::string> row = {firsts[r], seconds[c]};
            row.insert(row.end(), cells[r][c].begin(), cells[r][c].end());
            table.rows.push_back(std::move(row));
        }
    writeOut(writeTable(table, run.options.format, describeSettings(s, useOf(run)), settingsJson(s)));
}

int compareGrid(Run& run, const std::string& path, const TableFileLines& lines) {
    const TableSettings& s = settingsOf(run);
    if (const std::string mistake = gridMistake(run.options); !mistake.empty()) return refuse(path + " is a grid: " + mistake);
    GridTable grid = readGrid(lines, s.mode, s.integerGroups);
    for (const GridProblem& p : grid.problems) reportLine(run, path, p.line, p.why);
    const int field = secondField(run);
    bool checked = false;
    std::vector<ComparedEntry> entries;
    std::vector<std::string> firsts, seconds;
    std::vector<std::vector<std::vector<std::string>>> cells;
    std::vector<std::vector<std::string>> textRows;
    std::vector<std::vector<ColumnValue>> tableValues;
    for (const GridColumn& column : grid.columns) seconds.push_back(column.text);
    for (GridRow& row : grid.rows) {
        if (!row.argumentRead) continue;
        firsts.push_back(row.argumentText);
        cells.emplace_back();
        tableValues.emplace_back();
        textRows.push_back({row.argumentText});
        for (size_t c = 0; c < row.cells.size(); ++c) {
            TableRow& cell = row.cells[c];
            if (cell.entry.status != EntryStatus::unreadable) {
                const EngineEntry computed = engineRunCell(row.argument, grid.columns[c].value, field);
                if (!checked && computed.incomplete) return refuse("--keys " + s.keys + ": the keys end inside a command");
                checked = true;
                compareRow(cell, computedOf(computed), s.mode, s.cut);
            }
            const ComparedEntry& e = cell.entry;
            const bool compared = e.status == EntryStatus::compared;
            cells.back().push_back({e.computedText, e.tableText, compared ? wideText(e.d) : "", markText(e)});
            tableValues.back().push_back(ColumnValue{compared, cell.table});
            textRows.back().push_back(gridCellText(e));
            entries.push_back(e);
        }
    }
    const std::string map = gridMapOf(grid);
    if (run.options.mapOnly) {
        writeOut(map);
        return run.status;
    }
    writeGrid(run, firsts, seconds, cells, {{"computed", false}, {"table", false}, {"d", true}, {"mark", false}},
              textRows);
    if (run.options.differences) writeOut(gridDifferencesText(firsts, seconds, tableValues, s.mode));
    std::vector<std::string> summary = summaryLines(summarizeTable(entries));
    const std::vector<std::string> own = gridSummaryLines(grid);
    summary.insert(summary.end(), own.begin(), own.end());
    writeSummary(run, summary);
    if (run.options.format == TableFormat::text) writeOut(errorMapText(map, false));
    if (run.options.plotFile.empty() || standardOutputCondition() != OutputCondition::good) return run.status;
    std::string why;
    if (!writeTextFile(run.options.plotFile.c_str(), writeSvgGrid(grid, describeSettings(s, useOf(run))), why)) return refuse(why);
    return run.status;
}

int compareGridFile(Run& run) {
    const std::string& path = run.options.compareFile;
    std::string text, why;
    TableFileLines lines;
    if (!readSourceLines(run, path, text, lines, why)) return refuse(why);
    return compareGrid(run, path, lines);
}

// The first arguments of a computed grid: --from/--to/--step or --args.
bool gridFirsts(Run& run, std::vector<TableValue>& values, std::string& why) {
    const TableSettings& s = settingsOf(run);
    if (!run.options.argumentsFile.empty()) {
        const std::string& path = run.options.argumentsFile;
        std::string text;
        TableFileLines lines;
        if (!readLines(path, text, lines, why)) return false;
        for (const TableFileLine& line : lines.lines) {
            TableValue argument;
            if (readOption("argument", std::string(line.columns.front()), s, argument, why))
                values.push_back(argument);
            else
                reportLine(run, path, line.line, why);
        }
        return true;
    }
    ArgumentRange range;
    const std::string written = "--from " + run.options.from + " --to " + run.options.to + " --step " + run.options.step;
    if (!readRange({"--from", "--to", "--step"}, {run.options.from, run.options.to, run.options.step}, written, s, range, why))
        return false;
    const StepCount count = countSteps(range, kMostEntries);
    if (!count.ok || !rangeFits(range, count.count)) {
        why = written + ": " + (count.ok ? "an argument of the range does not fit" : count.why);
        return false;
    }
    for (long long i = 0; i < count.count; ++i) {
        TableValue argument;
        argumentAt(range, i, argument);
        values.push_back(argument);
    }
    return true;
}

int computeGrid(Run& run) {
    const TableSettings& s = settingsOf(run);
    std::vector<TableValue> firstValues, secondValues;
    std::string why;
    if (!gridFirsts(run, firstValues, why)) return refuse(why);
    ArgumentRange range;
    const std::string written =
        "--from2 " + run.options.from2 + " --to2 " + run.options.to2 + " --step2 " + run.options.step2;
    if (!readRange({"--from2", "--to2", "--step2"}, {run.options.from2, run.options.to2, run.options.step2}, written, s,
                   range, why))
        return refuse(why);
    const StepCount count = countSteps(range, kMostEntries);
    if (!count.ok) return refuse(written + ": " + count.why);
    if (!rangeFits(range, count.count)) return refuse("an argument of the range does not fit");
    if (static_cast<long long>(firstValues.size()) * count.count > kMostEntries)
        return refuse("the grid holds more than " + std::to_string(kMostEntries) + " cells");
    for (long long i = 0; i < count.count; ++i) {
        TableValue argument;
        argumentAt(range, i, argument);
        secondValues.push_back(argument);
    }
    const int field = secondField(run);
    if (!firstValues.empty() && engineRunCell(firstValues.front(), secondValues.front(), field).incomplete)
        return refuse("--keys " + s.keys + ": the keys end inside a command");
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
            const std::string text = computed.ok ? resultText(s, computed.value) : "error: " + computed.message;
            values.back().push_back(ColumnValue{computed.ok, computed.value});
            cells.back().push_back({text});
            textRows.back().push_back(text);
        }
    }
    writeGrid(run, firsts, seconds, cells, {{"value", false}}, textRows);
    if (run.options.differences) writeOut(gridDifferencesText(firsts, seconds, values, s.mode));
    return run.status;
}

// ---- Writing a DISHAS table content ---------------------------------------

// The fractional places of a value in the calculator's notation.
int fractionalPlaces(const std::string& text) {
    const size_t mark = text.find(';');
    if (mark == std::string::npos || mark + 1 == text.size()) return 0;
    return 1 + static_cast<int>(std::count(text.begin() + static_cast<long>(mark), text.end(), ','));
}

int mostPlaces(const std::vector<std::string>& texts) {
    int most = 0;
    for (const std::string& text : texts) most = std::max(most, fractionalPlaces(text));
    return most;
}

// --format dishas: the computed table, or the compared table's own values.
int writeDishasTable(Run& run) {
    const TableSettings& s = settingsOf(run);
    std::vector<std::string> arguments, values;
    std::vector<DishasCell> kept, keptArguments;  // the cells read of a table content, beside `values`
    if (!run.options.compareFile.empty()) {
        bool ok = false;
        std::vector<TableRow> rows = readCompareFile(run, ok);
        if (!ok) return kUsage;
        const bool fromContent = run.readCells.size() == rows.size();
        for (size_t r = 0; r < rows.size(); ++r) {
            const TableRow& row = rows[r];
            if (row.entry.status == EntryStatus::unreadable) continue;
            arguments.push_back(valueText(row.entry.argument, s.mode));
            values.push_back(row.entry.status == EntryStatus::missing ? "-"
                                                                      : valueTextAtPlaces(row.table, s.mode, row.entry.places));
            if (fromContent) {
                kept.push_back(run.readCells[r]);
                keptArguments.push_back(run.readArguments[r]);
            }
        }
    } else {
        std::vector<TableValue> firsts;
        std::string why;
        if (!gridFirsts(run, firsts, why)) return refuse(why);
        if (!firsts.empty() && !keysComplete(firsts.front()))
            return refuse("--keys " + s.keys + ": the keys end inside a command");
        for (const TableValue& argument : firsts) {
            const ComputedValue computed = computedOf(engineRun(argument));
            arguments.push_back(valueText(argument, s.mode));
            values.push_back(computed.ok ? resultText(s, computed.value) : "-");
            if (!computed.ok) std::fprintf(stderr, "# %s: error: %s\n", arguments.back().c_str(), computed.message.c_str());
        }
    }
    int argumentPlaces = mostPlaces(arguments);
    int valuePlaces = s.places != kAllPlaces ? s.places : mostPlaces(values);
    std::vector<DishasCell> argumentCells, entryCells;
    for (size_t i = 0; i < arguments.size(); ++i) {
        argumentCells.push_back(dishasCell(arguments[i], argumentPlaces));
        entryCells.push_back(dishasCell(values[i], valuePlaces));
    }
    if (!kept.empty()) {
        // A table content's own cells, as it wrote them.
        argumentCells = keptArguments;
        entryCells = kept;
        argumentPlaces = run.readNumbers[0].fractionalPlaces;
        valuePlaces = run.readNumbers[2].fractionalPlaces;
    }
    std::fprintf(stderr, "# %s\n", describeSettings(s, useOf(run)).c_str());
    writeOut(writeDishas(argumentCells, entryCells, argumentPlaces, valuePlaces));
    return run.status;
}

// ---- A table for an edition: LaTeX -----------------------------------------

int writeLatex(Run& run) {
    const TableSettings& s = settingsOf(run);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> notes;
    std::vector<LatexColumn> columns;
    if (!run.options.compareFile.empty()) {
        bool ok = false;
        std::vector<TableRow> read = readCompareFile(run, ok);
        if (!ok) return kUsage;
        TableValue argument;
        if (firstArgument(read, argument) && !keysComplete(argument))
            return refuse("--keys " + s.keys + ": the keys end inside a command");
        const std::vector<ComparedEntry> entries = compareRows(run, read);
        columns = {{"argument", true}, {"computed", true}, {"table", true}, {"d", false}, {"mark", false}};
        for (const TableRow& row : read) {
            const ComparedEntry& e = row.entry;
            if (e.status == EntryStatus::unreadable) continue;
            const bool compared = e.status == EntryStatus::compared;
            const bool tableRead = e.status != EntryStatus::missing;
            rows.push_back({valueText(e.argument, s.mode), compared ? e.computedText : "",
                            tableRead ? valueTextAtPlaces(row.table, s.mode, e.places) : e.tableText,
                            compared ? wideText(e.d) : "", markText(e)});
        }
        notes = summaryLines(summarizeTable(entries));
        std::fputs(prefixedLines(notes).c_str(), stderr);
    } else {
        std::vector<TableValue> firsts;
        std::string why;
        if (!gridFirsts(run, firsts, why)) return refuse(why);
        if (!firsts.empty() && !keysComplete(firsts.front()))
            return refuse("--keys " + s.keys + ": the keys end inside a command");
        columns = {{"argument", true}, {"value", true}};
        for (const TableValue& argument : firsts) {
            const ComputedValue computed = computedOf(engineRun(argument));
            rows.push_back({valueText(argument, s.mode), computed.ok ? resultText(s, computed.value) : ""});
            if (!computed.ok) notes.push_back(rows.back().front() + ": error: " + computed.message);
        }
    }
    std::fprintf(stderr, "# %s\n", describeSettings(s, useOf(run)).c_str());
    writeOut(writeLatexTable(columns, rows, describeSettings(s, useOf(run)), notes));
    return run.status;
}

// --compare's one file read as a grid when its lines are one.
bool recognisedGrid(Run& run, std::string& text, TableFileLines& lines) {
    if (!gridMayBeRecognised(run.options)) return false;
    std::string why;
    Run probe;  // what it reads of a table content is read again where it is compared
    if (!readSourceLines(probe, run.options.compareFile, text, lines, why)) return false;  // reported later
    if (!looksLikeGrid(lines)) return false;
    run.cellNotes = probe.cellNotes;
    return true;
}

bool readMemorySettings(Run& run, std::string& why) {
    TableSettings& s = run.options.settings;
    for (const MemoryText& m : run.options.memory) {
        MemorySetting setting;
        setting.field = m.field;
        setting.text = m.value;
        if (!readOption("--set " + std::to_string(m.field) + "=", m.value, s, setting.value, why)) return false;
        s.memory.push_back(setting);
    }
    return true;
}

}  // namespace

namespace {

int dispatchTable(Run& run);

int runTable(int count, const char* const* words) {
    Run run;
    run.options = readTableOptions(count, words, 2);
    if (run.options.showHelp) {
        writeOut(tableUsageText());
        return kAllRead;
    }
    if (!run.options.mistake.empty()) return refuse(run.options.mistake + " (see talmorix table --help)");
    const KeyScript script = parseKeyScript(run.options.settings.keys);
    if (!script.ok)
        return refuse("--keys " + echoedText(run.options.settings.keys) + ", column " + std::to_string(script.column) + ": " +
                      script.error);
    run.keys = script.keys;
    // However it is spelt or linked, the plot must not take the place of the table it shows.
    const TableOptions& o = run.options;
    for (const WitnessSource& w : o.witnesses)
        if (!o.plotFile.empty() && sameFile(o.plotFile.c_str(), w.path.c_str()))
            return refuse("--plot " + echoedText(o.plotFile) + " would write over the table " + echoedText(w.path));
    std::string why;
    if (!readMemorySettings(run, why)) return refuse(why);
    engineStart(run.options.settings, run.keys);
    if (run.options.trueValues && !trueValuesStart(run.options.settings, run.keys, why)) return refuse(why);
    const int status = dispatchTable(run);
    // What a table content's cells carry follows the table, as its summary does.
    if (!run.cellNotes.empty() && status != kUsage) {
        const std::string notes = prefixedLines(run.cellNotes);
        if (run.options.format == TableFormat::text)
            writeOut(notes);
        else
            std::fputs(notes.c_str(), stderr);
    }
    return status;
}

int dispatchTable(Run& run) {
    if (run.options.dishasOut) return writeDishasTable(run);
    if (run.options.latexOut) return writeLatex(run);
    if (run.options.gridGiven) return compareGridFile(run);
    if (!run.options.from2.empty()) return computeGrid(run);
    if (std::string text; !run.options.compareFile.empty()) {
        TableFileLines lines;
        if (recognisedGrid(run, text, lines)) return compareGrid(run, run.options.compareFile, lines);
    }
    if (run.options.secondField >= 0)
        return refuse("--arg2 goes with two arguments: " + run.options.compareFile + " has one");
    if (run.options.formulas.size() > 1) return rankFormulas(run);
    if (!run.options.fits.empty()) return fitTable(run);
    if (severalWitnesses(run)) return collateTable(run);
    if (!run.options.compareFile.empty()) return compareTable(run);
    if (!run.options.argumentsFile.empty()) return computeListed(run);
    return computeRange(run);
}

}  // namespace

int runTableCommand(int count, const char* const* words) { return statusAfterOutput(runTable(count, words), "talmorix table"); }

}  // namespace talmorix
