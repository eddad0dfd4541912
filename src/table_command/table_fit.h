// The parameter search of `talmorix table --fit`: every value of a memory
// field on a grid, in several processes, each with a calculator of its own.
#pragma once

#include <vector>

#include "terminal/console.h"
#include "tables/argument_steps.h"
#include "tables/fit_ranking.h"
#include "tables/table_compare.h"

namespace talmorix {

struct FitRequest {
    const TableSettings* settings = nullptr;
    const std::vector<Key>* keys = nullptr;
    const std::vector<TableRow>* rows = nullptr;  // the transcribed table, read
    int field = 0;
    ArgumentRange grid;
    long long count = 0;  // values on the grid
    int jobs = 1;
    bool showProgress = false;
    bool everyValue = false;  // rank every value of the grid, none given up early
};

// The best five values, best first; with everyValue, every value.
std::vector<CandidateScore> runFit(const FitRequest& request);

}  // namespace talmorix
