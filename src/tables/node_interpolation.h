// A table computed only at its nodes, every H from an offset, and filled
// between them as a scribe would: linearly, by spreading the nodes'
// difference in whole units of the last place, or by three points. All in
// exact counts: of the argument (argumentCount) and of the value's last digit.
#pragma once

#include <string>
#include <vector>

#include "tables/exact_units.h"
#include "tables/last_place.h"
#include "tables/table_settings.h"

namespace talmorix {

enum class Interpolation {
    linear,            // straight between the two nodes, then cut
    distributedFirst,  // the difference's whole units spread evenly, the extra ones first
    distributedLast,   // the same, the extra ones last
    quadratic,         // through three nodes (the two around and the next), then cut
};

// The schemes a scan tries, in the order ties are kept.
constexpr Interpolation kScannedSchemes[] = {Interpolation::linear, Interpolation::distributedFirst,
                                             Interpolation::distributedLast, Interpolation::quadratic};

const char* interpolationName(Interpolation scheme);
// "linear", "distributed" (the extra units first), "distributed-first",
// "distributed-last", "quadratic"; false for anything else.
bool interpolationOfName(const std::string& name, Interpolation& scheme);

// An argument as an exact count: of place 15 for a sexagesimal value, of
// 10^-9 for a decimal one (arguments are written with fewer decimals).
constexpr int kArgumentDecimals = 9;
bool argumentCount(const TableValue& argument, WideInteger& count);
TableValue argumentOfCount(WideInteger count, bool isDecimal);
// The value of a count, decimal at `decimals` places (argumentOfCount's
// kArgumentDecimals for an argument), else of the last sexagesimal place.
TableValue valueOfCount(WideInteger count, bool isDecimal, int decimals);

// Nodes at offset + k * spacing, in argument counts; spacing > 0.
struct NodeGrid {
    WideInteger spacing = 1;
    WideInteger offset = 0;
};

// Where an argument stands: on node k (j = 0), or j steps of n past it.
struct NodePosition {
    WideInteger k = 0;
    WideInteger j = 0;
    WideInteger n = 1;
};

// `step` is the table's own step (positive): the nodes' spacing must be a
// whole number of steps and the argument a whole number of steps past a
// node; false otherwise.
bool nodePosition(WideInteger argument, const NodeGrid& grid, WideInteger step, NodePosition& position);

// How many nodes past k the scheme reads: 1, or 2 for three points.
int nodesAhead(Interpolation scheme);

// The count at j of n past node k, from the counts of nodes k, k+1 (and
// k+2 for three points), cut as the table is (rounded halves away from
// zero, or truncated toward zero).
WideInteger interpolatedCount(Interpolation scheme, const WideInteger* nodes, WideInteger j, WideInteger n,
                              PlaceCut cut);

// The greatest common divisor of the differences of successive counts: the
// table's step; 0 when there are none.
WideInteger commonStep(const std::vector<WideInteger>& counts);

// A value at a precision from its count of the last digit (the inverse of
// the cut of unitsAtPrecision); decimal values with `decimals` decimals.
TableValue valueOfPrecisionCount(WideInteger count, WrittenPrecision precision, bool isDecimal);

}  // namespace talmorix
