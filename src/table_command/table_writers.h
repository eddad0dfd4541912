// The table written for others to read it in: a DISHAS table content, or
// LaTeX for an edition.
#pragma once

#include "table_command/table_run.h"

namespace talmorix {

// --format dishas: the computed table, or the compared table's own values.
int writeDishasTable(Run& run);

int writeLatex(Run& run);

}  // namespace talmorix
