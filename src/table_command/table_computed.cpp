/*
 * Computes a table with the engine from a range or a listed file of arguments, and writes it as it
 * goes. Both entry points check their arguments, try the keys on the first one, and then share one
 * writer. That writer hands streamRows callbacks to measure, begin, write and take, so rows are
 * computed in chunks and the table is never held whole. Each chunk carries its rows' outcomes
 * behind its text, and taking the chunks in order rebuilds the row numbers for the closing summary
 * of e. The argument readers also serve callers that want the plain list.
 */
#include "table_command/table_computed.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "system/standard_output.h"

namespace talmorix {

namespace {

// The arguments of a computed table: a range's, each made when it is
// wanted, or those read from a file.
struct TableArguments {
    // Both pointers are borrowed, so what they point to must outlive the writing. One of them is
    // set; `listed` wins if both are.
    const ArgumentRange* range = nullptr;
    const std::vector<TableValue>* listed = nullptr;
    long long count = 0;
};

// `i` must lie in 0 ... count-1, since neither branch checks it.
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
    // One vector is reused for all rows, so a callback must use or copy the cells before it
    // returns. With both options on there are six: argument, value, two true cells, then the
    // differences at 4 and 5.
    std::vector<std::string> cells((run.options.differences ? 4 : 2) + (truth ? 2 : 0));
    const std::size_t differencesAt = truth ? 4 : 2;
    ColumnValue twoBefore, oneBefore;
    // A chunk starting at row 100 begins at 98, so that its first row has both predecessors; one
    // starting at 1 begins at 0. These lead-in rows are computed but not passed on.
    for (long long i = differences ? std::max(0LL, first - 2) : first; i < end; ++i) {
        const TableValue argument = argumentOf(arguments, i);
        if (argumentsOnly) {
            cells[0] = valueText(argument, s.mode);
            row(i, cells);
            continue;
        }
        const ComputedValue computed = computedOf(engineRun(argument));
        // The ok flag travels with the value, so a failed row still takes its place among the
        // predecessors of the next two.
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
                // Row 0 has no predecessor and row 1 has one; null tells rowDifferences which are
                // absent.
                RowDifferences d = rowDifferences(i >= 2 ? &twoBefore : nullptr,
                                                  i >= 1 ? &oneBefore : nullptr, value, s.mode);
                cells[differencesAt] = std::move(d.first);
                cells[differencesAt + 1] = std::move(d.second);
            }
            row(i, cells);
        }
        // Shifted for the lead-in rows too, which is what fills both entries before `first` is
        // reached.
        twoBefore = oneBefore;
        oneBefore = value;
    }
}

// The table is written as its rows are computed, chunk by chunk; a text
// table's column widths come from a first pass over its rows: over the
// arguments alone, unless the value's column is followed by others.
int writeComputedTable(Run& run, const TableArguments& arguments) {
    const TableSettings& s = settingsOf(run);
    // The columns must stand in the order in which computedRows fills its cells: true values
    // before differences.
    std::vector<OutputColumn> columns = {{"argument", false, true}, {"value", false, true}};
    if (run.options.trueValues) columns.insert(columns.end(), kTrueColumns.begin(), kTrueColumns.end());
    if (run.options.differences) columns.insert(columns.end(), kDifferenceColumns.begin(), kDifferenceColumns.end());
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
        // `argumentsOnly` is captured by copy because it is local to this block, which ends before
        // streamRows calls the function.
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
        // The flag `i == 0` marks the first row of the whole table, not of the chunk, so later
        // chunks continue the same table.
        computedRows(
            run, arguments, first, end, false,
            [&](long long i, const std::vector<std::string>& cells) { appendTableRow(measured, cells, i == 0, text); },
            &outcomes);
        const uint64_t bytes = text.size();
        to.append(reinterpret_cast<const char*>(&bytes), sizeof bytes);
        to += text;
        // The outcomes are copied as raw bytes, so TrueOutcome must stay trivially copyable,
        // without pointers to owned data. Without true values there are none and the chunk ends
        // with its text.
        to.append(reinterpret_cast<const char*>(outcomes.data()), outcomes.size() * sizeof(TrueOutcome));
    };
    TrueErrors errors;
    long long next = 0;
    // A text of 120 bytes has its length in bytes 0 to 7, itself in 8 to 127, and its outcomes
    // from 128 on.
    rows.take = [&](std::string_view chunk) {
        uint64_t bytes = 0;
        std::memcpy(&bytes, chunk.data(), sizeof bytes);
        if (!writeOut(chunk.substr(sizeof bytes, bytes))) return false;
        for (size_t at = sizeof bytes + bytes; at + sizeof(TrueOutcome) <= chunk.size(); at += sizeof(TrueOutcome)) {
            TrueOutcome o;
            // Copied out rather than cast, as a text of arbitrary length leaves the outcomes
            // unaligned.
            std::memcpy(&o, chunk.data() + at, sizeof o);
            // `next` is the row's number only because chunks are taken in row order and each row
            // leaves one outcome.
            addTrueOutcome(errors, o, next++);
        }
        return true;
    };
    streamRows(rows, jobsOf(run), progressBar());
    writeOut(tableEnd(shape, arguments.count > 0));
    // The summary needs only row numbers, since an argument's text can be made again from its
    // number.
    if (standardOutputCondition() == OutputCondition::good)
        writeTrueSummary(run, errors, false,
                         [&](long long row) { return valueText(argumentOf(arguments, row), s.mode); });
    return run.status;
}

}  // namespace

