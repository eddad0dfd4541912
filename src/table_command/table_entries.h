// The entries of a long table computed side by side: worker processes take
// the arguments in runs and leave each entry in shared memory, in order; or
// they make the rows' text chunk by chunk, for the caller to write out in
// order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "table_command/table_engine.h"

namespace talmorix {

// Below this many entries a table is computed in the calling process alone.
constexpr long long kEntriesWorthWorkers = 4096;

// The entries of a table, left where they were made (the block the workers
// shared, or the calling process's own memory) and kept while any copy of
// the record is.
struct ComputedEntries {
    std::shared_ptr<char> memory;
    const EngineEntry* entries = nullptr;
    std::size_t count = 0;
};

// The entry of each argument, as engineRun gives it after engineStart (which
// the caller has done); on up to `jobs` processes for a long table, with a
// progress bar on standard error when `showProgress` and the run is long.
ComputedEntries computeEntries(const std::vector<TableValue>& arguments, int jobs, bool showProgress);

// A table written while it is computed, so that only the chunks in flight
// are held. Its rows are made in chunks where they are computed (after
// engineStart, in any process); each chunk's text is handed to `take` in
// order in the calling process.
struct StreamedRows {
    long long count = 0;
    // A first pass, when the rows' text needs them: `measure` widens each
    // column's width with rows first ... end-1; `widths` are where it starts.
    std::vector<int> widths;
    std::function<void(long long first, long long end, std::vector<int>& widths)> measure;
    // Once the widths are known, in the caller, before the first chunk.
    std::function<void(const std::vector<int>& widths)> begin;
    // Appends the text of rows first ... end-1 to `to`.
    std::function<void(long long first, long long end, const std::vector<int>& widths, std::string& to)> write;
    // False when it wants no more (its output has gone): the rest is not made.
    std::function<bool(std::string_view chunk)> take;
};
// The progress bar, when shown on a terminal the chunks go to as well, is
// cleared before each chunk and drawn again below it.
enum class ProgressBar { hidden, shown, shownBelowOutput };
void streamRows(const StreamedRows& rows, int jobs, ProgressBar progress);

}  // namespace talmorix
