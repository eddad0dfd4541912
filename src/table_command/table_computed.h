// Computed tables: a range of arguments or those listed in a file, each
// computed with the keys.
#pragma once

#include <string>
#include <vector>

#include "table_command/table_run.h"

namespace talmorix {

int computeRange(Run& run);
int computeListed(Run& run);

// The first arguments of a computed grid: --from/--to/--step or --args.
bool gridFirsts(Run& run, std::vector<TableValue>& values, std::string& why);

}  // namespace talmorix
