// The argument column checked: an argument out of step with its neighbours,
// or repeated, most often a miscopied argument rather than a miscopied value.
#pragma once

#include <cstddef>
#include <vector>

#include "tables/exact_units.h"

namespace talmorix {

struct ArgumentOutOfStep {
    std::size_t index = 0;  // among the arguments given
    bool repeated = false;  // the same as the one before it
    bool suggested = false;  // its place suggests an argument
    WideInteger suggestion = 0;
};

// Arguments as exact counts, in the table's order. The common step is the
// difference most frequent between neighbours (at least twice); an argument
// inside the table is out of step when both its differences miss it, and
// repeated when it is the one before it. Its place suggests the argument
// before it plus the step when the one after it is two steps on; gaps (lost
// lines) leave the step kept on one side and are not listed, and a listed
// argument's neighbour is checked against the argument suggested for it.
std::vector<ArgumentOutOfStep> argumentsOutOfStep(const std::vector<WideInteger>& arguments);

}  // namespace talmorix
