/*
 * Turns a list of errors into lines of text. Large errors of a table are first set apart and
 * named, and the rest go into a filtered copy that all later figures are drawn from: the totals,
 * the figures by range of the argument and the histogram. Totals and ranges share one accumulator,
 * and the ranges and the histogram share one routine that lines up columns. Those steps need at
 * least one point, so the summary ends early when none is left.
 */
#include "tables/true_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace talmorix {

namespace {

// A table value off by this much is a copying error, not the computation's:
// it is named and left out of the figures, which it would swamp.
constexpr double kCopyingError = 2;
constexpr int kMostBars = 40;
constexpr int kLongestBar = 40;
constexpr double kHalf = 0.5;

// Running totals of e. It keeps pointers to the extreme points, so the vector they come from must
// stay alive and unchanged while the totals are in use. The mean and deviation divide by the count
// and need at least one point.
struct Moments {
    long long count = 0;
    long long inside = 0;  // |e| <= 1/2
    double sum = 0;
    double sumOfSquares = 0;
    const TruePoint* smallest = nullptr;
    const TruePoint* largest = nullptr;

    void add(const TruePoint& p) {
        ++count;
        if (std::fabs(p.e) <= kHalf) ++inside;
        sum += p.e;
        sumOfSquares += p.e * p.e;
        // Strict comparisons keep the first of several equal extremes.
        if (!smallest || p.e < smallest->e) smallest = &p;
        if (!largest || p.e > largest->e) largest = &p;
    }
    double mean() const { return sum / static_cast<double>(count); }
    double deviation() const {
        const double m = mean();
        // The mean of the squares less the square of the mean: for e = 1 and 3 that is 5 - 4 = 1.
        // Rounding can bring the difference slightly below zero when the errors are nearly equal,
        // and the root would then be NaN, hence the floor at 0.
        return std::sqrt(std::max(0.0, sumOfSquares / static_cast<double>(count) - m * m));
    }
};

std::string fixed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

std::string share(long long part, long long whole) { return fixed(100.0 * part / whole, 1) + "%"; }

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// Rows of cells as lines, each column as wide as its widest cell.
std::vector<std::string> aligned(const std::vector<std::vector<std::string>>& rows, const std::string& lead) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (widths.size() <= c) widths.push_back(0);
            widths[c] = std::max(widths[c], row[c].size());
        }
    std::vector<std::string> lines;
    for (const auto& row : rows) {
        std::string line = lead;
        for (std::size_t c = 0; c < row.size(); ++c)
            line += c + 1 < row.size() ? padded(row[c], widths[c] + 2) : row[c];
        // An empty last cell, as in a histogram row without a bar, would leave the padding before
        // it at the end of the line.
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    return lines;
}

// Splits the span of the arguments into `ranges` equal parts, which must be at least 1, and sums
// up each part.
std::vector<std::string> rangeLines(const TrueErrors& errors, int ranges,
                                    const std::function<std::string(long long)>& argumentText) {
    double low = errors.points.front().argument, high = low;
    for (const TruePoint& p : errors.points) {
        low = std::min(low, p.argument);
        high = std::max(high, p.argument);
    }
    const double width = (high - low) / ranges;
    std::vector<Moments> parts(static_cast<std::size_t>(ranges));
    // The entries with the lowest and highest argument of each part, so that a row is labelled
    // with arguments present in the table and not with computed bounds.
    std::vector<const TruePoint*> first(parts.size(), nullptr), last(parts.size(), nullptr);
    for (const TruePoint& p : errors.points) {
        int k = width > 0 ? static_cast<int>((p.argument - low) / width) : 0;
        // The highest argument falls just past the last part and is brought back: for 0 to 90 in
        // three parts the width is 30, and 90 gives 3, which becomes 2. With a single argument the
        // width is 0 and all goes to part 0.
        k = std::min(std::max(k, 0), ranges - 1);
        parts[k].add(p);
        if (!first[k] || p.argument < first[k]->argument) first[k] = &p;
        if (!last[k] || p.argument > last[k]->argument) last[k] = &p;
    }
    std::vector<std::vector<std::string>> rows = {{"arguments", "entries", "mean", "deviation", "smallest", "largest", "inside"}};
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const Moments& m = parts[k];
        // An empty part has no extremes to point to and no count to divide by.
        if (m.count == 0) continue;
        rows.push_back({argumentText(first[k]->row) + " .. " + argumentText(last[k]->row), std::to_string(m.count),
                        errorText(m.mean()), fixed(m.deviation(), 2), errorText(m.smallest->e),
                        errorText(m.largest->e), share(m.inside, m.count)});
    }
    return aligned(rows, "  ");
}

// Bars of tenths, or of a wider step when e spreads over more than forty
// tenths (a computed value's error in units of place 15): 0.2, 0.5, 1, 2, 5, ...
double histogramStep(double low, double high) {
    double step = 0.1;
    // The factors 2, 2.5, 2 repeat. For a spread of 9, the step 0.1 gives 90 bars and 0.2 gives
    // 45, both too many; 0.5 gives 18 and is kept.
    for (int k = 0; (high - low) / step >= kMostBars; ++k) step *= k % 3 == 1 ? 2.5 : 2;
    return step;
}

