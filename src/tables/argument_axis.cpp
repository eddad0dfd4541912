/*
 * Chooses where the ticks of a plot's axis stand and how they are labelled. `argumentTicks` walks
 * the candidate steps from finest to coarsest, has `ticksWithStep` build the ticks of each, and
 * stops at the first whose labels have room. That search relies on the candidates being in
 * ascending order. Base-60 ticks are counted in whole units of the step's last place, so their
 * labels are exact.
 */
#include "tables/argument_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "notation/modes.h"
#include "notation/value_writer.h"
#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

namespace {

// A step giving more ticks than this is rejected before any label is written.
constexpr int kMostTicks = 25;
constexpr double kLabelGap = 14;     // free space between two labels
constexpr double kLeastSpacing = 48; // so that ticks never crowd the axis

// A step of `units` sixtieths to the power `fractionPlaces`, or for the
// decimal notation `decimal` itself.
struct Step {
    int64_t units = 0;
    int fractionPlaces = 0;
    long double decimal = 0;
    double size() const {
        // A nonzero `decimal` marks a decimal step. Otherwise units 30 with one fraction place is
        // 30/60, or 0.5.
        return decimal != 0 ? static_cast<double>(decimal)
                            : static_cast<double>(units) / std::pow(double{kPlaceBase}, fractionPlaces);
    }
};

int64_t power60(int n) {
    int64_t p = 1;
    while (n-- > 0) p *= kPlaceBase;
    return p;
}

// Steps a reader of the notation counts in, finest first.
std::vector<Step> candidateSteps(Mode mode) {
    std::vector<Step> steps;
    if (isDecimalMode(mode)) {
        for (int e = -12; e <= 17; ++e) {
            const long double scale = std::pow(10.0L, e);
            for (int m : {1, 2, 5}) steps.push_back({0, 0, m * scale});
            // Quarters, halves and eighths of the circle read better than 20 and 50 degrees.
            if (e == 1)
                for (long double degrees : {15.0L, 30.0L, 45.0L, 90.0L}) steps.push_back({0, 0, degrees});
        }
        // The degree steps were added after 10, 20 and 50, so sorting is needed to put 15 between
        // 10 and 20; the caller takes the first step that fits.
        std::sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.decimal < b.decimal; });
        return steps;
    }
    // Each of these divides 60, so the ticks also fall on every whole unit of the place above.
    const int sixtieths[] = {1, 2, 5, 10, 15, 20, 30};
    for (int k = 6; k >= 1; --k)
        for (int n : sixtieths) steps.push_back({n, k, 0});
    if (mode == Mode::sexagesimal) {
        // Every integer place is a base-60 place too.
        for (int k = 0; k <= 4; ++k)
            for (int n : {1, 2, 3, 5, 10, 15, 20, 30}) steps.push_back({n * power60(k), 0, 0});
    } else {
        for (int64_t n : {1, 2, 3, 5, 10, 15, 20, 30, 45, 60, 90, 120, 180, 360, 720})
            steps.push_back({n, 0, 0});
        // Powers of ten carry on from 720 in ascending order, up to 500,000,000.
        for (int64_t p = 1000; p < power60(5); p *= 10)
            for (int64_t m : {1, 2, 5}) steps.push_back({m * p, 0, 0});
    }
    return steps;
}

// The number with `units` sixtieths to the power `fractionPlaces`, exact.
SexagesimalNumber sexagesimalFromUnits(int64_t units, int fractionPlaces) {
    SexagesimalNumber x;
    x.sign = units < 0 ? 1 : 0;
    int64_t rest = std::llabs(units);
    // Digits are split off from the last place upwards: 90 units at one fraction place leave 30
    // there and carry 1, giving 1;30.
    for (int place = fractionPlaces; place >= kFirstPlace; --place) {
        x.place(place) = static_cast<int16_t>(rest % kPlaceBase);
        rest /= kPlaceBase;
    }
    return x;
}

std::vector<AxisTick> ticksWithStep(double low, double high, Mode mode, const Step& step) {
    std::vector<AxisTick> ticks;
    const double size = step.size();
    // Rounding can put a quotient just under a whole number: 0.3 / 0.1 comes out below 3, and
    // without the slack the tick at the upper end would be lost.
    const double slack = 1e-9;
    const int64_t first = static_cast<int64_t>(std::ceil(low / size - slack));
    const int64_t last = static_cast<int64_t>(std::floor(high / size + slack));
    // From 0 to 360 a step of 10 would need 37 ticks and gives none, while 15 gives exactly 25 and
    // passes.
    if (last - first + 1 > kMostTicks) return ticks;
    for (int64_t m = first; m <= last; ++m) {
        AxisTick tick;
        if (isDecimalMode(mode)) {
            const long double value = m * step.decimal;
            tick.value = static_cast<double>(value);
            tick.label = writeDecimalText(value);
        } else {
            const int64_t units = m * step.units;
            tick.value = static_cast<double>(units) / std::pow(double{kPlaceBase}, step.fractionPlaces);
            tick.label = writeValueText(sexagesimalFromUnits(units, step.fractionPlaces), mode);
        }
        ticks.push_back(tick);
    }
    return ticks;
}

}  // namespace

std::vector<AxisTick> argumentTicks(double low, double high, Mode mode, double length, double characterWidth) {
    // An inverted range shrinks to its low end, and the tiny least span then keeps the spacing
    // from dividing by zero.
    if (!(high > low)) high = low;
    const double span = std::max(high - low, 1e-300);
    std::vector<AxisTick> best;
    for (const Step& step : candidateSteps(mode)) {
        if (!isDecimalMode(mode) && std::fabs(high) / step.size() > 1e12) continue;
        std::vector<AxisTick> ticks = ticksWithStep(low, high, mode, step);
        if (ticks.empty()) continue;
        size_t widest = 0;
        for (const AxisTick& t : ticks) widest = std::max(widest, t.label.size());
        const double spacing = length * step.size() / span;
        // For 0 to 360 on a length of 600, steps of 20 stand 33 apart and fail; steps of 30 stand
        // 50 apart and pass if the labels are narrow enough.
        if (spacing >= std::max(kLeastSpacing, widest * characterWidth + kLabelGap)) return ticks;
        // Kept as a fallback: when no step is roomy enough, the coarsest that gave ticks is
        // returned.
        best = std::move(ticks);
    }
    return best;
}

}  // namespace talmorix
