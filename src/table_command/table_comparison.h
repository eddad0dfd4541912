// A transcribed table of one argument compared with the computed one: read
// whole (for a plot or the symmetries) or streamed as it is written.
#pragma once

#include <string>
#include <vector>

#include "table_command/table_run.h"
#include "tables/error_map.h"

namespace talmorix {

// The compare file's rows, each unreadable one reported; `ok` false, the
// reason told, when the file cannot be read.
std::vector<TableRow> readCompareFile(Run& run, bool& ok);
// False, the refusal told, when the keys end inside a command at the rows'
// first argument (the keys as engineStart took them last).
bool keysCompleteForRows(const Run& run, const std::vector<TableRow>& rows);
std::vector<ComparedEntry> compareRows(const Run& run, std::vector<TableRow>& rows);

// The map of d. After the summary its lines are comments as the summary's
// are, so that the rows stay the only lines without "#"; alone it is plain.
std::string errorMapText(const std::string& map, bool alone);

MapColouring mapColouring();
std::string errorMapText(const std::vector<TableRow>& rows, bool alone);

// Each row's true value and e, when asked for; computed here, one row after another.
std::vector<TrueCells> trueCellsOf(const Run& run, const std::vector<TableRow>& rows);

TrueErrors trueErrorsOf(const std::vector<TableRow>& rows, const std::vector<TrueCells>& truth);
void writeComparison(const Run& run, const std::vector<TableRow>& rows, const std::vector<ComparedEntry>& entries,
                     const std::vector<TrueCells>& truth, const std::vector<std::string>* fitsFor = nullptr);

// --plot: the file is written once the table is out; a file that cannot be
// written fails the run as one that cannot be read does.
int writePlot(Run& run, const std::vector<TableRow>& rows, const std::vector<TrueCells>& truth);

// Without a plot, which wants every row, the table is compared as it is
// written: each line read first for its report, then again where computed.
int compareTable(Run& run);

}  // namespace talmorix
