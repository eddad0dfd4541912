// The search of a fit's grid against the slow and obvious one: every
// candidate scored and sorted. The tables come from a smooth two-parameter
// model rounded to two sexagesimal places, with planted errors, as a
// scribe's table would.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "tables/fit_search.h"

namespace talmorix {
namespace {

// An equation table: q(x) = atan(e sin(x - A) / (60 + e cos(x - A))), in
// seconds, for x every 4 degrees; e and A are grid places of the
// parameters (and a third, a constant added, when there is one).
struct Model {
    FitGrid grid;
    std::vector<long long> table;  // the transcribed values
    // One step of g[0] moves e by 1/240, of g[1] the apogee by a third of a degree and of g[2] the
    // constant by half a second, so place 60 of the first parameter means e = 2.25. A parameter
    // the grid lacks is held fixed: the apogee at 70 degrees, the constant at 0.
    long long computed(int entry, const GridPlaces& g) const {
        const double pi = std::acos(-1.0);
        const double e = 2.0 + g[0] / 60.0 / 4.0;
        const double apogee = grid.parameters > 1 ? 60.0 + g[1] / 3.0 : 70.0;
        const double shift = grid.parameters > 2 ? g[2] * 0.5 : 0.0;
        const double x = (entry * 4.0 - apogee) * pi / 180;
        // Rounding to whole seconds can make neighbouring places give the same entries, so several
        // candidates may tie for the best score.
        return std::llround(std::atan(e * std::sin(x) / (60 + e * std::cos(x))) * 180 / pi * 3600 + shift);
    }
    // Compares the whole table with the one recomputed at g. Entries that agree are skipped, so a
    // perfect candidate keeps the default score, and failures is left untouched because this model
    // computes a value for each entry.
    CandidateScore score(const GridPlaces& g) const {
        CandidateScore s;
        s.places = g;
        for (int i = 0; i < static_cast<int>(table.size()); ++i) {
            const long long d = table[static_cast<size_t>(i)] - computed(i, g);
            if (d == 0) continue;
            ++s.mismatches;
            s.largest = std::max<WideInteger>(s.largest, std::llabs(d));
            // The cast comes before the product, so the square is formed in floating point and not
            // in long long.
            s.sumOfSquares += static_cast<long double>(d) * d;
        }
        return s;
    }
};

// Fills the table from the planted places and then shifts the miscopied entries, whose indices
// must lie below 90. The planted candidate therefore mismatches exactly at those entries, and
// scores zero throughout when there are none.
Model modelWith(int parameters, GridPlaces counts, GridPlaces planted, std::vector<int> miscopied) {
    Model m;
    m.grid.parameters = parameters;
    m.grid.counts = counts;
    // 90 entries 4 degrees apart go once round the circle, from 0 to 356 degrees.
    for (int i = 0; i < 90; ++i) m.table.push_back(m.computed(i, planted));
    for (int i : miscopied) m.table[static_cast<size_t>(i)] += 600;  // a minute miscopied
    return m;
}

// The scorer the fit's workers are: every score, or the best few; given up
// beyond the bound as a worker may (it may also not).
ScoreCandidates scorerOf(const Model& m, FitCriterion criterion, long long* scored) {
    // The model is captured by reference and the counter by pointer, so both must outlive the
    // returned scorer.
    return [&m, criterion, scored](const std::vector<GridPlaces>& candidates, const ScoreLimits& limits) {
        BestCandidates best;
        best.criterion = criterion;
        best.most = limits.keep;
        std::vector<CandidateScore> every;
        for (const GridPlaces& g : candidates) {
            ++*scored;
            const CandidateScore s = m.score(g);
            // Strictly greater: a candidate level with the bound on the leading key may still win
            // on a later key, so it has to be kept.
            if (limits.bounded && leadingKey(s, criterion) > leadingKey(limits.bound, criterion)) continue;
            if (limits.every)
                every.push_back(s);
            else
                best.offer(s);
        }
        // With limits.every set, the scores come back in the order of the candidates, not ranked;
        // sorting them is left to the search.
        return limits.every ? every : best.best;
    };
}

std::vector<CandidateScore> everyCandidateSorted(const Model& m, FitCriterion criterion) {
    long long count = 0;
    gridCandidates(m.grid, count);
    std::vector<CandidateScore> all;
    // Walks the flat indices from 0 to count - 1, which reaches each grid point once without any
    // of the search's own shortcuts.
    for (long long i = 0; i < count; ++i) all.push_back(m.score(placesAt(m.grid, i)));
    // isBetter settles equal scores by the order on the grid, so two candidates never tie and the
    // unstable sort has just one possible outcome.
    std::sort(all.begin(), all.end(),
              [criterion](const CandidateScore& a, const CandidateScore& b) { return isBetter(a, b, criterion); });
    return all;
}

// Each parameter's places with the best's score, the others at the best's.
std::vector<GridInterval> referenceIntervals(const Model& m, const std::vector<CandidateScore>& all,
                                             FitCriterion criterion) {
    std::vector<GridInterval> intervals(static_cast<size_t>(m.grid.parameters));
    for (const CandidateScore& s : all) {
        // Relies on `all` being sorted best first and not empty: front() is the best candidate,
        // and only those with its score count.
        if (!sameScore(s, all.front(), criterion)) continue;
        for (int p = 0; p < m.grid.parameters; ++p) {
            // Counts the other parameters in which s departs from the best. With the best at (37,
            // 50), a tie at (38, 50) adds 38 to the first interval but nothing to the second,
            // while a tie at (38, 51) adds to neither. The best itself differs nowhere, so each
            // interval gets at least its place.
            int differing = 0;
            for (int q = 0; q < m.grid.parameters; ++q)
                differing += q != p && s.places[static_cast<size_t>(q)] != all.front().places[static_cast<size_t>(q)];
            if (differing == 0) intervals[static_cast<size_t>(p)].add(s.places[static_cast<size_t>(p)]);
        }
    }
    return intervals;
}

void expectSameIntervals(const std::vector<GridInterval>& a, const std::vector<GridInterval>& b) {
    // A failed ASSERT leaves only this helper, which keeps the loop from indexing past the shorter
    // vector; the calling test goes on.
    ASSERT_EQ(a.size(), b.size());
    for (size_t p = 0; p < a.size(); ++p) {
        EXPECT_EQ(a[p].count, b[p].count) << "parameter " << p;
        EXPECT_EQ(a[p].low, b[p].low) << "parameter " << p;
        EXPECT_EQ(a[p].high, b[p].high) << "parameter " << p;
    }
}

constexpr FitCriterion kCriteria[] = {FitCriterion::errors, FitCriterion::squares, FitCriterion::minimax};

TEST(FitRanking, EachCriterionOrdersByItsKeysThenTheGrid) {
    const auto scored = [](long long place, long long mismatches, long double sum, long long largest) {
        CandidateScore c;
        // The first place doubles as the candidate's label in the expected orders below.
        c.places = {place, 0, 0, 0};
        c.mismatches = mismatches;
        c.sumOfSquares = sum;
        c.largest = largest;
        return c;
    };
    // Places 2 and 5 carry identical scores, so only the grid can separate them. Places 1, 2 and 5
    // share a count of 3, where the sums 50, 40 and 40 put place 1 last of the three.
    const std::vector<CandidateScore> offered = {scored(0, 9, 10, 2),  scored(1, 3, 50, 7),  scored(2, 3, 40, 6),
                                                 scored(3, 7, 30, 3),  scored(4, 12, 20, 1), scored(5, 3, 40, 6),
                                                 scored(6, 8, 8, 2),   scored(7, 2, 900, 30)};
    struct Case {
        FitCriterion criterion;
        std::vector<long long> order;
    };
    // Each order names five of the eight candidates offered, so the table also fixes how many
    // BestCandidates keeps when `most` is left at its default.
    const Case cases[] = {
        {FitCriterion::errors, {7, 2, 5, 1, 3}},   // count, then sum, then the grid
        {FitCriterion::squares, {6, 0, 4, 3, 2}},  // sum, then count
        {FitCriterion::minimax, {4, 6, 0, 3, 2}},  // largest |d|, then sum (6 before 0), then the grid (2 before 5)
    };
    for (const Case& c : cases) {
        BestCandidates best;
        best.criterion = c.criterion;
        for (const CandidateScore& s : offered) best.offer(s);
        std::vector<long long> order;
        for (const CandidateScore& s : best.best) order.push_back(s.places[0]);
        EXPECT_EQ(order, c.order) << static_cast<int>(c.criterion);
    }
    // A failed entry is worse than any d where the sum or the largest leads,
    // and one entry with d != 0 where the count does.
    CandidateScore failed = scored(0, 1, 0, 0);
    // The failed entry is already in the mismatch count of 1. Under errors the two candidates are
    // therefore level on the count, and the sums, 0 against 1e30, decide for the failed one.
    failed.failures = 1;
    const CandidateScore large = scored(1, 1, 1e30L, 1000000000);
    EXPECT_TRUE(isBetter(failed, large, FitCriterion::errors));
    EXPECT_FALSE(isBetter(failed, large, FitCriterion::squares));
    EXPECT_FALSE(isBetter(failed, large, FitCriterion::minimax));
    // The first parameter weighs most: 1 equals 1, then 0 before 2 decides, and the larger 5 in
    // the third place no longer matters.
    EXPECT_TRUE(earlierOnGrid({1, 0, 5, 0}, {1, 2, 0, 0}));
}

TEST(FitSearch, PlacesAndFlatIndicesGoBothWays) {
    FitGrid grid;
    grid.parameters = 3;
    grid.counts = {3, 4, 5, 1};
    long long count = 0;
    ASSERT_TRUE(gridCandidates(grid, count));
    EXPECT_EQ(count, 60);
    for (long long i = 0; i < count; ++i) {
        // 3 · 4 · 5 = 60 points. Converting each index to places and back must return it, and
        // rising indices must also follow the grid order that breaks ties in the ranking.
        ASSERT_EQ(flatIndex(grid, placesAt(grid, i)), i);
        if (i > 0) {
            EXPECT_TRUE(earlierOnGrid(placesAt(grid, i - 1), placesAt(grid, i)));  // lower values first
        }
    }
    grid.parameters = 4;
    // The product is 10^18, the largest count this test expects to be accepted. With 1001 in the
    // last parameter it is 1.001 · 10^18, which is refused although it would still fit in a signed
    // 64-bit integer.
    grid.counts = {1000000, 1000000, 1000, 1000};
    EXPECT_TRUE(gridCandidates(grid, count));
    grid.counts[3] = 1001;
    EXPECT_FALSE(gridCandidates(grid, count));
}

TEST(FitSearch, CoarseGridSpansTheBoxAndFinerGridsStayOnIt) {
    FitGrid grid;
    grid.parameters = 2;
    grid.counts = {1801, 1201, 1, 1};
    // The full grid has 1801 · 1201 = 2,163,001 points. The 2500 asked for is a target and not a
    // cap, so the checks below allow from 2000 to 2900.
    const GridPlaces strides = coarseStrides(grid, 2500);
    const std::vector<GridPlaces> coarse = stridedCandidates(grid, strides);
    EXPECT_LE(coarse.size(), 2900u);
    EXPECT_GE(coarse.size(), 2000u);
    EXPECT_EQ(coarse.front(), (GridPlaces{0, 0, 0, 0}));
    EXPECT_EQ(coarse.back(), (GridPlaces{1800, 1200, 0, 0}));  // the last values are on it
    // Stride 3 and reach 2 apply to the first parameter, stride 1 and reach 2 to the second. The
    // second runs from 598 to 602 for both seeds, five values, which with the six of the first
    // makes 30 candidates.
    const std::vector<GridPlaces> around = candidatesAround(grid, {{0, 600, 0, 0}, {1, 600, 0, 0}}, {3, 1, 1, 1}, 2);
    // 0 - 3k is kept at 0, and the two seeds' neighbourhoods share it:
    // 0, 3, 6 and 0, 1, 4, 7.
    EXPECT_EQ(around.size(), 6u * 5u);
    for (const GridPlaces& g : around) EXPECT_GE(g[0], 0);
}

TEST(FitSearch, CoarseToFineFindsWhatTheWholeSearchFinds) {
    struct Case {
        int parameters;
        GridPlaces counts;
        GridPlaces planted;
        std::vector<int> miscopied;
    };
    // The grids hold 901, 11011, 11041 and 11439 candidates: well above the coarse budget of 200,
    // yet few enough to score and sort in full for each criterion.
    const Case cases[] = {
        {1, {901, 1, 1, 1}, {377, 0, 0, 0}, {17, 42, 63}},
        {2, {121, 91, 1, 1}, {37, 50, 0, 0}, {5, 80}},
        {2, {61, 181, 1, 1}, {60, 0, 0, 0}, {}},  // at the box's corner
        {3, {41, 31, 9, 1}, {11, 20, 4, 0}, {3}},
    };
    for (const Case& c : cases) {
        const Model m = modelWith(c.parameters, c.counts, c.planted, c.miscopied);
        for (FitCriterion criterion : kCriteria) {
            SCOPED_TRACE(testing::Message() << c.parameters << " parameters, criterion " << static_cast<int>(criterion));
            const std::vector<CandidateScore> all = everyCandidateSorted(m, criterion);
            long long scored = 0;
            FitSearchPlan plan;
            plan.criterion = criterion;
            // A limit of 0 rules out scoring the whole grid, so the coarse-to-fine path is taken
            // even on these small grids.
            plan.mostWholeGrid = 0;
            plan.coarseCandidates = 200;
            const FitSearchResult coarse = searchGrid(m.grid, plan, scorerOf(m, criterion, &scored));
            EXPECT_FALSE(coarse.wholeGrid);
            ASSERT_FALSE(coarse.ranked.empty());
            // Compares places and not just scores, so among tied candidates the search must also
            // settle on the one earliest on the grid.
            EXPECT_EQ(coarse.ranked.front().places, all.front().places);
            // One parameter's line through the best is its whole grid.
            if (c.parameters > 1) {
                EXPECT_LT(coarse.computed, static_cast<long long>(all.size()));
            }
            // The intervals have to be exact even when only part of the grid was scored, so the
            // search may not report just those ties that its coarse steps happened to meet.
            expectSameIntervals(coarse.intervals, referenceIntervals(m, all, criterion));

            // These grids lie within the normal limit, so the same plan now scores each candidate,
            // and the full ranking can be compared as well as the winner.
            plan.mostWholeGrid = kMostWholeGrid;
            const FitSearchResult whole = searchGrid(m.grid, plan, scorerOf(m, criterion, &scored));
            EXPECT_TRUE(whole.wholeGrid);
            EXPECT_EQ(whole.computed, static_cast<long long>(all.size()));
            ASSERT_EQ(whole.ranked.size(), static_cast<size_t>(kRankedCandidates));
            for (size_t i = 0; i < whole.ranked.size(); ++i) EXPECT_EQ(whole.ranked[i].places, all[i].places);
            expectSameIntervals(whole.intervals, referenceIntervals(m, all, criterion));
        }
    }
}

TEST(FitSearch, ListingEveryCandidateRanksEachOnce) {
    const Model m = modelWith(2, {41, 31, 1, 1}, {20, 10, 0, 0}, {7});
    long long scored = 0;
    FitSearchPlan plan;
    plan.criterion = FitCriterion::squares;
    // Asks for the complete ranking in place of the best few: 41 · 31 = 1271 candidates.
    plan.listEvery = true;
    const FitSearchResult whole = searchGrid(m.grid, plan, scorerOf(m, plan.criterion, &scored));
    const std::vector<CandidateScore> all = everyCandidateSorted(m, plan.criterion);
    ASSERT_EQ(whole.ranked.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(whole.ranked[i].places, all[i].places) << i;
    expectSameIntervals(whole.intervals, referenceIntervals(m, all, plan.criterion));

    // The same listing on the coarse-to-fine path, where neighbourhoods can overlap and a
    // candidate could turn up twice.
    plan.mostWholeGrid = 0;
    plan.coarseCandidates = 100;
    const FitSearchResult coarse = searchGrid(m.grid, plan, scorerOf(m, plan.criterion, &scored));
    EXPECT_EQ(static_cast<long long>(coarse.ranked.size()), coarse.computed);
    EXPECT_EQ(coarse.ranked.front().places, all.front().places);
    // Strictly better at each step proves the order and also that nothing is listed twice, since a
    // candidate is not better than itself.
    for (size_t i = 1; i < coarse.ranked.size(); ++i)
        EXPECT_TRUE(isBetter(coarse.ranked[i - 1], coarse.ranked[i], plan.criterion));
}

TEST(FitSearch, OutliersAreEntriesThatFitNowhereOrElsewhere) {
    const auto interval = [](long long low, long long high) {
        GridInterval g;
        for (long long p = low; p <= high; ++p) g.add(p);
        return g;
    };
    const GridInterval common = interval(10, 14);
    GridInterval gapped = interval(3, 4);
    // The places are now 3, 4 and 12: the range runs from 3 to 12 but only three places are in it,
    // so it is not contiguous.
    gapped.add(12);
    EXPECT_FALSE(gapped.contiguous());
    EXPECT_TRUE(interval(3, 9).contiguous());
    // Against the common 10 to 14: the empty interval fits nowhere, 2 to 9 ends just below and 15
    // starts just above, so entries 1, 3 and 4 are outliers. 14 to 30 touches at 14, and the
    // gapped one holds 12, so both still fit.
    const std::vector<GridInterval> entries = {interval(0, 20), GridInterval{}, interval(14, 30), interval(2, 9),
                                               interval(15, 15), gapped};
    EXPECT_EQ(outlierEntries(entries, common), (std::vector<std::size_t>{1, 3, 4}));
}

}  // namespace
}  // namespace talmorix