std::string boundText(double v, double step) {
    if (step < 1) return errorText(v);
    char text[64];
    std::snprintf(text, sizeof text, "%+.0f", v);
    return text;
}

// Counts e in bins whose bounds are multiples of the step, and hands the chosen step back for the
// caller's heading.
std::vector<std::string> histogramLines(const TrueErrors& errors, double& step) {
    double low = errors.points.front().e, high = low;
    for (const TruePoint& p : errors.points) {
        low = std::min(low, p.e);
        high = std::max(high, p.e);
    }
    step = histogramStep(low, high);
    // Rounding down, not towards zero, keeps the bins on both sides of zero equally wide: -0.05
    // goes to bin -1, from -0.10 to +0.00.
    const long long first = static_cast<long long>(std::floor(low / step));
    const long long last = static_cast<long long>(std::floor(high / step));
    std::vector<long long> bins(static_cast<std::size_t>(last - first + 1), 0);
    for (const TruePoint& p : errors.points) {
        const long long k = std::min(std::max(static_cast<long long>(std::floor(p.e / step)), first), last);
        ++bins[static_cast<std::size_t>(k - first)];
    }
    const long long most = *std::max_element(bins.begin(), bins.end());
    std::vector<std::vector<std::string>> rows;
    for (std::size_t b = 0; b < bins.size(); ++b) {
        const long long n = bins[b];
        // The fullest bin gets 40 marks and the others their share rounded up, so a bin with an
        // entry is never shown empty: 7 against a fullest of 200 gives (280 + 199) / 200 = 2.
        const long long bar = n == 0 ? 0 : std::max<long long>(1, (n * kLongestBar + most - 1) / most);
        const double from = static_cast<double>(first + static_cast<long long>(b)) * step;
        rows.push_back({boundText(from, step) + " .. " + boundText(from + step, step), std::to_string(n),
                        std::string(static_cast<std::size_t>(bar), '#')});
    }
    return aligned(rows, "  ");
}

}  // namespace

std::string errorText(double e) {
    char text[64];
    // A negative zero compares equal to 0 and is replaced, as it would print as "-0.00".
    std::snprintf(text, sizeof text, "%+.2f", e == 0 ? 0.0 : e);
    return text;
}

std::vector<std::string> trueSummaryLines(const TrueErrors& all, int ranges, bool againstTable,
                                          const std::function<std::string(long long row)>& argumentText) {
    TrueErrors errors;
    errors.failed = all.failed;
    std::string copying;
    long long copied = 0;
    for (const TruePoint& p : all.points) {
        // The limit applies to the table's errors alone; a computed value's error stays in the
        // figures however large it is.
        if (!againstTable || std::fabs(p.e) < kCopyingError) {
            errors.points.push_back(p);
            continue;
        }
        ++copied;
        copying += (copying.empty() ? "" : ", ") + argumentText(p.row) + " (" + errorText(p.e) + ")";
    }
    std::vector<std::string> lines;
    const std::string what = againstTable ? "e = table - true value" : "e = computed - true value";
    // The count includes the entries left out below.
    lines.push_back(what + " in units of the last place: " + std::to_string(all.points.size()) +
                    (all.points.size() == 1 ? " entry" : " entries"));
    if (errors.failed > 0) lines.push_back("true value not computed: " + std::to_string(errors.failed));
    if (copied > 0)
        lines.push_back("|e| >= 2, copying errors left out below: " + std::to_string(copied) + " at " + copying);
    if (errors.points.empty()) return lines;
    Moments whole;
    for (const TruePoint& p : errors.points) whole.add(p);
    lines.push_back("mean " + errorText(whole.mean()) + ", standard deviation " + fixed(whole.deviation(), 2) +
                    ", smallest " + errorText(whole.smallest->e) + " at " + argumentText(whole.smallest->row) +
                    ", largest " + errorText(whole.largest->e) + " at " + argumentText(whole.largest->row));
    lines.push_back("inside -1/2 ... +1/2 (correctly rounded): " + std::to_string(whole.inside) + " of " +
                    std::to_string(whole.count) + ", " + share(whole.inside, whole.count));
    lines.push_back("by ranges of the argument:");
    for (std::string& line : rangeLines(errors, ranges, argumentText)) lines.push_back(std::move(line));
    double step = 0;
    std::vector<std::string> bars = histogramLines(errors, step);
    // The comparison is exact because a step that was not widened is still the very constant 0.1.
    // The bars are built before this line, as that is what sets the step.
    lines.push_back(step == 0.1 ? std::string("histogram of e in tenths:") : "histogram of e in steps of " + fixed(step, step < 1 ? 1 : 0) + ":");
    for (std::string& line : bars) lines.push_back(std::move(line));
    return lines;
}

}  // namespace talmorix
