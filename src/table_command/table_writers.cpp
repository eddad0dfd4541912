#include "table_command/table_writers.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "table_command/table_collation.h"
#include "table_command/table_comparison.h"
#include "table_command/table_computed.h"
#include "tables/latex_table.h"
#include "tables/witness_apparatus.h"

namespace talmorix {

namespace {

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

}  // namespace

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
            return refuseIncompleteKeys(run);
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
            return refuseIncompleteKeys(run);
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
            return refuseIncompleteKeys(run);
        columns = {{"argument", true}, {"value", true}};
        for (const TableValue& argument : firsts) {
            const ComputedValue computed = computedOf(engineRun(argument));
            rows.push_back({valueText(argument, s.mode), computed.ok ? resultText(s, computed.value) : ""});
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
    if (!alignment.arguments.empty() && !keysComplete(alignment.arguments.front().argument)) return refuseIncompleteKeys(run);
    compareWitnesses(run, witnesses, alignment.arguments);
    LatexLongTable table;
    table.lead = {{"argument", true}, {"computed", true}};
    for (const Witness& w : witnesses) table.groups.push_back({{w.name, true}});
    for (const CollatedArgument& a : alignment.arguments) {
        if (run.options.variants && !a.variant) continue;
        std::vector<std::string> row = {valueText(a.argument, s.mode), computedText(a, witnesses)};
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
            row.push_back(hasD ? cell[0] : textRows[r][c + 1]);
            row.push_back(hasD ? cell[2] + (cell[3].empty() ? "" : " " + cell[3]) : "");
        }
        table.rows.push_back(std::move(row));
    }
    std::fprintf(stderr, "# %s\n", describeSettings(s, useOf(run)).c_str());
    std::fputs(prefixedLines(summary).c_str(), stderr);
    writeOut(writeLatexLongTable(table, describeSettings(s, useOf(run)), "", summary));
    return run.status;
}

}  // namespace talmorix
