#include "table_command/table_command.h"

#include <cstdio>
#include <string>
#include <vector>

#include "table_command/table_engine.h"
#include "table_command/table_entries.h"
#include "table_command/table_fit.h"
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
#include "tables/error_map.h"
#include "tables/picture_entries.h"
#include "tables/svg_plot.h"
#include "tables/table_compare.h"
#include "tables/table_file.h"
#include "tables/table_output.h"
#include "tables/table_summary.h"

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
bool writeOut(const std::string& text) { return writeStandardOutput(text); }

std::string prefixedLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "# " + line + "\n";
    return out;
}

// A number given on the command line, in the mode's own number system.
bool readOption(const std::string& option, const std::string& text, const TableSettings& settings, TableValue& value,
                std::string& why, ValueReading& reading) {
    reading = readValueText(text, settings.mode, settings.integerGroups);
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
           ", \"rounding\": " + (s.cut == PlaceCut::round ? "\"round\"" : "\"truncate\"") + "}";
}

struct Run {
    TableOptions options;
    std::vector<Key> keys;
    int status = kAllRead;
};

const TableSettings& settingsOf(const Run& run) { return run.options.settings; }

TableUse useOf(const Run& run) { return run.options.compareFile.empty() ? TableUse::computing : TableUse::comparing; }

// --jobs, or one process on each core.
int jobsOf(const Run& run) {
    return run.options.jobs > 0 ? run.options.jobs : availableCores();
}

ComputedValue computedOf(const EngineEntry& entry) {
    ComputedValue computed;
    computed.ok = entry.ok;
    computed.value = entry.value;
    if (entry.incomplete)
        computed.message = "the keys end inside a command";
    else if (!entry.ok)
        computed.message = std::string(entry.message);
    return computed;
}

// The keys must leave the calculator waiting for a command, or no entry has
// a value; one run shows it before any output.
bool keysComplete(const TableValue& argument) {
    const EngineEntry entry = engineRun(argument);
    return !entry.incomplete;
}

void writeSummary(const Run& run, const TableSummary& summary) {
    const std::string lines = prefixedLines(summaryLines(summary));
    if (run.options.format == TableFormat::text)
        writeOut(lines);
    else
        std::fputs(lines.c_str(), stderr);
}

void reportSettingsAside(const Run& run) {
    const TableFormat f = run.options.format;
    if (f == TableFormat::tsv || f == TableFormat::csv)
        std::fprintf(stderr, "# %s\n", describeSettings(settingsOf(run), useOf(run)).c_str());
}

void addDifferences(OutputTable& table, const std::vector<ColumnValue>& column, Mode mode) {
    const ColumnDifferences differences = columnDifferences(column, mode);
    table.columns.push_back({"first difference", false});
    table.columns.push_back({"second difference", false});
    for (size_t i = 0; i < table.rows.size(); ++i) {
        table.rows[i].push_back(differences.first[i]);
        table.rows[i].push_back(differences.second[i]);
    }
}

// ---- Computing --------------------------------------------------------------

// A result cut to --places shows every one of them.
std::string resultText(const TableSettings& s, const TableValue& value) {
    return s.places == kAllPlaces ? valueText(value, s.mode) : valueTextAtPlaces(value, s.mode, s.places);
}

// A computed row's texts, the argument's and the value's, each ended by '\0'.
void writeComputedRow(const TableSettings& s, const TableValue& argument, const EngineEntry& entry, std::string& to) {
    const ComputedValue computed = computedOf(entry);
    to += valueText(argument, s.mode);
    to += '\0';
    to += computed.ok ? resultText(s, computed.value) : "error: " + computed.message;
    to += '\0';
}

