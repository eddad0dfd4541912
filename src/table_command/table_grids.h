// Tables of two arguments: a grid compared, or computed.
#pragma once

#include <string>

#include "table_command/table_run.h"
#include "tables/table_file.h"

namespace talmorix {

int compareGrid(Run& run, const std::string& path, const TableFileLines& lines);
int compareGridFile(Run& run);
int computeGrid(Run& run);

}  // namespace talmorix
