// The table written for others to read it in: a DISHAS table content, or
// LaTeX for an edition.
#pragma once

#include <string>
#include <vector>

#include "table_command/table_run.h"

namespace talmorix {

// --format dishas: the computed table, or the compared table's own values.
int writeDishasTable(Run& run);

// --format latex of one argument: the computed table, or the compared one.
int writeLatex(Run& run);

// --format latex of several witnesses: the computed value and each reading,
// the apparatus, then the sigla and summaries.
int writeLatexCollation(Run& run);

// --format latex of a grid: `cells` as the grid's other formats hold them
// (the value; or computed, table, d and mark when `compared`), `textRows`
// as its text writes them (the first argument first), the summary after it.
int writeLatexGrid(const Run& run, const std::vector<std::string>& firsts, const std::vector<std::string>& seconds,
                   const std::vector<std::vector<std::vector<std::string>>>& cells,
                   const std::vector<std::vector<std::string>>& textRows, bool compared,
                   const std::vector<std::string>& summary);

}  // namespace talmorix
