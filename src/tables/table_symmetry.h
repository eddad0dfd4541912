// The mirror and periodic relations a table satisfies for most of its
// entries: f(c - x) = ±f(x) + k and f(x + p) = ±f(x) + k, with c and p among
// the quarter, half and whole turn and the table's own range, and the
// entries that break them (most often miscopied).
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "tables/exact_units.h"

namespace talmorix {

struct SymmetryEntry {
    WideInteger argument = 0;  // exact count of the argument
    WideInteger value = 0;     // exact count of the table value, one unit for every entry
};

enum class SymmetryKind { mirror, period };

struct SymmetryRelation {
    SymmetryKind kind = SymmetryKind::mirror;
    WideInteger shift = 0;  // c for a mirror, p for a period, in argument counts
    bool negated = false;   // -f(x)
    WideInteger k = 0;      // in value counts
    long long pairs = 0;    // pairs of entries both in the table
    long long holding = 0;  // pairs that satisfy it
    std::vector<std::pair<std::size_t, std::size_t>> breaking;  // the pairs that do not (x, then its partner)
};

// The relations that hold for three quarters of the pairs, at least three,
// for every candidate shift (`turn` is the count of a whole turn; 0: the
// table's range alone), each with the k most pairs give.
std::vector<SymmetryRelation> tableSymmetries(const std::vector<SymmetryEntry>& entries, WideInteger turn);

}  // namespace talmorix
