// The entries of a long table computed side by side: worker processes take
// the arguments in runs and leave each entry in shared memory, in order.
#pragma once

#include <vector>

#include "app/table_engine.h"

namespace talmorix {

// Below this many entries a table is computed in the calling process alone.
constexpr long long kEntriesWorthWorkers = 4096;

// The entry of each argument, as engineRun gives it after engineStart (which
// the caller has done); on up to `jobs` processes for a long table, with a
// progress bar on standard error when `showProgress` and the run is long.
std::vector<EngineEntry> computeEntries(const std::vector<TableValue>& arguments, int jobs, bool showProgress);

}  // namespace talmorix
