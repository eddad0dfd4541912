// --fit: the ranking of the parameter search, its report, and the best
// candidate's own table.
#pragma once

#include "table_command/table_run.h"

namespace talmorix {

int fitTable(Run& run);

}  // namespace talmorix