int writeComputedTable(Run& run, const std::vector<TableValue>& arguments) {
    const TableSettings& s = settingsOf(run);
    OutputTable table;
    table.columns = {{"argument", false}, {"value", false}};
    std::vector<ColumnValue> column;
    const RowTextWriter writer = [&s](const TableValue& argument, const EngineEntry& entry, std::string& to) {
        writeComputedRow(s, argument, entry, to);
    };
    const ComputedEntries entries = computeEntries(arguments, jobsOf(run), standardErrorIsTerminal(), writer);
    table.rows.reserve(arguments.size());
    std::string own;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string_view texts = rowText(entries, i);
        if (texts.empty()) {
            own.clear();
            writeComputedRow(s, arguments[i], entries.entries[i], own);
            texts = own;
        }
        const size_t cut = texts.find('\0');
        table.rows.push_back({std::string(texts.substr(0, cut)), std::string(texts.substr(cut + 1, texts.size() - cut - 2))});
        if (run.options.differences) {
            const ComputedValue computed = computedOf(entries.entries[i]);
            column.push_back(ColumnValue{computed.ok, computed.value});
        }
    }
    if (run.options.differences) addDifferences(table, column, s.mode);
    reportSettingsAside(run);
    writeOut(writeTable(table, run.options.format, describeSettings(s, useOf(run)), settingsJson(s)));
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
    std::vector<TableValue> arguments;
    if (!allArguments(range, count.count, arguments)) return refuse("an argument of the range does not fit");
    if (!keysComplete(arguments.front()))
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
    return writeComputedTable(run, arguments);
}

// ---- Comparing --------------------------------------------------------------

