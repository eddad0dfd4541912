// What every mode of `talmorix table` shares: the run's record, its refusals, its
// options read as numbers, the files it reads and the notes it writes beside a table.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "notation/value_reader.h"
#include "table_command/table_entries.h"
#include "table_command/table_truth.h"
#include "tables/argument_steps.h"
#include "tables/differences.h"
#include "tables/dishas_table.h"
#include "tables/fit_ranking.h"
#include "tables/table_compare.h"
#include "tables/table_file.h"
#include "tables/table_options.h"
#include "tables/table_output.h"
#include "tables/table_summary.h"
#include "tables/true_summary.h"
#include "terminal/console.h"

namespace talmorix {

constexpr int kAllRead = 0;
constexpr int kLineUnreadable = 1;
constexpr int kUsage = 2;
constexpr std::size_t kLongestFile = std::size_t{256} << 20;

int refuse(const std::string& why);

// Every byte of data goes through here: false once standard output failed.
bool writeOut(std::string_view text);

std::string prefixedLines(const std::vector<std::string>& lines);

// A number given on the command line, in the mode's own number system.
bool readOption(const std::string& option, const std::string& text, const TableSettings& settings, TableValue& value,
                std::string& why, ValueReading& reading);

bool readOption(const std::string& option, const std::string& text, const TableSettings& settings, TableValue& value,
                std::string& why);

// The three options of a range as typed, each echoed shortened:
// "--from 0 --to 90 --step 1".
std::string rangeText(const std::string (&options)[3], const std::string (&texts)[3]);

// Every argument of a range typed as three options: false with `why` when
// it cannot be read, holds more than kMostEntries or one does not fit.
bool rangeArguments(const std::string (&options)[3], const std::string (&texts)[3], const TableSettings& settings,
                    std::vector<TableValue>& values, std::string& why);

// A first value, a last one and a step; a decimal range also as the counts
// that step it exactly.
// `options` names the three in messages, `written` the whole range.
bool readRange(const std::string (&options)[3], const std::string (&texts)[3], const std::string& written,
               const TableSettings& settings, ArgumentRange& range, std::string& why);

// The settings as a json object.
std::string settingsJson(const TableSettings& s);

struct Run {
    TableOptions options;
    std::vector<Key> keys;
    int status = kAllRead;
    std::vector<std::string> cellNotes;  // of a table content compared: comments, apparatus, filled entries
    bool contentRead = false;            // the file compared is a table content, as read here
    DishasTable content;
};

const TableSettings& settingsOf(const Run& run);
TableUse useOf(const Run& run);
NumeralWriting numeralsOf(const TableSettings& s);

// --jobs, or one process on each core.
int jobsOf(const Run& run);

// The keys must leave the calculator waiting for a command, or no entry has
// a value; one run shows it before any output.
bool keysComplete(const TableValue& argument);

// Refuses the run with --keys shortened as every echoed input is.
int refuseIncompleteKeys(const Run& run);

// The summary of compared entries, the argument column checked.
TableSummary summaryOf(const Run& run, const std::vector<ComparedEntry>& entries);

// Lines after a table: below a text table, on standard error beside the other formats.
void writeNotes(const Run& run, const std::string& lines);

void writeSummary(const Run& run, const std::vector<std::string>& summary);
void writeSummary(const Run& run, const TableSummary& summary);

// The summary of e, after the summary of d where there is one.
void writeTrueSummary(const Run& run, const TrueErrors& errors, bool againstTable,
                      const std::function<std::string(long long)>& argumentText);

// What a row gives the summary of e, carried from a worker with the row's text.
struct TrueOutcome {
    double argument = 0;
    double e = 0;
    bool hasError = false;
    bool failed = false;  // no true value
};
static_assert(std::is_trivially_copyable<TrueOutcome>::value, "outcomes are copied through a chunk's text");

TrueOutcome trueOutcome(const TrueCells& cells);
void addTrueOutcome(TrueErrors& errors, const TrueOutcome& o, long long row);
// A line beside a tsv or csv table, on standard error; a text or json table holds it.
void reportAside(const Run& run, const std::string& line);
void reportSettingsAside(const Run& run);
void addDifferences(OutputTable& table, const std::vector<ColumnValue>& column, Mode mode);

// A long run's progress, on a terminal; below the table when the table goes
// to a terminal too.
ProgressBar progressBar();

// A result cut to --places shows every one of them.
std::string resultText(const TableSettings& s, const TableValue& value);

bool readLines(const std::string& path, std::string& text, TableFileLines& lines, std::string& why);

// A file compared: its text, or a table content's entries as the lines of
// a compare file (a grid for two arguments), a line per entry.
bool readCompareSource(Run& run, const std::string& path, std::string& text, std::string& why);

bool readSourceLines(Run& run, const std::string& path, std::string& text, TableFileLines& lines, std::string& why);

// The cell of a table content compared on `line` of its compare text, in
// `column` of a grid's row; none when the file is not one.
const DishasCell* contentCell(const Run& run, int line, size_t column);

// d's mark, and in text, tsv and csv the mark of what the table content's cell
// carries after it; json has that in its own member (contentJson).
std::string markWithCell(const Run& run, const ComparedEntry& e, size_t column);
// The cell's member in json: what it carries as an object, or "" for null.
std::string contentJson(const Run& run, const ComparedEntry& e, size_t column);
// Whether the cells have that member: a table content compared, in json.
bool contentColumnShown(const Run& run);
extern const OutputColumn kContentColumn;
// The columns --true adds after the values (the true value and e), and those
// --differences adds (the first and second differences).
extern const std::vector<OutputColumn> kTrueColumns;
extern const std::vector<OutputColumn> kDifferenceColumns;
// The plot, once the table is out; a file that cannot be written fails the
// run as one that cannot be read does.
int writePlotFile(Run& run, const std::string& svg);

void reportLine(Run& run, const std::string& path, int line, const std::string& why);
std::string sumText(long double sum);
const char* criterionName(FitCriterion c);

}  // namespace talmorix
