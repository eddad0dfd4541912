// Ranking the values of a parameter by how well the table they compute
// agrees with a transcribed one: fewest entries with d != 0, then the
// smallest sum of d², then the lower place on the grid.
#pragma once

#include <vector>

#include "tables/table_settings.h"

namespace talmorix {

constexpr int kRankedCandidates = 5;

struct CandidateScore {
    long long index = 0;  // place on the grid
    TableValue value;
    long long mismatches = 0;  // entries with d != 0 (a failed computation counts as one)
    long double sumOfSquares = 0;
};

bool isBetter(const CandidateScore& a, const CandidateScore& b);

// The best candidates seen, best first.
struct BestCandidates {
    std::vector<CandidateScore> best;
    // Keeps `score` when it is among the best five.
    void offer(const CandidateScore& score);
    // A candidate with more mismatches than this can no longer enter; -1
    // while fewer than five are known.
    long long mismatchBound() const;
};

// The order in which grid places are tried: coarse to fine (0, the last,
// the middle, the quarters, ...), so that the good ones are met early and
// the bound tightens soon whatever the grid.
std::vector<long long> coarseToFineOrder(long long count);

}  // namespace talmorix
