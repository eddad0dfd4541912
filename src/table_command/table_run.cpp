/*
 * Turns what was typed for a table run into values, ranges and lines, and decides where everything
 * beside the table is written. The readers return false with a message in `why`, naming the
 * option, range or file, which a caller can hand to refuse(). Run carries state between calls:
 * readCompareSource fills its content, and contentCell, markWithCell and contentJson look cells up
 * there, so they find nothing until it has been read. reportLine lowers run.status, and
 * writePlotFile hands that status back as the run's result.
 */
#include "table_command/table_run.h"

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "notation/echoed_text.h"
#include "system/standard_output.h"
#include "system/text_files.h"
#include "system/worker_processes.h"

namespace talmorix {

// Hands back kUsage so that a caller can print the reason and leave in one statement, `return
// refuse(why)`. run.status is not touched, so the returned value has to be passed on.
int refuse(const std::string& why) {
    std::fprintf(stderr, "talmorix table: %s\n", why.c_str());
    return kUsage;
}

bool writeOut(std::string_view text) { return writeStandardOutput(text); }

std::string prefixedLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "# " + line + "\n";
    return out;
}

// `value` is written only after both checks pass, so a refused option leaves it as it was.
// `reading` is overwritten in any case; readRange needs it because readDecimalSteps works from the
// readings, not from the values.
bool readOption(const std::string& option, const std::string& text, const TableSettings& settings, TableValue& value,
                std::string& why, ValueReading& reading) {
    reading = readValueText(text, settings.mode, settings.integerGroups, settings.letters);
    if (!reading.ok) {
        why = option + " " + echoedText(text) + ": " + reading.why;
        return false;
    }
    // Text can be a well-formed number and still belong to the other number system, which would
    // leave the wrong member of `value` filled for this mode.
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

std::string rangeText(const std::string (&options)[3], const std::string (&texts)[3]) {
    return options[0] + " " + echoedText(texts[0]) + " " + options[1] + " " + echoedText(texts[1]) + " " + options[2] +
           " " + echoedText(texts[2]);
}

// The chain stops at the first option that fails, and that message already names its option. Only
// a failure of readDecimalSteps concerns all three together, so only then is the whole range put
// in front. After a failure `range` may be partly filled.
bool readRange(const std::string (&options)[3], const std::string (&texts)[3], const std::string& written,
               const TableSettings& settings, ArgumentRange& range, std::string& why) {
    ValueReading from, to, step;
    if (!readOption(options[0], texts[0], settings, range.from, why, from) ||
        !readOption(options[1], texts[1], settings, range.to, why, to) ||
        !readOption(options[2], texts[2], settings, range.step, why, step))
        return false;
    // readOption has held all three values to the mode's number system, so `from` speaks for the
    // others. A sexagesimal range is finished here and its `decimal` member stays untouched.
    if (!range.from.isDecimal || readDecimalSteps(from, to, step, range.decimal, why)) return true;
    why = written + ": " + why;
    return false;
}

// Arguments are appended, so entries already in `values` stay. All checks come before the loop,
// and a refused range adds nothing.
bool rangeArguments(const std::string (&options)[3], const std::string (&texts)[3], const TableSettings& settings,
                    std::vector<TableValue>& values, std::string& why) {
    ArgumentRange range;
    const std::string written = rangeText(options, texts);
    if (!readRange(options, texts, written, settings, range, why)) return false;
    const StepCount count = countSteps(range, kMostEntries);
    if (!count.ok || !rangeFits(range, count.count)) {
        // count.ok still true here means that the count was found but rangeFits refused it;
        // otherwise countSteps has given its own reason.
        why = written + ": " + (count.ok ? "an argument of the range does not fit" : count.why);
        return false;
    }
    // Each argument is worked out from its index, not from the argument before it, so the entries
    // do not depend on one another.
    for (long long i = 0; i < count.count; ++i) {
        TableValue argument;
        argumentAt(range, i, argument);
        values.push_back(argument);
    }
    return true;
}

// "places" is always present and is null for all places, while "each step", "second argument in
// memory" and "method" are left out when unset. Memory fields become quoted names, as json
// requires: field 1 typed as 5 gives {"1": "5"}.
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
           (s.secondField < 0 ? "" : ", \"second argument in memory\": " + std::to_string(s.secondField)) +
           (s.method.empty() ? "" : ", \"method\": " + jsonString(s.method)) + "}";
}