int computeRange(Run& run) {
    const TableSettings& s = settingsOf(run);
    ArgumentRange range;
    std::string why;
    const std::string written = rangeText({"--from", "--to", "--step"}, {run.options.from, run.options.to, run.options.step});
    if (!readRange({"--from", "--to", "--step"}, {run.options.from, run.options.to, run.options.step}, written, s, range, why))
        return refuse(why);
    const StepCount count = countSteps(range, kMostEntries);
    if (!count.ok) return refuse(written + ": " + count.why);
    // Must come before the first argumentOf, which does not look at whether argumentAt succeeded.
    if (!rangeFits(range, count.count)) return refuse("an argument of the range does not fit");
    TableArguments arguments;
    // `range` is a local, borrowed until writeComputedTable has returned.
    arguments.range = &range;
    arguments.count = count.count;
    if (!keysComplete(argumentOf(arguments, 0)))
        return refuseIncompleteKeys(run);
    return writeComputedTable(run, arguments);
}

namespace {

// The arguments of the --args file, each line that cannot be read reported
// as FILE:LINE; false with `why` when the file cannot be read.
bool readListedArguments(Run& run, std::vector<TableValue>& values, std::string& why) {
    const std::string& path = run.options.argumentsFile;
    std::string text;
    TableFileLines lines;
    if (!readLines(path, text, lines, why)) return false;
    // Only the first column is read. A line that fails is reported and skipped, so later rows move
    // up and row numbers count values, not file lines. `why` may therefore hold a line's reason
    // even when the result is true.
    for (const TableFileLine& line : lines.lines) {
        TableValue argument;
        if (readOption("argument", std::string(line.columns.front()), settingsOf(run), argument, why))
            values.push_back(argument);
        else
            reportLine(run, path, line.line, why);
    }
    return true;
}

}  // namespace

int computeListed(Run& run) {
    std::vector<TableValue> arguments;
    // The refusal has already been told by computedArguments, so only the status is left to
    // return.
    if (!computedArguments(run, arguments)) return kUsage;
    TableArguments listed;
    listed.listed = &arguments;
    listed.count = static_cast<long long>(arguments.size());
    return writeComputedTable(run, listed);
}

// An arguments file takes precedence over the range options. On false the caller has to tell
// `why`; nothing is refused here.
bool gridFirsts(Run& run, std::vector<TableValue>& values, std::string& why) {
    const TableSettings& s = settingsOf(run);
    if (!run.options.argumentsFile.empty()) return readListedArguments(run, values, why);
    return rangeArguments({"--from", "--to", "--step"}, {run.options.from, run.options.to, run.options.step}, s, values,
                          why);
}

bool computedArguments(Run& run, std::vector<TableValue>& values) {
    std::string why;
    if (!gridFirsts(run, values, why)) {
        refuse(why);
        return false;
    }
    // An empty list passes, there being no argument to try the keys on; computeListed then writes
    // a table without rows.
    if (values.empty() || keysComplete(values.front())) return true;
    refuseIncompleteKeys(run);
    return false;
}

}  // namespace talmorix