std::vector<TableRow> readCompareFile(Run& run, bool& ok) {
    const TableSettings& s = settingsOf(run);
    const std::string& path = run.options.compareFile;
    std::string text, why;
    TableFileLines lines;
    std::vector<TableRow> rows;
    ok = readLines(path, text, lines, why);
    if (!ok) {
        refuse(why);
        return rows;
    }
    for (const TableFileLine& line : lines.lines) {
        rows.push_back(readTableRow(line, s.mode, s.integerGroups));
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

OutputTable comparedTable(const Run& run, const std::vector<TableRow>& rows) {
    OutputTable table;
    table.columns = {{"argument", false}, {"computed", false}, {"table", false}, {"d", true}, {"mark", false}};
    std::vector<ColumnValue> column;
    for (const TableRow& row : rows) {
        const ComparedEntry& e = row.entry;
        if (e.status == EntryStatus::unreadable) continue;  // reported as FILE:LINE already
        const bool compared = e.status == EntryStatus::compared;
        table.rows.push_back({e.argumentText, e.computedText, e.tableText, compared ? wideText(e.d) : "", markText(e)});
        column.push_back(ColumnValue{compared, row.table});
    }
    if (run.options.differences) addDifferences(table, column, settingsOf(run).mode);
    return table;
}

// The map of d. After the summary its lines are comments as the summary's
// are, so that the rows stay the only lines without "#"; alone it is plain.
std::string errorMapText(const std::vector<TableRow>& rows, bool alone) {
    const MapColouring colouring = standardOutputShowsColours() ? MapColouring::colours : MapColouring::plain;
    const std::string map = writeErrorMap(pictureEntries(rows), colouring);
    if (alone || map.empty()) return map;
    std::string out = "#\n";
    for (size_t start = 0; start < map.size();) {
        const size_t end = map.find('\n', start) + 1;
        out += "# " + map.substr(start, end - start);
        start = end;
    }
    return out;
}

void writeComparison(const Run& run, const std::vector<TableRow>& rows, const std::vector<ComparedEntry>& entries) {
    const TableSettings& s = settingsOf(run);
    if (run.options.mapOnly) {
        writeOut(errorMapText(rows, true));
        return;
    }
    reportSettingsAside(run);
    writeOut(writeTable(comparedTable(run, rows), run.options.format, describeSettings(s, useOf(run)), settingsJson(s)));
    writeSummary(run, summarizeTable(entries));
    if (run.options.format == TableFormat::text) writeOut(errorMapText(rows, false));
}

// --plot: the file is written once the table is out; a file that cannot be
// written fails the run as one that cannot be read does.
int writePlot(Run& run, const std::vector<TableRow>& rows) {
    if (run.options.plotFile.empty()) return run.status;
    const DifferencesPanel panel = run.options.differences ? DifferencesPanel::shown : DifferencesPanel::hidden;
    const std::string svg =
        writeSvgPlot(pictureEntries(rows), pictureLegend(settingsOf(run)), settingsOf(run).mode, panel);
    std::string why;
    if (standardOutputCondition() != OutputCondition::good) return run.status;
    if (!writeTextFile(run.options.plotFile.c_str(), svg, why)) return refuse(why);
    return run.status;
}

int compareTable(Run& run) {
    bool ok = false;
    std::vector<TableRow> rows = readCompareFile(run, ok);
    if (!ok) return kUsage;
    TableValue argument;
    if (firstArgument(rows, argument) && !keysComplete(argument))
        return refuse("--keys " + echoedText(settingsOf(run).keys) + ": the keys end inside a command");
    const std::vector<ComparedEntry> entries = compareRows(run, rows);
    writeComparison(run, rows, entries);
    return writePlot(run, rows);
}

// ---- Fitting ----------------------------------------------------------------

// "LOW..HIGH/STEP"
bool readGrid(const Run& run, ArgumentRange& grid, std::string& why) {
    const std::string& text = run.options.fit.value;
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

std::string sumText(long double sum) {
    char text[64];
    if (sum < 1e18L)
        std::snprintf(text, sizeof text, "%.0Lf", sum);
    else
        std::snprintf(text, sizeof text, "%.6Le", sum);
    return text;
}

int fitTable(Run& run) {
    TableSettings& s = run.options.settings;
    ArgumentRange grid;
    std::string why;
    if (!readGrid(run, grid, why)) return refuse(why);
    const StepCount count = countSteps(grid, kMostCandidates);
    if (!count.ok) return refuse("--fit " + echoedText(run.options.fit.value) + ": " + count.why);
    bool ok = false;
    std::vector<TableRow> rows = readCompareFile(run, ok);
    if (!ok) return kUsage;
    TableValue argument;
    if (firstArgument(rows, argument) && !keysComplete(argument))
        return refuse("--keys " + echoedText(s.keys) + ": the keys end inside a command");

    FitRequest request;
    request.settings = &s;
    request.keys = &run.keys;
    request.rows = &rows;
    request.field = run.options.fit.field;
    request.grid = grid;
    request.count = count.count;
    request.jobs = jobsOf(run);
    if (request.jobs > count.count) request.jobs = static_cast<int>(count.count);
    request.showProgress = standardErrorIsTerminal();
    // For other programs every value of the grid, ranked; to read, the best five.
    request.everyValue = run.options.format != TableFormat::text;
    const std::vector<CandidateScore> best = runFit(request);

    OutputTable ranking;
    ranking.columns = {{"value", false}, {"d != 0", true}, {"sum of d squared", true}};
    for (const CandidateScore& c : best)
        ranking.rows.push_back({valueText(c.value, s.mode), std::to_string(c.mismatches), sumText(c.sumOfSquares)});
    const std::string fitLine = "fit of memory " + std::to_string(request.field) + " over " + run.options.fit.value +
                                ": " + std::to_string(count.count) + " values; " + describeSettings(s, useOf(run));
    if (run.options.format == TableFormat::tsv || run.options.format == TableFormat::csv)
        std::fprintf(stderr, "# %s\n", fitLine.c_str());
    if (!writeOut(writeTable(ranking, run.options.format, fitLine, settingsJson(s))) || best.empty()) return run.status;

    // The best value's own table: the settings name it among the memory fields.
    MemorySetting chosen;
    chosen.field = request.field;
    chosen.text = valueText(best.front().value, s.mode);
    chosen.value = best.front().value;
    s.memory.push_back(chosen);
    engineStart(s, run.keys);
    const std::vector<ComparedEntry> entries = compareRows(run, rows);
    if (run.options.format == TableFormat::text) {
        writeOut("\n");
        writeComparison(run, rows, entries);
    } else {
        std::fprintf(stderr, "# best value: memory %d = %s\n", chosen.field, chosen.text.c_str());
        std::fputs(prefixedLines(summaryLines(summarizeTable(entries))).c_str(), stderr);
    }
    return writePlot(run, rows);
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
    if (!o.plotFile.empty() && sameFile(o.plotFile.c_str(), o.compareFile.c_str()))
        return refuse("--plot " + echoedText(o.plotFile) + " would write over the table " + echoedText(o.compareFile));
    std::string why;
    if (!readMemorySettings(run, why)) return refuse(why);
    engineStart(run.options.settings, run.keys);
    if (run.options.fitGiven) return fitTable(run);
    if (!run.options.compareFile.empty()) return compareTable(run);
    if (!run.options.argumentsFile.empty()) return computeListed(run);
    return computeRange(run);
}

}  // namespace

int runTableCommand(int count, const char* const* words) { return statusAfterOutput(runTable(count, words), "talmorix table"); }

}  // namespace talmorix
