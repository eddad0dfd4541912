/*
 * Lines up several transcriptions of one table by argument, compares their readings with the value
 * computed for each argument, and writes a table, JSON or a map, with a plot when one is asked
 * for. collateTable takes the steps in the order they depend on each other: read, align, check the
 * keys, compare, write, plot. The rows inside the witnesses vector are the shared state: comparing
 * and emending change them in place, and the writers only read them. A CollatedArgument refers to
 * them by row number, so once they are aligned no row may be added, removed or reordered.
 */
#include "table_command/table_collation.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "system/standard_output.h"
#include "system/text_files.h"
#include "table_command/table_comparison.h"
#include "tables/picture_entries.h"
#include "tables/svg_plot.h"

namespace talmorix {

bool severalWitnesses(const Run& run) { return run.options.witnesses.size() > 1; }

bool readWitnesses(Run& run, std::vector<Witness>& witnesses) {
    const TableSettings& s = settingsOf(run);
    // Both vectors have their full size from the start, so no text moves while the lines found in
    // it are still in use.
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
            // An unreadable row is reported but kept, so it still reaches the witness's summary
            // and the run goes on to the next line.
            witness.rows.push_back(readTableRow(line, columns, s.mode, s.integerGroups, s.letters));
            if (witness.rows.back().entry.status == EntryStatus::unreadable)
                reportLine(run, source.path, line.line, witness.rows.back().why);
        }
        witnesses.push_back(std::move(witness));
    }
    return true;
}

Alignment alignedWitnesses(Run& run, std::vector<Witness>& witnesses) {
    Alignment alignment = alignWitnesses(witnesses, settingsOf(run).mode);
    for (const RepeatedArgument& r : alignment.repeated) {
        Witness& witness = witnesses[static_cast<size_t>(r.witness)];
        TableRow& row = witness.rows[static_cast<size_t>(r.row)];
        // The repeated row stays where it is, since rowOf counts rows by position. Its status
        // takes it out instead, and it is set before compareWitnesses so that emending and the
        // summary already see the row as unreadable.
        row.entry.status = EntryStatus::unreadable;
        row.why = "the argument " + row.entry.argumentText + " is given before, at line " + std::to_string(r.firstLine);
        reportLine(run, witness.path, row.entry.line, row.why);
    }
    return alignment;
}

void compareWitnesses(const Run& run, std::vector<Witness>& witnesses, std::vector<CollatedArgument>& arguments) {
    const TableSettings& s = settingsOf(run);
    // Filled in the order of `arguments`, so that entry i of the computed values belongs to
    // argument i in the loop below.
    std::vector<TableValue> values;
    values.reserve(arguments.size());
    for (const CollatedArgument& a : arguments) values.push_back(a.argument);
    const ComputedEntries computed = computeEntries(values, jobsOf(run), standardErrorIsTerminal());
    for (size_t i = 0; i < arguments.size(); ++i) {
        // One computed value serves every witness that has the argument; compareRow puts the
        // outcome into each witness's own row.
        const ComputedValue value = computedOf(computed.entries[i]);
        for (size_t w = 0; w < witnesses.size(); ++w)
            if (arguments[i].rowOf[w] != kNoRow)
                compareRow(witnesses[w].rows[static_cast<size_t>(arguments[i].rowOf[w])], value, s.mode, s.cut);
    }
    // Each witness's marks name the place of its own readings, against its own scatter.
    for (Witness& w : witnesses) emendRows(w.rows, s.mode, s.unit == AngleUnit::degrees);
    // Runs last because it is handed the rows and needs them with their final status, d and marks.
    collate(arguments, witnesses);
}

