// The parameter search of `talmorix table --fit`: up to four memory fields
// searched jointly over their grids, each candidate's table computed in
// several processes, each with a calculator of its own.
#pragma once

#include <vector>

#include "terminal/console.h"
#include "table_command/table_engine.h"
#include "tables/argument_steps.h"
#include "tables/fit_search.h"
#include "tables/table_compare.h"

namespace talmorix {

struct FitParameter {
    int field = 0;
    ArgumentRange grid;
    long long count = 0;  // values on its grid
};

struct FitRequest {
    const TableSettings* settings = nullptr;
    const std::vector<Key>* keys = nullptr;
    const std::vector<TableRow>* rows = nullptr;  // the transcribed table, read
    // Of a grid: each row's second argument, one a row, in the field that
    // holds it (kSecondInY: Y); none for a table of one argument.
    const std::vector<TableValue>* seconds = nullptr;
    int secondField = kSecondInY;
    std::vector<FitParameter> parameters;
    FitCriterion criterion = FitCriterion::errors;
    int jobs = 1;
    bool showProgress = false;
    bool everyValue = false;  // rank every candidate computed, none given up early
    bool entryIntervals = false;  // each compared entry's grid places with d = 0 (one parameter, whole grid)
    long long mostWholeGrid = kMostWholeGrid;  // larger grids are searched from coarse to fine
};

struct FitOutcome {
    FitSearchResult search;
    std::vector<GridInterval> entries;  // one a compared row, in order, when asked
};

FitOutcome runFit(const FitRequest& request);

// A candidate's value of each parameter; false when one does not fit.
bool candidateValues(const FitRequest& request, const GridPlaces& places, std::vector<FieldValue>& values);

}  // namespace talmorix
