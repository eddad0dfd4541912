// The search of a fit's grid of up to four parameters: the whole grid when
// it is small enough, else coarse to fine (a coarse grid over the whole box,
// then finer grids around the best candidates down to the given steps); then
// each parameter's interval of values that reach the best score while the
// others stay at their best. The scoring itself is the caller's, so the
// search is the same whoever computes the tables.
#pragma once

#include <functional>
#include <vector>

#include "tables/fit_ranking.h"

namespace talmorix {

constexpr long long kMostWholeGrid = 1000000;
constexpr long long kMostGridCandidates = 1000000000000000000;  // 10^18

struct FitGrid {
    int parameters = 1;
    GridPlaces counts{1, 1, 1, 1};  // values of each parameter; 1 beyond the parameters
};

// The candidates of the grid; false when they are more than
// kMostGridCandidates.
bool gridCandidates(const FitGrid& grid, long long& count);
long long flatIndex(const FitGrid& grid, const GridPlaces& places);
GridPlaces placesAt(const FitGrid& grid, long long index);

// Grid places of one parameter that reach a score: how many, the lowest and
// the highest.
struct GridInterval {
    long long count = 0;
    long long low = 0;
    long long high = 0;
    void add(long long place);
    void merge(const GridInterval& other);
    bool contiguous() const { return count == 0 || count == high - low + 1; }
};

// Entries not from the model: whose own interval is empty or lies wholly
// outside the common one. Their indices, in order.
std::vector<std::size_t> outlierEntries(const std::vector<GridInterval>& entries, const GridInterval& common);

// What the scorer is asked: with `every`, the score of every candidate not
// given up; else the best `keep` of them, best first. A candidate whose
// criterion's first key grows beyond `bound`'s may be given up, when bounded.
struct ScoreLimits {
    bool every = false;
    int keep = kRankedCandidates;
    bool bounded = false;
    CandidateScore bound;
};
using ScoreCandidates =
    std::function<std::vector<CandidateScore>(const std::vector<GridPlaces>& candidates, const ScoreLimits& limits)>;

struct FitSearchPlan {
    FitCriterion criterion = FitCriterion::errors;
    bool listEvery = false;  // keep every computed candidate's score, none given up
    long long mostWholeGrid = kMostWholeGrid;
    long long coarseCandidates = 800;  // about as many on the coarse grid
    int seeds = 8;                      // the best candidates refined on each finer grid
    int reach = 2;                      // finer steps on either side of a seed
};

struct FitSearchResult {
    bool wholeGrid = true;
    long long candidates = 0;  // on the grid
    long long computed = 0;    // distinct candidates scored
    // Best first: with listEvery every candidate computed, else the best five.
    std::vector<CandidateScore> ranked;
    std::vector<GridInterval> intervals;  // one a parameter, around the best
};

// The coarse grid's step of each parameter, in grid places, for about
// `budget` candidates.
GridPlaces coarseStrides(const FitGrid& grid, long long budget);
// Every place 0, s, 2s, ... and the last of each parameter, combined.
std::vector<GridPlaces> stridedCandidates(const FitGrid& grid, const GridPlaces& strides);
// Around each seed, `reach` steps of `strides` either way, kept on the grid;
// each candidate once.
std::vector<GridPlaces> candidatesAround(const FitGrid& grid, const std::vector<GridPlaces>& seeds,
                                         const GridPlaces& strides, int reach);

FitSearchResult searchGrid(const FitGrid& grid, const FitSearchPlan& plan, const ScoreCandidates& score);

}  // namespace talmorix
