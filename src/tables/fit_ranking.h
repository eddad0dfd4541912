// Ranking the candidates of a fit by how well the table they compute agrees
// with a transcribed one, by one of four criteria; ties go to the candidate
// first on the grid.
#pragma once

#include <array>
#include <vector>

#include "tables/exact_units.h"

namespace talmorix {

constexpr int kRankedCandidates = 5;
constexpr int kMostFitParameters = 4;

// A candidate's place on the grid: one place per parameter, in the order the
// parameters were given.
using GridPlaces = std::array<long long, kMostFitParameters>;

enum class FitCriterion {
    errors,   // fewest entries with d != 0, then the smallest sum of d²
    squares,  // the smallest sum of d², then the fewest entries with d != 0
    minimax,  // the smallest largest |d|, then the smallest sum of d²
    trueSquares,  // the smallest sum of e² (e against the true value), then the fewest entries with d != 0
};

struct CandidateScore {
    GridPlaces places{};
    long long mismatches = 0;  // entries with d != 0 (a failed computation counts as one)
    long long failures = 0;    // entries whose computation failed: worse than any d for squares and minimax
    WideInteger largest = 0;   // the largest |d| of the entries computed
    long double sumOfSquares = 0;
    long double sumOfTrueSquares = 0;  // of e, for trueSquares; an entry without a true value counts as failed
};

// True when the first place that differs is lower in `a`.
bool earlierOnGrid(const GridPlaces& a, const GridPlaces& b);
bool isBetter(const CandidateScore& a, const CandidateScore& b, FitCriterion criterion);
// The same score by the criterion (both its keys), wherever on the grid.
bool sameScore(const CandidateScore& a, const CandidateScore& b, FitCriterion criterion);
// The criterion's first key; it only grows as entries are added, so a
// candidate whose partial key already exceeds a bound's can be given up.
long double leadingKey(const CandidateScore& score, FitCriterion criterion);

// The best candidates seen, best first, at most `most` of them.
struct BestCandidates {
    FitCriterion criterion = FitCriterion::errors;
    int most = kRankedCandidates;
    std::vector<CandidateScore> best;
    // Keeps `score` when it is among the best `most` and not kept already.
    void offer(const CandidateScore& score);
    bool full() const { return static_cast<int>(best.size()) >= most; }
};

// The order in which grid places are tried: coarse to fine (0, the last,
// the middle, the quarters, ...), so that the good ones are met early and
// the bound tightens soon whatever the grid.
std::vector<long long> coarseToFineOrder(long long count);

}  // namespace talmorix
