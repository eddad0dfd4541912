/*
 * Ranks rival explanations of one transcribed table: spacings of computed nodes with schemes to
 * fill between them, or key sequences, each with its own fitted memory values if asked. Both entry
 * points score their rivals on copies of the rows, print the ranking and then compare the winner
 * on the rows themselves. A score carries in places[0] the index of its hypothesis or formula,
 * which is how the sorted scores lead back to the unsorted lists. While formulas are tried, the
 * settings, the run's keys and the engine change together, and the winner must be put back into
 * all three before its table is written.
 */
#include "table_command/table_rivals.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "notation/echoed_text.h"
#include "system/key_script.h"
#include "system/text_files.h"
#include "table_command/table_comparison.h"
#include "table_command/table_fitting.h"
#include "table_command/table_nodes.h"
#include "truth/true_program.h"

namespace talmorix {

namespace {

// "H" or "H+OFFSET" as counts of the argument.
bool readNodes(const Run& run, const std::string& option, const std::string& text, NodeGrid& grid, bool& offsetGiven,
               std::string& why) {
    const TableSettings& s = settingsOf(run);
    // The search starts at the second character, so a leading sign belongs to the spacing: "6+3"
    // splits into 6 and 3, while "+6" has no offset.
    const size_t plus = text.find('+', 1);
    offsetGiven = plus != std::string::npos;
    TableValue spacing, offset;
    if (!readOption(option, text.substr(0, plus), s, spacing, why)) return false;
    if (offsetGiven && !readOption(option, text.substr(plus + 1), s, offset, why)) return false;
    // A spacing of 0 or less is refused here because later steps divide by it.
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
    // Nodes repeat with each spacing, so the offset is named by its remainder: with a spacing
    // counted as 6, an offset of 9 is named as 3 and one of -2 as 4.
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
    // The <= lets an empty list, or the empty item after a trailing comma, reach readNodes as a
    // text of its own. For "6,12" the items start at 0 and 2; the next start is 5, past the size
    // of 4, and the loop ends.
    for (size_t start = 0; start <= list.size();) {
        // With --nodes the whole text is one item, commas included.
        size_t end = scan ? list.find(',', start) : std::string::npos;
        if (end == std::string::npos) end = list.size();
        const std::string text = list.substr(start, end - start);
        start = end + 1;
        NodeGrid grid;
        bool offsetGiven = false;
        if (!readNodes(run, option, text, grid, offsetGiven, why)) return false;
        const WideInteger step = table.step > 0 ? table.step : grid.spacing;  // as stepFor
        // Otherwise some nodes would fall between the table's arguments: with steps of 2 a spacing
        // of 6 passes and one of 5 is refused.
        if (grid.spacing % step != 0) {
            why = option + " " + text + ": the spacing is not a whole number of the table's steps";
            return false;
        }
        TableValue spacing;
        // readNodes hands back only the count, while the ranking's text needs the value. The same
        // text has just been read without error, so the result is not tested.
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
            // Each step from the first counted argument gives one offset until the spacing is used
            // up. With a first argument of 10, steps of 2 and a spacing of 6 these are 4, 0 and 2.
            for (WideInteger o = 0; o < grid.spacing / step; ++o) {
                WideInteger offset = (first + o * step) % grid.spacing;
                // A remainder in C++ keeps the sign of the dividend, so a negative first argument
                // would give a negative offset: -1 % 6 is -1, which becomes 5.
                if (offset < 0) offset += grid.spacing;
                offsets.push_back(offset);
            }
            // The order shows in the ranking, since hypotheses with equal scores stay as they are
            // listed here: smaller offsets come first.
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

// The best one's own table after the ranking: below it in text, else only
// its name and summary, on standard error.
int writeBest(Run& run, const std::vector<TableRow>& rows, const std::vector<ComparedEntry>& entries,
              const std::vector<TrueCells>& truth, const std::string& best) {
    const bool text = run.options.format == TableFormat::text;
    if (text) {
        writeOut("\n");
        writeComparison(run, rows, entries, truth);
    } else {
        std::fprintf(stderr, "# best: %s\n", best.c_str());
        std::fputs(prefixedLines(summaryLines(summaryOf(run, entries))).c_str(), stderr);
    }
    return writePlot(run, rows, truth);
}

}  // namespace

int testNodes(Run& run) {
    bool ok = false;
    std::vector<TableRow> rows = readCompareFile(run, ok);
    if (!ok) return kUsage;
    if (!keysCompleteForRows(run, rows)) return kUsage;
    const NodeRows table = nodeRows(rows);
    std::vector<NodeHypothesis> hypotheses;
    std::string why;
    if (!nodeHypotheses(run, table, hypotheses, why)) return refuse(why);
    for (size_t r = 0; r < rows.size(); ++r) {
        NodePosition p;
        const NodeHypothesis& h = hypotheses.front();
        // Rows without a counted argument are passed over. The check stands before computeNodes,
        // so nodes that do not meet the table are refused before the engine spends time on them.
        if (table.counted[r] && !nodePosition(table.arguments[r], h.grid, stepFor(table, h), p))
            return refuse("the nodes " + h.nodesText + " fall between the table's arguments");
    }
    const ComputedNodes nodes = computeNodes(table, hypotheses, jobsOf(run), standardErrorIsTerminal());
    TableSettings& s = run.options.settings;
    // A single hypothesis leaves nothing to rank, so it is compared on the rows themselves and
    // written like a plain comparison.
    if (!run.options.nodes.empty()) {
        compareByNodes(s, table, hypotheses.front(), nodes, rows);
        emendRows(rows, s.mode, s.unit == AngleUnit::degrees);
        // Set before the output is written, because the settings line names the method.
        s.method = methodText(hypotheses.front());
        std::vector<ComparedEntry> entries;
        // Copied after emendRows, so that the entries carry what it has changed.
        for (const TableRow& row : rows) entries.push_back(row.entry);
        const std::vector<TrueCells> truth = trueCellsOf(run, rows);
        writeComparison(run, rows, entries, truth);
        return writePlot(run, rows, truth);
    }
    const FitCriterion criterion = run.options.criterion;
    const std::vector<CandidateScore> scores = rankNodeHypotheses(s, table, hypotheses, nodes, rows, criterion);
    const bool text = run.options.format == TableFormat::text;
    // Text shows the first kRankedCandidates at most; the other formats hold them all.
    const std::size_t shown = text ? std::min<std::size_t>(scores.size(), kRankedCandidates) : scores.size();
    OutputTable ranking;
    ranking.columns = {{"nodes", false}, {"interpolation", false}, {"d != 0", true}, {"sum of d squared", true},
                       {"largest |d|", true}};
    for (std::size_t i = 0; i < shown; ++i) {
        const CandidateScore& c = scores[i];
        // The hypotheses themselves are not sorted, so the index in the score still finds the
        // right one.
        const NodeHypothesis& h = hypotheses[static_cast<size_t>(c.places[0])];
        ranking.rows.push_back({h.nodesText, interpolationName(h.scheme), std::to_string(c.mismatches),
                                sumText(c.sumOfSquares), wideText(c.largest)});
    }
    // Made before s.method is set, so this line describes the settings all hypotheses share and
    // not the best one's method. The number counts all of them, also when text shows fewer.
    const std::string scanLine = "scan of nodes " + run.options.scanNodes + ": " + std::to_string(hypotheses.size()) +
                                 " hypotheses ranked by " + criterionName(criterion) + "; " +
                                 describeSettings(s, useOf(run));
    reportAside(run, scanLine);
    if (!writeOut(writeTable(ranking, run.options.format, scanLine, settingsJson(s)))) return run.status;
    const NodeHypothesis& best = hypotheses[static_cast<size_t>(scores.front().places[0])];
    // The ranking worked on copies, so the best hypothesis is compared once more, now on the rows
    // that are written.
    compareByNodes(s, table, best, nodes, rows);
    emendRows(rows, s.mode, s.unit == AngleUnit::degrees);
    s.method = methodText(best);
    std::vector<ComparedEntry> entries;
    for (const TableRow& row : rows) entries.push_back(row.entry);
    const std::vector<TrueCells> truth = trueCellsOf(run, rows);
    return writeBest(run, rows, entries, truth, s.method);
}

// ---- Rival formulas ---------------------------------------------------------

namespace {

// Whether the keys read memory `field` before they store into it; keys the
// true reader cannot follow are taken to read it.
bool readsField(const std::vector<Key>& keys, Mode mode, int field) {
    const TrueProgram program = readTrueProgram(keys, mode);
    if (!program.ok) return true;
    // The first recall or store of the field decides. A recall first means its starting value
    // matters; a store first overwrites that value, so fitting it would change nothing. Keys that
    // do neither with the field do not read it.
    for (const TrueStep& step : program.steps) {
        if (step.answer != field) continue;
        if (step.operation == TrueOperation::recall) return true;
        if (step.operation == TrueOperation::store) return false;
    }
    return false;
}

// A formula fitted, or compared once when it reads no fitted field.
struct Rival {
    // Stays true only if the fit ranked at least one candidate; otherwise the formula is scored by
    // its one comparison and its value columns show "-".
    bool fitted = false;
    // Kept with its outcome for each formula, so that the winner's fit can be written at the end
    // without searching again.
    FitRequest request;
    FitOutcome outcome;
    std::vector<FittedField> best;
};

}  // namespace

int rankFormulas(Run& run) {
    FitRequest fit;
    long long candidates = 0;
    // Without --fit the parameters stay empty, and each formula is compared once.
    if (!run.options.fits.empty())
        if (const std::string why = readFitParameters(run, fit, candidates); !why.empty()) return refuse(why);
    bool ok = false;
    std::vector<TableRow> rows = readCompareFile(run, ok);
    if (!ok) return kUsage;
    TableSettings& s = run.options.settings;
    const std::vector<NamedKeys>& formulas = run.options.formulas;
    // All formulas are parsed before one is run, so a mistake in the last is refused before the
    // first is scored. The order is that of `formulas`, and one index serves both.
    std::vector<std::vector<Key>> programs;
    for (const NamedKeys& f : formulas) {
        const KeyScript script = parseKeyScript(f.keys);
        if (!script.ok)
            return refuse("--keys " + echoedText(f.keys) + ", column " + std::to_string(script.column) + ": " + script.error);
        programs.push_back(script.keys);
    }
    std::vector<CandidateScore> scores;
    std::vector<Rival> rivals(formulas.size());
    std::vector<std::string> notes;
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        // `s` refers to the run's own settings, so the functions called below see these keys.
        // Settings, run and engine must change together, or a formula would be scored with another
        // one's keys.
        s.keys = formulas[i].keys;
        run.keys = programs[i];
        engineStart(s, run.keys);
        if (!keysCompleteForRows(run, rows)) return kUsage;
        Rival& rival = rivals[i];
        // One field read is enough: the formula is then fitted with the whole request, including
        // fields it does not read.
        for (const FitParameter& p : fit.parameters) rival.fitted = rival.fitted || readsField(run.keys, s.mode, p.field);
        if (rival.fitted) {
            rival.request = fit;
            rival.outcome = scoreFit(run, rival.request, rows);
            rival.best = bestOfFit(run, rival.request, rival.outcome);
            // A fit in which no candidate could be ranked falls through to the single comparison
            // below, with a note.
            rival.fitted = !rival.outcome.search.ranked.empty();
            if (rival.fitted) {
                CandidateScore score = rival.outcome.search.ranked.front();
                // The places held the candidate's position in the fit's grid. They are cleared and
                // reused for the formula's index, so that fitted and compared formulas are traced
                // back in the same way.
                score.places = GridPlaces{};
                score.places[0] = static_cast<long long>(i);
                scores.push_back(score);
                continue;
            }
            notes.push_back(formulas[i].name + ": no value of the grid could be computed; ranked on its one comparison");
        } else if (!fit.parameters.empty()) {
            notes.push_back(formulas[i].name + " reads no fitted field: ranked on its one comparison");
        }
        // Started afresh so that the comparison begins from the settings, also after a fit that
        // ranked nothing.
        engineStart(s, run.keys);
        // A copy, since the later formulas and the final table need the rows as they were read.
        std::vector<TableRow> tried = rows;
        compareRows(run, tried);
        scores.push_back(comparedScore(tried, static_cast<long long>(i)));
    }
    const FitCriterion criterion = run.options.criterion;
    // Stable, so that formulas with equal scores stay in the order they were given.
    std::stable_sort(scores.begin(), scores.end(),
                     [criterion](const CandidateScore& a, const CandidateScore& b) { return isBetter(a, b, criterion); });
    OutputTable ranking;
    ranking.columns = {{"formula", false}, {"keys", false}};
    std::string over;
    for (std::size_t p = 0; p < fit.parameters.size(); ++p) {
        const int field = fit.parameters[p].field;
        // With one field the columns are plainly "value" and "best score for". Fields 3 and 5 give
        // "memory 3", "memory 3 best score for", "memory 5" and "memory 5 best score for".
        const std::string name = fit.parameters.size() == 1 ? "" : "memory " + std::to_string(field);
        ranking.columns.push_back({name.empty() ? "value" : name, false});
        ranking.columns.push_back({name.empty() ? "best score for" : name + " best score for", false});
        // Relies on run.options.fits and the parameters having the same order.
        over += std::string(p ? " and " : ", each fitted: ") + "memory " + std::to_string(field) + " over " +
                run.options.fits[p].value;
    }
    for (const char* column : {"d != 0", "sum of d squared", "largest |d|"}) ranking.columns.push_back({column, true});
    for (const CandidateScore& c : scores) {
        const std::size_t i = static_cast<std::size_t>(c.places[0]);
        std::vector<std::string> row = {formulas[i].name, formulas[i].keys};
        for (std::size_t p = 0; p < fit.parameters.size(); ++p) {
            // A formula without a fit gets "-" in both columns, so that each row has as many texts
            // as there are columns.
            const bool known = rivals[i].fitted && p < rivals[i].best.size();
            row.push_back(known ? rivals[i].best[p].value : "-");
            row.push_back(known ? rivals[i].best[p].interval : "-");
        }
        row.push_back(std::to_string(c.mismatches));
        row.push_back(sumText(c.sumOfSquares));
        row.push_back(wideText(c.largest));
        ranking.rows.push_back(row);
    }
    const std::size_t best = static_cast<std::size_t>(scores.front().places[0]);
    // The loop above left the last formula's keys in place. The winner's go back before the rank
    // line and the json settings are made, as both describe the current settings.
    s.keys = formulas[best].keys;
    run.keys = programs[best];
    const std::string rankLine = std::to_string(formulas.size()) + " formulas ranked by " + criterionName(criterion) +
                                 over + "; " + describeSettings(s, useOf(run));
    const bool text = run.options.format == TableFormat::text;
    reportAside(run, rankLine);
    std::string table = writeTable(ranking, run.options.format, rankLine, settingsJson(s));
    // The notes follow the table in text; in the other formats they go to standard error, so that
    // standard output holds the table alone.
    if (text) table += prefixedLines(notes);
    if (!writeOut(table)) return run.status;
    if (!text) std::fputs(prefixedLines(notes).c_str(), stderr);
    // The engine still has the state of the last formula tried; the comparison below needs the
    // winner's.
    engineStart(s, run.keys);
    if (!rivals[best].fitted) {
        const std::vector<ComparedEntry> entries = compareRows(run, rows);
        const std::vector<TrueCells> truth = trueCellsOf(run, rows);
        return writeBest(run, rows, entries, truth, formulas[best].name);
    }
    // The best formula's fit as that fit alone writes it, its values' ranking
    // left to the text.
    if (text)
        writeOut("\n");
    else
        std::fprintf(stderr, "# best: %s\n", formulas[best].name.c_str());
    const Rival& rival = rivals[best];
    // Reports the outcome stored in the loop. The request must be the one that was scored, as the
    // places in the ranking refer to its grids.
    const FitBest fitted = writeFit(run, rival.request, rival.outcome, rows, candidates, false);
    if (!fitted.found) return run.status;
    return writeFittedTable(run, rows, rival.request, fitted);
}

}  // namespace talmorix
