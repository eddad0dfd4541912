/*
 * Orders the candidates of a fit and keeps a short list of the best. A score is reduced to two
 * keys by the chosen criterion, the first deciding before the second, and grid order settles what
 * is left, so candidates at different places do not tie. The list stays sorted by that order as
 * candidates are offered one at a time. A separate routine gives the order in which places are
 * tried.
 */
#include "tables/fit_ranking.h"

#include <algorithm>
#include <limits>

namespace talmorix {

namespace {

constexpr long double kUnbounded = std::numeric_limits<long double>::infinity();

// The criterion's two keys; a failed entry makes the sum or the largest |d|
// unbounded where they lead.
std::pair<long double, long double> keys(const CandidateScore& s, FitCriterion criterion) {
    switch (criterion) {
        case FitCriterion::errors:
            // Failed entries are already counted as mismatches, so this criterion needs no
            // unbounded key.
            break;
        case FitCriterion::squares:
            return {s.failures > 0 ? kUnbounded : s.sumOfSquares, static_cast<long double>(s.mismatches)};
        case FitCriterion::minimax:
            return {s.failures > 0 ? kUnbounded : static_cast<long double>(s.largest), s.sumOfSquares};
        case FitCriterion::trueSquares:
            return {s.failures > 0 ? kUnbounded : s.sumOfTrueSquares, static_cast<long double>(s.mismatches)};
    }
    return {static_cast<long double>(s.mismatches), s.sumOfSquares};
}

}  // namespace

bool earlierOnGrid(const GridPlaces& a, const GridPlaces& b) { return a < b; }

bool isBetter(const CandidateScore& a, const CandidateScore& b, FitCriterion criterion) {
    const auto ka = keys(a, criterion);
    const auto kb = keys(b, criterion);
    if (ka != kb) return ka < kb;
    return earlierOnGrid(a.places, b.places);
}

bool sameScore(const CandidateScore& a, const CandidateScore& b, FitCriterion criterion) {
    return keys(a, criterion) == keys(b, criterion);
}

long double leadingKey(const CandidateScore& score, FitCriterion criterion) { return keys(score, criterion).first; }

void BestCandidates::offer(const CandidateScore& score) {
    const FitCriterion c = criterion;
    // `at` is the first kept candidate that is not better than `score`; when its index reaches
    // `most`, the list is already full of better ones.
    const auto at = std::lower_bound(best.begin(), best.end(), score,
                                     [c](const CandidateScore& a, const CandidateScore& b) { return isBetter(a, b, c); });
    if (at - best.begin() >= most) return;
    if (at != best.end() && at->places == score.places) return;  // met again: a place scores the same each time
    best.insert(at, score);
    if (static_cast<int>(best.size()) > most) best.pop_back();
}

std::vector<long long> coarseToFineOrder(long long count) {
    std::vector<long long> order;
    if (count <= 0) return order;
    order.reserve(static_cast<size_t>(count));
    std::vector<bool> taken(static_cast<size_t>(count), false);
    const auto take = [&](long long i) {
        if (!taken[static_cast<size_t>(i)]) {
            taken[static_cast<size_t>(i)] = true;
            order.push_back(i);
        }
    };
    take(0);
    take(count - 1);
    // For a count above 1 the stride starts at the largest power of two below it, then halves down
    // to 1: count 9 gives 0, 8, 4, 2, 6, 1, 3, 5, 7.
    long long stride = 1;
    while (stride * 2 < count) stride *= 2;
    for (; stride >= 1; stride /= 2)
        for (long long i = 0; i < count; i += stride) take(i);
    return order;
}

}  // namespace talmorix
