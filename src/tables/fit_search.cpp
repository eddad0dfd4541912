/*
 * Finds the best places of a grid through a scoring callback, then measures how far each parameter
 * can move alone without changing the best score. A small grid is scored whole; otherwise a
 * strided grid comes first and its best candidates seed finer grids until all strides are 1. The
 * levels share a list of the best, whose last member can bound later scoring, and a set of places
 * already sent, so no level repeats a place. Last come the lines through the best candidate,
 * unless the scores of the whole grid were all kept.
 */
#include "tables/fit_search.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace talmorix {

bool gridCandidates(const FitGrid& grid, long long& count) {
    count = 1;
    for (int p = 0; p < grid.parameters; ++p) {
        const long long n = grid.counts[static_cast<size_t>(p)];
        // Dividing the limit rather than multiplying first keeps the product from overflowing.
        // Counts must be at least 1, as a zero would become the next divisor.
        if (n > kMostGridCandidates / count) return false;
        count *= n;
    }
    return true;
}

long long flatIndex(const FitGrid& grid, const GridPlaces& places) {
    long long index = 0;
    // A mixed-radix number with the last parameter running fastest: with counts 3 and 4, places
    // (2, 1) give 2 × 4 + 1 = 9.
    for (int p = 0; p < grid.parameters; ++p) index = index * grid.counts[static_cast<size_t>(p)] + places[static_cast<size_t>(p)];
    return index;
}

GridPlaces placesAt(const FitGrid& grid, long long index) {
    GridPlaces places{};
    // Undoes flatIndex, so it peels off the last parameter first: with counts 3 and 4, index 9
    // gives 9 % 4 = 1, then 9 / 4 = 2.
    for (int p = grid.parameters - 1; p >= 0; --p) {
        const long long n = grid.counts[static_cast<size_t>(p)];
        places[static_cast<size_t>(p)] = index % n;
        index /= n;
    }
    return places;
}

// A place added twice is counted twice, which would mislead contiguous(), so each place should be
// added once.
void GridInterval::add(long long place) {
    GridInterval one;
    one.count = 1;
    one.low = one.high = place;
    merge(one);
}

void GridInterval::merge(const GridInterval& other) {
    if (other.count == 0) return;
    // The low and high of an empty interval are not places; taking the minimum with them would
    // drag `low` to 0.
    if (count == 0) {
        *this = other;
        return;
    }
    count += other.count;
    low = std::min(low, other.low);
    high = std::max(high, other.high);
}

std::vector<std::size_t> outlierEntries(const std::vector<GridInterval>& entries, const GridInterval& common) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const GridInterval& e = entries[i];
        // With an empty common interval there is nothing to agree with, so all entries are listed.
        if (e.count == 0 || common.count == 0 || e.high < common.low || e.low > common.high) out.push_back(i);
    }
    return out;
}

GridPlaces coarseStrides(const FitGrid& grid, long long budget) {
    // The root shares the budget evenly among the parameters: 800 over two gives 28 places each.
    // The floor of 2 keeps the divisor most - 1 below from being zero.
    const long long most = std::max(2LL, static_cast<long long>(std::floor(std::pow(static_cast<double>(budget),
                                                                                      1.0 / grid.parameters))));
    GridPlaces strides{1, 1, 1, 1};
    for (int p = 0; p < grid.parameters; ++p) {
        const long long n = grid.counts[static_cast<size_t>(p)];
        // This is (n - 1) / (most - 1) rounded up: for n = 1000 and most = 28, 999 / 27 = 37, and
        // 0, 37, ... 999 are 28 places.
        if (n > most) strides[static_cast<size_t>(p)] = (n - 1 + most - 2) / (most - 1);
    }
    return strides;
}

namespace {

// Every combination of the parameters' places.
std::vector<GridPlaces> combinations(const FitGrid& grid, const std::vector<std::vector<long long>>& each) {
    // Starts from a single all-zero combination and widens it by one parameter a round; places
    // beyond the grid's parameters stay 0, so equal candidates compare equal.
    std::vector<GridPlaces> out(1, GridPlaces{});
    for (int p = 0; p < grid.parameters; ++p) {
        std::vector<GridPlaces> wider;
        wider.reserve(out.size() * each[static_cast<size_t>(p)].size());
        for (const GridPlaces& partial : out)
            for (long long place : each[static_cast<size_t>(p)]) {
                GridPlaces g = partial;
                g[static_cast<size_t>(p)] = place;
                wider.push_back(g);
            }
        out.swap(wider);
    }
    return out;
}

}  // namespace