namespace {

// Null where the witness lacks this argument, which callers must test: they turn it into empty
// cells, a skipped reading or '?'. The pointer leads into the witness's own rows and lasts only
// while that vector is unchanged.
const TableRow* witnessRow(const std::vector<Witness>& witnesses, const CollatedArgument& a, size_t w) {
    return a.rowOf[w] == kNoRow ? nullptr : &witnesses[w].rows[static_cast<size_t>(a.rowOf[w])];
}

// d and its mark in one cell: "-360 **[1]".
std::string differenceCell(const ComparedEntry& e) {
    // An uncompared entry has no d to show; an empty cell keeps it apart from a true difference of
    // 0.
    if (e.status != EntryStatus::compared) return "";
    const std::string mark = markText(e);
    return wideText(e.d) + (mark.empty() ? "" : " " + mark);
}

// Text: a column of readings and one of d for each witness.
OutputTable collationTable(const std::vector<Witness>& witnesses, const std::vector<const CollatedArgument*>& shown) {
    // The cells of a row must follow the order of the columns. Witnesses A and B give seven:
    // argument, computed, A, d, B, d, agreeing. A witness without a reading still adds two empty
    // cells, or everything after it would shift to the left.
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
    // A missing reading gives no line here: two arguments in three witnesses, with one reading
    // absent, make five lines. The computed cell comes from the reading's own entry, not from the
    // argument as in collationTable.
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
    // Arguments, computed values and readings are put into the numerals of the settings; names,
    // paths and marks go out as they are.
    const auto value = [&run](const std::string& text) { return jsonString(valueCell(numeralsOf(settingsOf(run)), text)); };
    for (size_t i = 0; i < shown.size(); ++i) {
        const CollatedArgument& a = *shown[i];
        out += std::string(i ? ",\n" : "\n") + "  {\"argument\": " + value(a.argumentText) +
               ", \"computed\": " + value(computedText(a, witnesses)) +
               ", \"variant\": " + (a.variant ? "true" : "false") + ", \"agreeing\": [";
        for (size_t k = 0; k < a.agreeing.size(); ++k)
            out += std::string(k ? ", " : "") + jsonString(witnesses[static_cast<size_t>(a.agreeing[k])].name);
        // kNoWitness is no index into the witnesses, so it is tested before the cast and written
        // as null.
        out += "], \"singular\": " +
               (a.singular == kNoWitness ? std::string("null") : jsonString(witnesses[static_cast<size_t>(a.singular)].name)) +
               ", \"readings\": [";
        // The comma hangs on what has been written, not on w: if witness 0 lacks the argument, the
        // first reading comes from witness 1 and must not begin with a comma.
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
        // The argument that begins each line of the map, taken once for all witnesses because
        // their lines break at the same places.
        if (i % kMapEntriesPerLine == 0) leads.push_back(arguments[i].argumentText);
        for (size_t w = 0; w < witnesses.size(); ++w) {
            const TableRow* row = witnessRow(witnesses, arguments[i], w);
            // Limited to -2 ... 2 while still wide, so the cast to int64_t below cannot change it:
            // -360 becomes -2, and 1 stays 1. Where there is no row the 0 is a mere filler.
            const WideInteger d = row ? std::max<WideInteger>(-2, std::min<WideInteger>(2, row->entry.d)) : 0;
            characters[w] += row ? mapCharacter(outcomeOf(row->entry.status), static_cast<int64_t>(d)) : '?';
        }
    }
    return errorMapText(writeWitnessMap(names, characters, leads, mapColouring()), alone);
}

}  // namespace

std::vector<std::string> collationSummary(const std::vector<Witness>& witnesses,
                                          const std::vector<CollatedArgument>& arguments) {
    std::vector<std::string> lines;
    for (const Witness& w : witnesses) {
        lines.push_back("witness " + w.name + ": " + w.path);
        // The summary wants plain entries, so they are copied out of the rows, unreadable ones
        // included. Each witness's lines are indented by two spaces under its name; the lines
        // about all witnesses together follow without indent.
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
    // Only the table or JSON is narrowed by --variants; the summary and the map below still cover
    // every argument. The pointers lead into `arguments`, which must not change while they are
    // used.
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
    // For JSON, tsv and csv the summary goes to standard error and the map is left out, so
    // standard output holds nothing but data a program can parse.
    if (f != TableFormat::text) {
        std::fputs(summary.c_str(), stderr);
        return;
    }
    writeOut(summary);
    writeOut(witnessMapText(witnesses, arguments, false));
}

int writeWitnessesPlot(Run& run, const std::vector<Witness>& witnesses) {
    // Without --plot the run's status so far is the answer, since collateTable returns whatever
    // comes from here.
    if (run.options.plotFile.empty()) return run.status;
    std::vector<PlotWitness> plotted;
    for (const Witness& w : witnesses) plotted.push_back(PlotWitness{w.name, pictureEntries(w.rows)});
    const std::string svg = writeWitnessPlot(plotted, pictureLegend(settingsOf(run)), settingsOf(run).mode);
    return writePlotFile(run, svg);
}

int collateTable(Run& run) {
    std::vector<Witness> witnesses;
    if (!readWitnesses(run, witnesses)) return kUsage;
    Alignment alignment = alignedWitnesses(run, witnesses);
    // The keys are tried on the first argument alone, before the whole table is computed or
    // anything of it is written. The test for empty must come first, as front() needs an element;
    // with no arguments the check is passed over.
    if (!alignment.arguments.empty() && !keysComplete(alignment.arguments.front().argument))
        return refuseIncompleteKeys(run);
    compareWitnesses(run, witnesses, alignment.arguments);
    writeCollation(run, witnesses, alignment.arguments);
    return writeWitnessesPlot(run, witnesses);
}

}  // namespace talmorix
