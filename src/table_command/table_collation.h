// Several witnesses of one table collated: each reading compared with the
// computed value, the variants and who agrees.
#pragma once

#include <string>
#include <vector>

#include "table_command/table_run.h"
#include "tables/witness_collation.h"

namespace talmorix {

bool severalWitnesses(const Run& run);

// Every witness read, its unreadable lines reported; a file that cannot be
// read at all stops the run before any line is reported.
bool readWitnesses(Run& run, std::vector<Witness>& witnesses);

// The witnesses side by side; an argument a witness gives twice is read
// there once, its later line reported.
Alignment alignedWitnesses(Run& run, std::vector<Witness>& witnesses);

// Each argument computed once, and every witness's reading compared with it.
void compareWitnesses(const Run& run, std::vector<Witness>& witnesses, std::vector<CollatedArgument>& arguments);

std::vector<std::string> collationSummary(const std::vector<Witness>& witnesses,
                                          const std::vector<CollatedArgument>& arguments);
void writeCollation(const Run& run, const std::vector<Witness>& witnesses, const std::vector<CollatedArgument>& arguments);

// --plot with several witnesses: each one's markers in its own colour and shape.
int writeWitnessesPlot(Run& run, const std::vector<Witness>& witnesses);

int collateTable(Run& run);

}  // namespace talmorix