const TableSettings& settingsOf(const Run& run) { return run.options.settings; }

// An empty compare file name is what marks a run as computing.
TableUse useOf(const Run& run) { return run.options.compareFile.empty() ? TableUse::computing : TableUse::comparing; }

NumeralWriting numeralsOf(const TableSettings& s) { return NumeralWriting{s.numerals, s.letters.abjad}; }

// Zero or a negative number of jobs falls back to the number of cores.
int jobsOf(const Run& run) {
    return run.options.jobs > 0 ? run.options.jobs : availableCores();
}

// Runs the keys once on `argument` and looks at the incomplete flag alone; whatever else the entry
// holds is dropped.
bool keysComplete(const TableValue& argument) {
    const EngineEntry entry = engineRun(argument);
    return !entry.incomplete;
}

int refuseIncompleteKeys(const Run& run) {
    return refuse("--keys " + echoedText(settingsOf(run).keys) + ": the keys end inside a command");
}

TableSummary summaryOf(const Run& run, const std::vector<ComparedEntry>& entries) {
    TableSummary summary = summarizeTable(entries);
    checkArguments(summary, entries, settingsOf(run).mode);
    return summary;
}

// Keeping notes off standard output in the other formats leaves a json, tsv or csv table there
// that a program can read whole.
void writeNotes(const Run& run, const std::string& lines) {
    if (run.options.format == TableFormat::text)
        writeOut(lines);
    else
        std::fputs(lines.c_str(), stderr);
}

void writeSummary(const Run& run, const std::vector<std::string>& summary) {
    writeNotes(run, prefixedLines(summary));
}

void writeSummary(const Run& run, const TableSummary& summary) { writeSummary(run, summaryLines(summary)); }

// Does nothing without --true, so callers need not test the option first.
void writeTrueSummary(const Run& run, const TrueErrors& errors, bool againstTable,
                      const std::function<std::string(long long)>& argumentText) {
    if (!run.options.trueValues) return;
    writeNotes(run, prefixedLines(trueSummaryLines(errors, run.options.ranges, againstTable, argumentText)));
}

TrueOutcome trueOutcome(const TrueCells& cells) { return TrueOutcome{cells.argument, cells.e, cells.hasError, !cells.computed}; }

// The two tests are independent. A row with a true value but nothing to measure against it has
// neither flag set and leaves the summary unchanged.
void addTrueOutcome(TrueErrors& errors, const TrueOutcome& o, long long row) {
    if (o.failed) ++errors.failed;
    if (o.hasError) errors.points.push_back(TruePoint{o.argument, o.e, row});
}

void reportAside(const Run& run, const std::string& line) {
    const TableFormat f = run.options.format;
    if (f == TableFormat::tsv || f == TableFormat::csv) std::fprintf(stderr, "# %s\n", line.c_str());
}

void reportSettingsAside(const Run& run) { reportAside(run, describeSettings(settingsOf(run), useOf(run))); }

// Headings and cells are both appended at the end, so they line up only if every row is already as
// long as the list of columns. The differences are indexed by row without a check, so `column`
// must match the table row for row.
void addDifferences(OutputTable& table, const std::vector<ColumnValue>& column, Mode mode) {
    const ColumnDifferences differences = columnDifferences(column, mode);
    table.columns.insert(table.columns.end(), kDifferenceColumns.begin(), kDifferenceColumns.end());
    for (size_t i = 0; i < table.rows.size(); ++i) {
        table.rows[i].push_back(differences.first[i]);
        table.rows[i].push_back(differences.second[i]);
    }
}

// Standard error decides whether there is a bar at all: redirected to a file, it gets none.
ProgressBar progressBar() {
    if (!standardErrorIsTerminal()) return ProgressBar::hidden;
    return standardOutputIsTerminal() ? ProgressBar::shownBelowOutput : ProgressBar::shown;
}

std::string resultText(const TableSettings& s, const TableValue& value) {
    return s.places == kAllPlaces ? valueText(value, s.mode) : valueTextAtPlaces(value, s.mode, s.places);
}

