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
// second arguments) on `rows`, on the workers, with the keys of the run;
// nothing is written.
FitOutcome scoreFit(Run& run, FitRequest& request, const std::vector<TableRow>& rows);

// A fitted field's best value and the values that reach the best score, as
// the fit's report writes them.
struct FittedField {
    int field = 0;
    std::string value;
    std::string interval;
};
std::vector<FittedField> bestOfFit(const Run& run, const FitRequest& request, const FitOutcome& outcome);

// Writes the ranking of a fit scored and what the search found, and puts the
// best candidate's values among the settings' memory fields, the engine
// started with them. Without `valuesRanked`, tsv, csv and json leave the
// values' ranking out (standard output holds another ranking) and write its
// headline on standard error.
FitBest writeFit(Run& run, const FitRequest& request, const FitOutcome& outcome, const std::vector<TableRow>& rows,
                 long long candidates, bool valuesRanked);

// scoreFit, then writeFit.
FitBest rankFit(Run& run, FitRequest& request, const std::vector<TableRow>& rows, long long candidates);

// The best candidate's compared table after the fit's ranking (in tsv, csv
// and json its summary, on standard error).
int writeFittedTable(Run& run, std::vector<TableRow>& rows, const FitRequest& request, const FitBest& best);

// Each row's own values, beside the summary in tsv and csv (json holds them).
void writeFitsFor(const Run& run, const std::vector<TableRow>& rows, const std::vector<std::string>& fitsFor);

}  // namespace talmorix
