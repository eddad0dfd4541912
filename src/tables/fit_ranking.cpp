#include "tables/fit_ranking.h"

#include <algorithm>

namespace talmorix {

bool isBetter(const CandidateScore& a, const CandidateScore& b) {
    if (a.mismatches != b.mismatches) return a.mismatches < b.mismatches;
    if (a.sumOfSquares != b.sumOfSquares) return a.sumOfSquares < b.sumOfSquares;
    return a.index < b.index;
}

void BestCandidates::offer(const CandidateScore& score) {
    const auto at = std::lower_bound(best.begin(), best.end(), score, isBetter);
    if (at - best.begin() >= kRankedCandidates) return;
    best.insert(at, score);
    if (best.size() > static_cast<size_t>(kRankedCandidates)) best.pop_back();
}

long long BestCandidates::mismatchBound() const {
    return best.size() < static_cast<size_t>(kRankedCandidates) ? -1 : best.back().mismatches;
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
    long long stride = 1;
    while (stride * 2 < count) stride *= 2;
    for (; stride >= 1; stride /= 2)
        for (long long i = 0; i < count; i += stride) take(i);
    return order;
}

}  // namespace talmorix
