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
// The same, false with the refusal told when they cannot be read or the
// keys end inside a command at the first.
bool computedArguments(Run& run, std::vector<TableValue>& values);

}  // namespace talmorix
