// Rival hypotheses of how a table was made, ranked: the nodes computed and
// what fills between them, or several formulas.
#pragma once

#include "table_command/table_run.h"

namespace talmorix {

int testNodes(Run& run);

// Each formula computes the table; the formulas are ranked by the criterion
// and the best one's table follows.
int rankFormulas(Run& run);

}  // namespace talmorix
