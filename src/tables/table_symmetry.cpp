/*
 * Finds relations by trying each candidate shift with and without a sign change. A map from
 * argument to entry gives an entry's partner, the differences (or sums, when negated) of the
 * paired values are tallied, and the most frequent one becomes k. A relation is reported when
 * enough pairs share that k, together with the pairs that do not.
 */
#include "tables/table_symmetry.h"

#include <algorithm>
#include <map>

namespace talmorix {

namespace {

constexpr long long kFewestPairs = 3;

// Keeps the candidates positive and distinct. With a turn of 360 and arguments from 0 to 90, the
// mirror 0 + 90 is already there as the quarter turn and is not tried again.
void addShift(std::vector<WideInteger>& shifts, WideInteger shift) {
    if (shift > 0 && std::find(shifts.begin(), shifts.end(), shift) == shifts.end()) shifts.push_back(shift);
}

}  // namespace

std::vector<SymmetryRelation> tableSymmetries(const std::vector<SymmetryEntry>& entries, WideInteger turn) {
    std::vector<SymmetryRelation> found;
    if (entries.size() < 2) return found;
    std::map<WideInteger, std::size_t> at;  // argument -> its first entry
    WideInteger low = entries.front().argument, high = low;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        at.emplace(entries[i].argument, i);
        low = std::min(low, entries[i].argument);
        high = std::max(high, entries[i].argument);
    }
    std::vector<WideInteger> shifts;
    if (turn > 0)
        for (int quarters : {1, 2, 4}) addShift(shifts, turn * quarters / 4);
    std::vector<WideInteger> mirrors = shifts, periods = shifts;
    addShift(mirrors, low + high);
    addShift(periods, high - low);
    for (SymmetryKind kind : {SymmetryKind::mirror, SymmetryKind::period})
        for (WideInteger shift : kind == SymmetryKind::mirror ? mirrors : periods)
            for (bool negated : {false, true}) {
                // Each pair once: the entry x and its partner y (c - x above x, or x + p).
                std::vector<std::pair<std::size_t, std::size_t>> pairs;
                std::map<WideInteger, long long> ks;
                for (std::size_t i = 0; i < entries.size(); ++i) {
                    const WideInteger y = kind == SymmetryKind::mirror ? shift - entries[i].argument
                                                                       : entries[i].argument + shift;
                    // A pair is taken from its lower argument; an entry in the very middle would
                    // be its own partner.
                    if (kind == SymmetryKind::mirror && y <= entries[i].argument) continue;
                    const auto partner = at.find(y);
                    // The map holds the first entry of a repeated argument, so later repeats are
                    // passed over.
                    if (partner == at.end() || at.at(entries[i].argument) != i) continue;
                    pairs.push_back({i, partner->second});
                    const WideInteger fx = entries[i].value, fy = entries[partner->second].value;
                    ++ks[negated ? fy + fx : fy - fx];
                }
                if (static_cast<long long>(pairs.size()) < kFewestPairs) continue;
                auto best = ks.begin();
                // On a tie the smallest k stays, as the map runs upwards and the comparison is
                // strict.
                for (auto k = ks.begin(); k != ks.end(); ++k)
                    if (k->second > best->second) best = k;
                // Whole numbers keep the three quarters exact: 3 of 4 pairs pass (12 against 12),
                // 3 of 5 fail (12 against 15).
                if (best->second < kFewestPairs || 4 * best->second < 3 * static_cast<long long>(pairs.size())) continue;
                SymmetryRelation r;
                r.kind = kind;
                r.shift = shift;
                r.negated = negated;
                r.k = best->first;
                r.pairs = static_cast<long long>(pairs.size());
                r.holding = best->second;
                for (const auto& [x, y] : pairs) {
                    const WideInteger fx = entries[x].value, fy = entries[y].value;
                    if ((negated ? fy + fx : fy - fx) == r.k) continue;
                    r.breaking.push_back({x, y});
                }
                found.push_back(r);
            }
    return found;
}

}  // namespace talmorix