// A file over the limit is refused as a whole; its first kMostEntries entries are not used in its
// place.
bool readLines(const std::string& path, std::string& text, TableFileLines& lines, std::string& why) {
    if (!readTextFile(path.c_str(), kLongestFile, text, why)) return false;
    lines = splitTableLines(text, kMostEntries);
    if (lines.tooMany) {
        why = path + " holds more than " + std::to_string(kMostEntries) + " entries";
        return false;
    }
    return true;
}

// A plain file returns early with its text as read and `run` unchanged. For a table content `text`
// is replaced by generated compare text, so later line numbers count lines of that text and not of
// the file.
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
    // The move comes last because the compare text and the notes are still taken from `table`
    // above. contentRead is set after it, so contentCell never looks into content that is not
    // there.
    run.content = std::move(table);
    run.contentRead = true;
    return true;
}

const DishasCell* contentCell(const Run& run, int line, size_t column) {
    if (!run.contentRead) return nullptr;
    const DishasTable& t = run.content;
    // A grid's compare text has its head on line 1; a table's first entry is there.
    const long row = line - (t.argumentCount == 2 ? 2 : 1);
    if (row < 0 || static_cast<size_t>(row) >= t.entries.size()) return nullptr;
    const std::vector<DishasCell>& cells = t.entries[static_cast<size_t>(row)];
    return column < cells.size() ? &cells[column] : nullptr;
}

// LaTeX and table contents are written through the json format, but only json
// itself gives a cell's member in place of its mark.
bool jsonWritten(const Run& run) {
    return run.options.format == TableFormat::json && !run.options.latexOut && !run.options.dishasOut;
}

std::string markWithCell(const Run& run, const ComparedEntry& e, size_t column) {
    const std::string mark = markText(e);
    const DishasCell* cell = jsonWritten(run) ? nullptr : contentCell(run, e.line, column);
    const std::string own = cell ? dishasCellMark(*cell) : "";
    // The space is put in only when both marks are there; a single one stands alone.
    return mark.empty() || own.empty() ? mark + own : mark + " " + own;
}

bool contentColumnShown(const Run& run) { return run.contentRead && jsonWritten(run); }

// These constants are visible to other files only through their extern declarations in the header;
// a const at namespace scope is otherwise local to its file.
const OutputColumn kContentColumn = {"cell", false, false, true};
const std::vector<OutputColumn> kTrueColumns = {{"true", false, true}, {"e", true}};
// The order must match addDifferences, which pushes the first difference and then the second.
const std::vector<OutputColumn> kDifferenceColumns = {{"first difference", false, true}, {"second difference", false, true}};

std::string contentJson(const Run& run, const ComparedEntry& e, size_t column) {
    const DishasCell* cell = contentCell(run, e.line, column);
    return cell ? dishasCellJson(*cell) : "";
}

// Differs from readLines in going through readCompareSource, so the limit applies to the generated
// text of a table content. `run` may already hold that content when the limit refuses it.
bool readSourceLines(Run& run, const std::string& path, std::string& text, TableFileLines& lines, std::string& why) {
    if (!readCompareSource(run, path, text, why)) return false;
    lines = splitTableLines(text, kMostEntries);
    if (lines.tooMany) {
        why = path + " holds more than " + std::to_string(kMostEntries) + " entries";
        return false;
    }
    return true;
}

// Nothing is written once standard output has failed. After a successful write run.status is
// returned as it stands, so an earlier kLineUnreadable survives.
int writePlotFile(Run& run, const std::string& svg) {
    std::string why;
    if (standardOutputCondition() != OutputCondition::good) return run.status;
    if (!writeTextFile(run.options.plotFile.c_str(), svg, why)) return refuse(why);
    return run.status;
}

// Only records the failure; the caller can go on to further lines and the run still ends with
// kLineUnreadable.
void reportLine(Run& run, const std::string& path, int line, const std::string& why) {
    std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, why.c_str());
    run.status = kLineUnreadable;
}

std::string sumText(long double sum) {
    char text[64];
    // Smaller sums are written out whole, without decimals; from 1e18 on the form is scientific,
    // so 1.5e18 becomes "1.500000e+18".
    if (sum < 1e18L)
        std::snprintf(text, sizeof text, "%.0Lf", sum);
    else
        std::snprintf(text, sizeof text, "%.6Le", sum);
    return text;
}

// `errors` leaves the switch for the last return, which also answers a value outside the
// enumeration. Without a default label, compilers can warn when a new criterion has no case.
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

}  // namespace talmorix
