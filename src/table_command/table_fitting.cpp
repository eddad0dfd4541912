/*
 * Turns the grids given by --fit into a search request, has runFit score it against the
 * transcribed rows, and writes the ranking followed by a table or collation computed at the best
 * candidate. Control in fitTable runs from readFitParameters through fittedRows and rankFit to
 * writeFittedTable or writeFittedCollation. The steps share run.options.settings: writeFit appends
 * the winning memory values there and restarts the engine, and the later writers rely on both. In
 * text format the results go to standard output; in the other formats the ranking goes there and
 * the remarks and summaries go to standard error.
 */
#include "table_command/table_fitting.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "notation/echoed_text.h"
#include "system/text_files.h"
#include "table_command/table_collation.h"
#include "table_command/table_comparison.h"
#include "table_command/table_fit.h"

namespace talmorix {

namespace {

// Given to countSteps for one field's grid alone. The joint grid of several fields is checked
// afterwards by gridCandidates, whose refusal names kMostGridCandidates.
constexpr long long kMostCandidates = 1000000;

// The rows a fit is scored on: the one table's, or the chosen witness's
// (--fit-witness, the first by default) with every witness read beside it.
std::string fittedWitness(const Run& run) {
    // front() needs a nonempty list, so both callers ask severalWitnesses first.
    return run.options.fitWitness.empty() ? run.options.witnesses.front().name : run.options.fitWitness;
}

// For a single table, witnesses and alignment are left as the caller passed them; ok tells whether
// the reading succeeded.
std::vector<TableRow> fittedRows(Run& run, std::vector<Witness>& witnesses, Alignment& alignment, bool& ok) {
    if (!severalWitnesses(run)) return readCompareFile(run, ok);
    ok = readWitnesses(run, witnesses);
    if (!ok) return {};
    alignment = alignedWitnesses(run, witnesses);
    // The rows are returned as a copy, so witnesses keeps its own full set for the collation
    // written after the fit.
    for (const Witness& w : witnesses)
        if (w.name == fittedWitness(run)) return w.rows;
    return {};  // the options named a witness that is there
}

// The collation at the best value, after the ranking.
int writeFittedCollation(Run& run, std::vector<Witness>& witnesses, std::vector<CollatedArgument>& arguments,
                         const std::string& chosen) {
    // Must follow writeFit, which has put the best values in the settings and restarted the
    // engine. Both formats below use the comparison, so it comes before the branch.
    compareWitnesses(run, witnesses, arguments);
    if (run.options.format == TableFormat::text) {
        writeOut("\n");
        writeCollation(run, witnesses, arguments);
    } else {
        // Standard output already holds the ranking in a format for other programs, so the
        // collation is only summarised, on standard error.
        std::fprintf(stderr, "# best %s\n", chosen.c_str());
        std::fputs(prefixedLines(collationSummary(witnesses, arguments)).c_str(), stderr);
    }
    return writeWitnessesPlot(run, witnesses);
}

// "LOW..HIGH/STEP"
bool readGrid(const Run& run, const std::string& text, ArgumentRange& grid, std::string& why) {
    // The first ".." and the last "/" divide the text. For "0.5..2/0.1" dots is 3 and slash is 6,
    // which gives "0.5", then one character from place 5, "2", then "0.1". Taking the last slash
    // leaves an earlier one inside HIGH.
    const size_t dots = text.find("..");
    const size_t slash = text.rfind('/');
    // A slash before the dots, as in "1/2..3", is refused here, which keeps the length slash -
    // dots - 2 below from wrapping round. A slash that passes lies at least two places after dots,
    // so the length can be 0, as in "1../2", and readRange then gets an empty HIGH.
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

// A place whose value does not fit is written as "?", so a report line can still be completed.
std::string placeText(const Run& run, const FitParameter& parameter, long long place) {
    TableValue value;
    return argumentAt(parameter.grid, place, value) ? valueText(value, settingsOf(run).mode) : "?";
}

// "LOW..HIGH", one value alone, "none"; said when it has gaps.
std::string intervalText(const Run& run, const FitParameter& parameter, const GridInterval& interval) {
    // The count is tested first, since low and high name grid places only when at least one was
    // added.
    if (interval.count == 0) return "none";
    std::string text = placeText(run, parameter, interval.low);
    if (interval.high != interval.low) text += ".." + placeText(run, parameter, interval.high);
    return interval.contiguous() ? text : text + " not contiguous";
}

std::string memoryName(int field) { return "memory " + std::to_string(field); }

// The grid as --fit gave it for `field`.
std::string fitGridText(const Run& run, int field) {
    for (const MemoryText& fit : run.options.fits)
        if (fit.field == field) return fit.value;
    return "";
}

// Each row's own values with d = 0 (empty for a row not compared); the fit
// compared the rows compared as read, in order.
std::vector<std::string> fitsForTexts(const Run& run, const FitParameter& parameter,
                                      const std::vector<GridInterval>& entries, const std::vector<TableRow>& rows) {
    std::vector<std::string> texts;
    // next counts compared rows only, and moves on only when an interval is taken. With three rows
    // of which the second was not compared, the texts come from entries[0], the empty string and
    // entries[1].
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

// Builds the text lines and the json members side by side, so that both forms say the same. The
// json has no braces of its own, because withMembers inserts it into an object that already
// exists.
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
    // Intervals and parameters share their order, so p names the same field in both.
    for (std::size_t p = 0; p < search.intervals.size(); ++p) {
        const GridInterval& g = search.intervals[p];
        const std::string text = intervalText(run, request.parameters[p], g);
        report.lines.push_back(memoryName(request.parameters[p].field) + " reaches the best score for " + text + " (" +
                               std::to_string(g.count) + (g.count == 1 ? " value)" : " values)"));
        report.json += (p ? ", " : "") + jsonString(std::to_string(request.parameters[p].field)) + ": " + jsonString(text);
    }
    report.json += "}";
    // Outliers need each entry's own interval, which is collected only for a fit of one field;
    // front() is that field's interval of best scores.
    if (request.entryIntervals && !search.intervals.empty()) {
        // Holds the arguments of the compared rows in row order, the order of outcome.entries. The
        // indexes from outlierEntries therefore count compared rows, not all rows.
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
    // The last brace closes the outermost object: {"a": 1} with the members "b": 2 becomes {"a":
    // 1, "b": 2}, with a line break after the comma. The comma put in front relies on the object
    // already having a member. Text without a brace comes back unchanged.
    const size_t end = json.rfind('}');
    if (end != std::string::npos) json.insert(end, ",\n " + members);
    return json;
}

}  // namespace

// Returns an empty string on success, otherwise the reason for the first grid refused. Parameters
// are appended, so the request should arrive with none. On success candidates holds the size of
// the joint grid, as with 200 values of one field and 300 of another making 60000.
std::string readFitParameters(const Run& run, FitRequest& request, long long& candidates) {
    std::string why;
    for (const MemoryText& fit : run.options.fits) {
        FitParameter parameter;
        parameter.field = fit.field;
        if (!readGrid(run, fit.value, parameter.grid, why)) return why;
        const StepCount count = countSteps(parameter.grid, kMostCandidates);
        if (!count.ok) return "--fit " + echoedText(fit.value) + ": " + count.why;
        parameter.count = count.count;
        request.parameters.push_back(parameter);
    }
    FitGrid grid;
    grid.parameters = static_cast<int>(request.parameters.size());
    for (std::size_t p = 0; p < request.parameters.size(); ++p) grid.counts[p] = request.parameters[p].count;
    if (!gridCandidates(grid, candidates))
        return "the fit's grid holds more than " + std::to_string(kMostGridCandidates) + " candidates";
    return "";
}

// Needs request.parameters filled already, since their number decides how much is kept. The
// request stores pointers to the settings, the keys and rows, not copies, so these must outlive
// its use.
FitOutcome scoreFit(Run& run, FitRequest& request, const std::vector<TableRow>& rows) {
    request.settings = &run.options.settings;
    request.keys = &run.keys;
    request.rows = &rows;
    request.criterion = run.options.criterion;
    request.jobs = jobsOf(run);
    request.showProgress = standardErrorIsTerminal();
    // For other programs every candidate computed, ranked; to read, the best
    // five. One field's grid is computed whole for each entry's own values.
    request.everyValue = request.parameters.size() == 1 || run.options.format != TableFormat::text;
    // Two fields shown as text get neither option, so workers may give up a candidate once its
    // leading key passes the shared bound. One field gets both in every format.
    request.entryIntervals = request.parameters.size() == 1;
    return runFit(request);
}

// Reads the winner out of a finished fit without writing anything or touching the settings, unlike
// writeFit. The list is empty when nothing was ranked.
std::vector<FittedField> bestOfFit(const Run& run, const FitRequest& request, const FitOutcome& outcome) {
    std::vector<FittedField> fields;
    std::vector<FieldValue> values;
    const std::vector<CandidateScore>& ranked = outcome.search.ranked;
    if (ranked.empty() || !candidateValues(request, ranked.front().places, values)) return fields;
    for (std::size_t p = 0; p < values.size(); ++p) {
        FittedField f;
        f.field = values[p].field;
        f.value = valueText(values[p].value, settingsOf(run).mode);
        if (p < outcome.search.intervals.size())
            f.interval = intervalText(run, request.parameters[p], outcome.search.intervals[p]);
        fields.push_back(f);
    }
    return fields;
}

FitBest rankFit(Run& run, FitRequest& request, const std::vector<TableRow>& rows, long long candidates) {
    const FitOutcome outcome = scoreFit(run, request, rows);
    return writeFit(run, request, outcome, rows, candidates, true);
}

// Writes the ranking and then makes the best candidate the current one. best.found stays false
// when the output fails or nothing was ranked, and the settings are then untouched. Otherwise the
// chosen values are appended to the settings, so a second call on the same run would append them
// again. With valuesRanked false, formats other than text get no ranking, only the remarks on
// standard error.
FitBest writeFit(Run& run, const FitRequest& request, const FitOutcome& outcome, const std::vector<TableRow>& rows,
                 long long candidates, bool valuesRanked) {
    TableSettings& s = run.options.settings;
    FitBest best;
    const bool oneField = request.parameters.size() == 1;
    const std::vector<CandidateScore>& ranked = outcome.search.ranked;
    const std::size_t shown = run.options.format == TableFormat::text
                                  ? std::min<std::size_t>(ranked.size(), kRankedCandidates)
                                  : ranked.size();

    OutputTable ranking;
    std::string over;
    for (std::size_t p = 0; p < request.parameters.size(); ++p) {
        ranking.columns.push_back({oneField ? "value" : memoryName(request.parameters[p].field), false});
        over += std::string(p ? " and " : "") + memoryName(request.parameters[p].field) + " over " + fitGridText(run, request.parameters[p].field);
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
        // runCandidates scores a candidate only after candidateValues succeeded for the same
        // places, so a ranked one yields its values again.
        candidateValues(request, c.places, values);
        for (const FieldValue& v : values) row.push_back(valueText(v.value, s.mode));
        row.push_back(std::to_string(c.mismatches));
        row.push_back(sumText(c.sumOfSquares));
        row.push_back(wideText(c.largest));
        // After any failure the sum may lack terms and would look better than it is, so a dash
        // replaces it.
        if (trueSquares) row.push_back(c.failures > 0 ? "-" : trueSquaresText(c.sumOfTrueSquares));
        ranking.rows.push_back(row);
    }
    if (severalWitnesses(run)) over += " to witness " + fittedWitness(run);
    // Composed before the best values join s.memory, so the line describes the settings the search
    // started from. The same holds for settingsJson below.
    const std::string fitLine = "fit of " + over + ": " + std::to_string(candidates) +
                                (oneField ? " values; " : " candidates; ") + describeSettings(s, useOf(run));
    const FitReport report = fitReport(run, request, outcome, rows);
    const bool text = run.options.format == TableFormat::text;
    if (text || valuesRanked) {
        reportAside(run, fitLine);
        std::string table = writeTable(ranking, run.options.format, fitLine, settingsJson(s));
        if (run.options.format == TableFormat::json) table = withMembers(table, report.json);
        if (text) table += prefixedLines(report.lines);
        if (!writeOut(table)) return best;
    } else {
        std::fprintf(stderr, "# %s\n", fitLine.c_str());
    }
    // Tested only after the table is written, so an empty ranking still shows its heading and what
    // was searched.
    if (ranked.empty()) return best;
    if (!text) std::fputs(prefixedLines(report.lines).c_str(), stderr);

    // The best candidate's own table: the settings name it among the memory fields.
    best.found = true;
    candidateValues(request, ranked.front().places, values);
    for (const FieldValue& v : values) {
        MemorySetting chosen;
        chosen.field = v.field;
        chosen.text = valueText(v.value, s.mode);
        chosen.value = v.value;
        s.memory.push_back(chosen);
        // Two fields give a text like "values: memory 1 = 2, memory 4 = 7", and one field gives
        // "value: memory 1 = 2".
        best.chosen += (best.chosen.empty() ? "" : ", ") + memoryName(chosen.field) + " = " + chosen.text;
    }
    best.chosen = std::string(oneField ? "value: " : "values: ") + best.chosen;
    // Taken before writeFittedTable passes the rows to compareRows, so the pairing uses the
    // statuses that the fit itself saw.
    if (request.entryIntervals) best.fitsFor = fitsForTexts(run, request.parameters.front(), outcome.entries, rows);
    // The engine must be started again to take up the memory values just added. When the fit ran
    // in this process, it would otherwise still hold the last candidate tried, not the best.
    engineStart(s, run.keys);
    return best;
}

// fitsFor runs parallel to rows, and its empty texts, the rows not compared, are passed over. The
// json object already carries these intervals among the members from fitReport.
void writeFitsFor(const Run& run, const std::vector<TableRow>& rows, const std::vector<std::string>& fitsFor) {
    if (run.options.format == TableFormat::json) return;
    std::string lines;
    for (std::size_t r = 0; r < fitsFor.size(); ++r)
        if (!fitsFor[r].empty()) lines += "# " + rows[r].entry.argumentText + " fits for " + fitsFor[r] + "\n";
    std::fputs(lines.c_str(), stderr);
}

int fitTable(Run& run) {
    FitRequest request;
    long long candidates = 0;
    // The grids are checked before any table is read, so a mistyped --fit is refused without that
    // work.
    if (const std::string why = readFitParameters(run, request, candidates); !why.empty()) return refuse(why);
    std::vector<Witness> witnesses;
    Alignment alignment;
    bool ok = false;
    std::vector<TableRow> rows = fittedRows(run, witnesses, alignment, ok);
    if (!ok) return kUsage;
    if (!keysCompleteForRows(run, rows)) return kUsage;

    const FitBest best = rankFit(run, request, rows, candidates);
    if (!best.found) return run.status;
    // The collation covers every witness at the value fitted to just one of them, so it needs the
    // witnesses and their alignment, not the fitted rows.
    if (severalWitnesses(run)) return writeFittedCollation(run, witnesses, alignment.arguments, best.chosen);
    return writeFittedTable(run, rows, request, best);
}

// Expects writeFit to have succeeded, so that the comparison and the true values are both computed
// with the best candidate in the settings.
int writeFittedTable(Run& run, std::vector<TableRow>& rows, const FitRequest& request, const FitBest& best) {
    TableSettings& s = run.options.settings;
    const std::vector<ComparedEntry> entries = compareRows(run, rows);
    std::string why;
    if (run.options.trueValues) trueValuesStart(s, run.keys, why);
    const std::vector<TrueCells> truth = trueCellsOf(run, rows);
    if (run.options.format == TableFormat::text) {
        writeOut("\n");
        // Only a fit of one field has the extra intervals; for several fields a null pointer is
        // passed in their place.
        writeComparison(run, rows, entries, truth, request.entryIntervals ? &best.fitsFor : nullptr);
    } else {
        std::fprintf(stderr, "# best %s\n", best.chosen.c_str());
        std::fputs(prefixedLines(summaryLines(summaryOf(run, entries))).c_str(), stderr);
        writeTrueSummary(run, trueErrorsOf(rows, truth), true,
                         [&rows](long long r) { return rows[static_cast<std::size_t>(r)].entry.argumentText; });
        writeFitsFor(run, rows, best.fitsFor);
    }
    return writePlot(run, rows, truth);
}

}  // namespace talmorix