std::vector<GridPlaces> stridedCandidates(const FitGrid& grid, const GridPlaces& strides) {
    std::vector<std::vector<long long>> each(static_cast<size_t>(grid.parameters));
    for (int p = 0; p < grid.parameters; ++p) {
        const long long n = grid.counts[static_cast<size_t>(p)];
        for (long long place = 0; place < n; place += strides[static_cast<size_t>(p)]) each[static_cast<size_t>(p)].push_back(place);
        // The stride may step over the upper edge: n = 10 with stride 4 gives 0, 4, 8, and 9 is
        // added here.
        if (each[static_cast<size_t>(p)].back() != n - 1) each[static_cast<size_t>(p)].push_back(n - 1);
    }
    return combinations(grid, each);
}

std::vector<GridPlaces> candidatesAround(const FitGrid& grid, const std::vector<GridPlaces>& seeds,
                                         const GridPlaces& strides, int reach) {
    std::set<GridPlaces> around;
    for (const GridPlaces& seed : seeds) {
        std::vector<std::vector<long long>> each(static_cast<size_t>(grid.parameters));
        for (int p = 0; p < grid.parameters; ++p) {
            const size_t q = static_cast<size_t>(p);
            // Clamping folds steps beyond an edge onto the edge place, so a list can hold repeats;
            // the set drops them, along with the overlap between seeds.
            for (int k = -reach; k <= reach; ++k)
                each[q].push_back(std::clamp(seed[q] + k * strides[q], 0LL, grid.counts[q] - 1));
        }
        for (const GridPlaces& g : combinations(grid, each)) around.insert(g);
    }
    return {around.begin(), around.end()};
}

namespace {

// Each parameter's places that reach `top`'s score with the others at
// `top`'s places, among `scores`.
std::vector<GridInterval> intervalsAround(const FitGrid& grid, const CandidateScore& top,
                                          const std::vector<CandidateScore>& scores, FitCriterion criterion) {
    std::vector<GridInterval> intervals(static_cast<size_t>(grid.parameters));
    for (const CandidateScore& s : scores) {
        if (!sameScore(s, top, criterion)) continue;
        for (int p = 0; p < grid.parameters; ++p) {
            bool onLine = true;
            for (int q = 0; q < grid.parameters; ++q)
                if (q != p && s.places[static_cast<size_t>(q)] != top.places[static_cast<size_t>(q)]) onLine = false;
            // The best candidate lies on all the lines, so when it is among the scores no interval
            // is empty.
            if (onLine) intervals[static_cast<size_t>(p)].add(s.places[static_cast<size_t>(p)]);
        }
    }
    return intervals;
}

// Every place of each parameter, the others at `top`'s.
std::vector<GridPlaces> linesThrough(const FitGrid& grid, const GridPlaces& top) {
    std::set<GridPlaces> lines;
    for (int p = 0; p < grid.parameters; ++p)
        for (long long place = 0; place < grid.counts[static_cast<size_t>(p)]; ++place) {
            GridPlaces g = top;
            g[static_cast<size_t>(p)] = place;
            lines.insert(g);
        }
    return {lines.begin(), lines.end()};
}

GridPlaces halved(const FitGrid& grid, const GridPlaces& strides) {
    GridPlaces finer = strides;
    // Rounding up keeps a stride from reaching 0: 37 goes to 19, 10, 5, 3, 2, 1. Two new strides
    // also span the old one, so a reach of 2 covers the gap to a seed's former neighbours.
    for (int p = 0; p < grid.parameters; ++p) finer[static_cast<size_t>(p)] = (strides[static_cast<size_t>(p)] + 1) / 2;
    return finer;
}

bool finest(const FitGrid& grid, const GridPlaces& strides) {
    for (int p = 0; p < grid.parameters; ++p)
        if (strides[static_cast<size_t>(p)] > 1) return false;
    return true;
}

// The lines through the best are scanned again while a better candidate
// turns up on them; a few rounds settle it.
constexpr int kMostLineRounds = 8;

}  // namespace

