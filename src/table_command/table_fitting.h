// --fit: the ranking of the parameter search, its report, and the best
// candidate's own table.
#pragma once

#include <string>
#include <vector>

#include "table_command/table_fit.h"
#include "table_command/table_run.h"

namespace talmorix {

int fitTable(Run& run);

// The fields fitted and their grids, into `request`; "" or why they cannot
// be read.
std::string readFitParameters(const Run& run, FitRequest& request, long long& candidates);

// What the ranking leaves for the best candidate's own table.
struct FitBest {
    bool found = false;   // false: nothing follows the ranking
    std::string chosen;   // "value: memory N = V" or "values: memory N = V, ..."
    std::vector<std::string> fitsFor;  // with one field, each row's own values with d = 0
};

// Scores the candidates of `request` (its grids read, and for a grid its
// second arguments) on `rows`, writes the ranking and what the search found,
// and puts the best candidate's values among the settings' memory fields,
// the engine started with them.
FitBest rankFit(Run& run, FitRequest& request, const std::vector<TableRow>& rows, long long candidates);

// Each row's own values, beside the summary in tsv and csv (json holds them).
void writeFitsFor(const Run& run, const std::vector<TableRow>& rows, const std::vector<std::string>& fitsFor);

}  // namespace talmorix
