/*
 * Takes the most frequent nonzero difference between neighbours as the column's step, then walks
 * the inner arguments and lists those that repeat or miss it on both sides.
 */
#include "tables/argument_check.h"

#include <map>

namespace talmorix {

std::vector<ArgumentOutOfStep> argumentsOutOfStep(const std::vector<WideInteger>& a) {
    std::vector<ArgumentOutOfStep> found;
    if (a.size() < 3) return found;
    std::map<WideInteger, std::size_t> seen;
    WideInteger step = 0;
    std::size_t most = 0;
    for (std::size_t i = 1; i < a.size(); ++i) {
        const WideInteger difference = a[i] - a[i - 1];
        if (difference == 0) continue;
        const std::size_t times = ++seen[difference];
        // With equal counts, the difference that reached the count first stays the step.
        if (times > most) {
            most = times;
            step = difference;
        }
    }
    if (most < 2) return found;
    // An argument listed stands for the one its place suggests when its
    // neighbour is checked.
    WideInteger before = a[0];
    for (std::size_t i = 1; i + 1 < a.size(); ++i) {
        ArgumentOutOfStep out;
        out.index = i;
        out.repeated = a[i] == a[i - 1];
        const bool inStep = a[i] - before == step || a[i + 1] - a[i] == step;
        before = a[i];
        if (!out.repeated && inStep) continue;
        // In 1, 2, 3, 14, 5, 6 the step is 1 and 14 misses it on both sides; 5 - 3 is two steps,
        // so 4 is suggested and 5 is checked against that.
        out.suggested = a[i + 1] - a[i - 1] == 2 * step;
        out.suggestion = a[i - 1] + step;
        if (out.suggested) before = out.suggestion;
        found.push_back(out);
    }
    return found;
}

}  // namespace talmorix
