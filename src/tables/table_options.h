// The options of `talmorix table`, in the GNU form: --name VALUE or
// --name=VALUE. Values are kept as texts here; the numbers in them are read
// once the mode is known.
#pragma once

#include <string>
#include <vector>

#include "tables/fit_ranking.h"
#include "tables/node_interpolation.h"
#include "tables/table_file.h"
#include "tables/table_output.h"
#include "tables/table_settings.h"

namespace talmorix {

constexpr int kDefaultTrueRanges = 6;

struct MemoryText {
    int field = 0;
    std::string value;
};

// One transcription of the table compared: a witness.
struct WitnessSource {
    std::string name;  // NAME of --witness NAME=FILE, or the file's name without directory and extension
    std::string path;
    int column = 0;    // COLUMN of --witness NAME=FILE:COLUMN; 0: the value column of --columns
};

// A formula given with --keys [NAME=]KEYS; unnamed ones are numbered.
struct NamedKeys {
    std::string name;
    std::string keys;
};

struct TableOptions {
    TableSettings settings;  // keys, mode, radius, unit, places, cut, integer groups (values not yet read)
    bool keysGiven = false;
    std::vector<NamedKeys> formulas;  // every --keys, in order; settings.keys is the first one's
    bool showHelp = false;
    std::vector<MemoryText> memory;  // --set, in order
    std::string from, to, step;      // --from --to --step
    std::string argumentsFile;       // --args
    std::string compareFile;         // the first witness's file
    std::vector<WitnessSource> witnesses;  // --compare and --witness, in order
    ColumnChoice columns;                  // --columns ARG,VALUE
    bool gridGiven = false;                // --compare-grid: the one witness is a table of two arguments
    std::string from2, to2, step2;         // --from2 --to2 --step2: the second argument of a computed grid
    bool variants = false;                 // --variants: only where the witnesses differ
    std::string fitWitness;                // --fit-witness NAME
    TableFormat format = TableFormat::text;
    bool latexOut = false;   // --format latex: a LaTeX document of the table (format is json for what goes aside)
    bool dishasOut = false;  // --format dishas: a DISHAS table content (format is json for what goes aside)
    bool differences = false;
    bool mapOnly = false;  // --map-only: the map of d in place of the compared table
    std::string plotFile;  // --plot FILE.svg
    std::vector<MemoryText> fits;  // --fit N=LOW..HIGH/STEP, in order: the field and the grid's text
    FitCriterion criterion = FitCriterion::errors;
    std::string nodes;      // --nodes H[+OFFSET]
    Interpolation interpolation = Interpolation::linear;
    bool interpolationGiven = false;
    std::string scanNodes;  // --scan-nodes H[+OFFSET],...
    bool symmetry = false;  // --symmetry: the relations the table values satisfy
    bool trueValues = false;  // --true: each entry's true value and e
    int ranges = kDefaultTrueRanges;  // --ranges K: the summary of e by K parts of the arguments' span
    bool rangesGiven = false;
    int jobs = 0;    // 0: every core
    std::string mistake;  // a usage mistake: the run stops with exit status 2
};

// Whether the table has two arguments whatever its files hold: a computed
// grid or --compare-grid.
bool gridAsked(const TableOptions& options);

// Whether --compare's one file may be a grid, recognised by its lines.
bool gridMayBeRecognised(const TableOptions& options);

// What a table of two arguments cannot be given (yet); "" when nothing.
std::string gridMistake(const TableOptions& options);

// Reads the words after "table" (words[first] ... words[count - 1]).
TableOptions readTableOptions(int count, const char* const* words, int first);

// The columns a witness is read from: as written (two columns) unless
// --columns or a COLUMN says otherwise.
ColumnChoice columnsOf(const TableOptions& options, const WitnessSource& witness);

// The text of `talmorix table --help`.
const char* tableUsageText();

}  // namespace talmorix
