/*
 * Takes the table command from its words to an exit status. runTable reads the options into one
 * Run, refuses at the first mistake it finds, starts the engine and hands the Run to
 * dispatchTable, which picks a single action from the options. That Run carries the settings,
 * keys, notes and status through all of it.
 */
#include "table_command/table_command.h"

#include <string>

#include "notation/echoed_text.h"
#include "system/key_script.h"
#include "system/standard_output.h"
#include "system/text_files.h"
#include "table_command/table_collation.h"
#include "table_command/table_comparison.h"
#include "table_command/table_computed.h"
#include "table_command/table_fitting.h"
#include "table_command/table_grids.h"
#include "table_command/table_rivals.h"
#include "table_command/table_writers.h"
#include "tables/table_grid.h"

namespace talmorix {

namespace {

// --compare's one file read as a grid when its lines are one.
bool recognisedGrid(Run& run, std::string& text, TableFileLines& lines) {
    if (!gridMayBeRecognised(run.options)) return false;
    std::string why;
    Run probe;  // what it reads of a table content is read again where it is compared
    if (!readSourceLines(probe, run.options.compareFile, text, lines, why)) return false;  // reported later
    if (!looksLikeGrid(lines)) return false;
    // Only a recognised grid passes on what the probe read. On false `run` is as it was, and the
    // ordinary comparison reads the file afresh.
    run.cellNotes = probe.cellNotes;
    run.contentRead = probe.contentRead;
    run.content = std::move(probe.content);
    return true;
}

// Each value is read under the settings as they stand and appended in the order given; the first
// that fails ends the reading, named in `why` by its option, such as "--set 3=".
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

int dispatchTable(Run& run);

int runTable(int count, const char* const* words) {
    Run run;
    run.options = readTableOptions(count, words, 2);
    // Asked before the mistake, so help is shown even when other words are wrong.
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
    // Comes after the --set values, which are part of the settings it is given, and before any
    // table work, since worker processes start with a copy of this process's calculator.
    engineStart(run.options.settings, run.keys);
    if (run.options.trueValues && !trueValuesStart(run.options.settings, run.keys, why)) return refuse(why);
    const int status = dispatchTable(run);
    // What a table content's cells carry follows the table, as its summary does.
    if (!run.cellNotes.empty() && status != kUsage) {
        // Left out after a usage mistake, when there is no finished table for the notes to follow.
        writeNotes(run, prefixedLines(run.cellNotes));
    }
    return status;
}

// The order of the tests decides: the first that holds takes the run, and later ones rely on the
// earlier having failed.
int dispatchTable(Run& run) {
    if (run.options.dishasOut) return writeDishasTable(run);
    if (run.options.gridGiven) return compareGridFile(run);
    if (!run.options.from2.empty()) return computeGrid(run);
    // `text` is declared here so that it outlives compareGrid, which is given only the lines found
    // in it.
    if (std::string text; !run.options.compareFile.empty()) {
        TableFileLines lines;
        if (recognisedGrid(run, text, lines)) return compareGrid(run, run.options.compareFile, lines);
    }
    // Every way of reading two arguments has returned by now, so a second field has nothing to go
    // into.
    if (run.options.settings.secondField >= 0)
        return refuse("--arg2 goes with two arguments: " + echoedText(run.options.compareFile) + " has one");
    if (run.options.formulas.size() > 1) return rankFormulas(run);
    if (!run.options.fits.empty()) return fitTable(run);
    // Must precede the plain --latex and --compare branches, which would otherwise take a run with
    // several witnesses.
    if (severalWitnesses(run)) return run.options.latexOut ? writeLatexCollation(run) : collateTable(run);
    if (run.options.latexOut) return writeLatex(run);
    if (!run.options.compareFile.empty()) return compareTable(run);
    if (!run.options.argumentsFile.empty()) return computeListed(run);
    return computeRange(run);
}

}  // namespace

int runTableCommand(int count, const char* const* words) { return statusAfterOutput(runTable(count, words), "talmorix table"); }

}  // namespace talmorix
