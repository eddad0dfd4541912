// Tables of two arguments: a grid compared, or computed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "table_command/table_run.h"
#include "tables/table_file.h"

namespace talmorix {

// The memory field the second argument goes into.
int secondField(const Run& run);

// The second arguments of a computed grid, --from2/--to2/--step2, for
// `firstCount` first ones.
bool gridSeconds(const Run& run, size_t firstCount, std::vector<TableValue>& values, std::string& why);
// Both arguments of a computed grid; false with the refusal told when they
// cannot be read or the keys end inside a command at the first cell.
bool gridArguments(Run& run, std::vector<TableValue>& firsts, std::vector<TableValue>& seconds);

int compareGrid(Run& run, const std::string& path, const TableFileLines& lines);
int compareGridFile(Run& run);
int computeGrid(Run& run);

}  // namespace talmorix