FitSearchResult searchGrid(const FitGrid& grid, const FitSearchPlan& plan, const ScoreCandidates& score) {
    FitSearchResult result;
    gridCandidates(grid, result.candidates);
    result.wholeGrid = result.candidates <= plan.mostWholeGrid;
    BestCandidates best;
    best.criterion = plan.criterion;
    // The list supplies both the seeds and the final ranking, so it must be long enough for
    // either.
    best.most = std::max(plan.seeds, kRankedCandidates);
    std::map<GridPlaces, CandidateScore> listed;
    std::set<GridPlaces> computed;

    const auto take = [&](const std::vector<CandidateScore>& scores) {
        for (const CandidateScore& s : scores) {
            best.offer(s);
            if (plan.listEvery) listed[s.places] = s;
        }
    };
    // One grid of the search: the candidates not yet computed.
    const auto scoreLevel = [&](std::vector<GridPlaces> candidates) {
        // The insertion both tests and records a place, so a candidate counts as computed even if
        // the scorer then gives it up.
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [&](const GridPlaces& g) { return !computed.insert(g).second; }),
                         candidates.end());
        if (candidates.empty()) return;
        ScoreLimits limits;
        limits.keep = best.most;
        limits.every = plan.listEvery;
        // Until the list is full any candidate may still enter it, so only a full list sets a
        // bound: its last member, the one a newcomer must beat.
        if (!plan.listEvery && best.full()) {
            limits.bounded = true;
            limits.bound = best.best.back();
        }
        take(score(candidates, limits));
    };

    if (result.wholeGrid) {
        const std::vector<long long> order = coarseToFineOrder(result.candidates);
        std::vector<GridPlaces> candidates;
        candidates.reserve(order.size());
        // The whole grid goes out in one call while the list is still empty, so no bound is sent
        // with it.
        for (long long i : order) candidates.push_back(placesAt(grid, i));
        scoreLevel(std::move(candidates));
    } else {
        GridPlaces strides = coarseStrides(grid, plan.coarseCandidates);
        scoreLevel(stridedCandidates(grid, strides));
        // Without a kept candidate there are no seeds, and the finer grids would be empty.
        while (!finest(grid, strides) && !best.best.empty()) {
            strides = halved(grid, strides);
            std::vector<GridPlaces> seeds;
            for (const CandidateScore& s : best.best) seeds.push_back(s.places);
            scoreLevel(candidatesAround(grid, seeds, strides, plan.reach));
        }
    }

    if (!best.best.empty()) {
        if (result.wholeGrid && plan.listEvery) {
            std::vector<CandidateScore> all;
            for (const auto& [places, s] : listed) all.push_back(s);
            result.intervals = intervalsAround(grid, best.best.front(), all, plan.criterion);
        } else {
            for (int round = 0; round < kMostLineRounds; ++round) {
                // A copy, because take() below may put another candidate at the front.
                const CandidateScore top = best.best.front();
                const std::vector<GridPlaces> lines = linesThrough(grid, top.places);
                // The lines are scored afresh even where a level has been, since scores given up
                // or pushed off the list are gone; the set still counts each place once.
                for (const GridPlaces& g : lines) computed.insert(g);
                ScoreLimits limits;
                limits.every = true;
                limits.bounded = !plan.listEvery;
                // A place whose first key exceeds that of `top` can neither equal nor beat it, so
                // giving it up costs the intervals nothing.
                limits.bound = top;
                const std::vector<CandidateScore> scores = score(lines, limits);
                take(scores);
                result.intervals = intervalsAround(grid, top, scores, plan.criterion);
                // An equal score earlier on the grid also takes the front, and so brings another
                // round.
                if (best.best.front().places == top.places) break;
            }
        }
    }

    result.computed = static_cast<long long>(computed.size());
    if (plan.listEvery) {
        for (const auto& [places, s] : listed) result.ranked.push_back(s);
        const FitCriterion c = plan.criterion;
        std::sort(result.ranked.begin(), result.ranked.end(),
                  [c](const CandidateScore& a, const CandidateScore& b) { return isBetter(a, b, c); });
    } else {
        // The list may be longer than the ranking, as it also holds the seeds.
        result.ranked.assign(best.best.begin(), best.best.begin() + std::min<size_t>(best.best.size(), kRankedCandidates));
    }
    return result;
}

}  // namespace talmorix
