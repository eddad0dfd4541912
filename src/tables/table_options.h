// The options of `talmorix table`, in the GNU form: --name VALUE or
// --name=VALUE. Values are kept as texts here; the numbers in them are read
// once the mode is known.
#pragma once

#include <string>
#include <vector>

#include "tables/fit_ranking.h"
#include "tables/table_output.h"
#include "tables/table_settings.h"

namespace talmorix {

struct MemoryText {
    int field = 0;
    std::string value;
};

struct TableOptions {
    TableSettings settings;  // keys, mode, radius, unit, places, cut, integer groups (values not yet read)
    bool keysGiven = false;
    bool showHelp = false;
    std::vector<MemoryText> memory;  // --set, in order
    std::string from, to, step;      // --from --to --step
    std::string argumentsFile;       // --args
    std::string compareFile;         // --compare
    TableFormat format = TableFormat::text;
    bool differences = false;
    bool mapOnly = false;  // --map-only: the map of d in place of the compared table
    std::string plotFile;  // --plot FILE.svg
    std::vector<MemoryText> fits;  // --fit N=LOW..HIGH/STEP, in order: the field and the grid's text
    FitCriterion criterion = FitCriterion::errors;
    int jobs = 0;    // 0: every core
    std::string mistake;  // a usage mistake: the run stops with exit status 2
};

// Reads the words after "table" (words[first] ... words[count - 1]).
TableOptions readTableOptions(int count, const char* const* words, int first);

// The text of `talmorix table --help`.
const char* tableUsageText();

}  // namespace talmorix
