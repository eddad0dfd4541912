/*
 * Turns arguments into exact integer counts, finds where an argument stands on a grid of nodes and
 * interpolates between the nodes' counts. nodePosition gives k, j and n; interpolatedCount then
 * takes the counts of node k and the nodesAhead after it, together with j and n. The work stays in
 * integers, so a result is cut once at the end, as PlaceCut asks, and valueOfCount and
 * valueOfPrecisionCount turn counts back into values. No state is kept between calls.
 */
#include "tables/node_interpolation.h"

#include "decimal/decimal_value.h"
#include "notation/entry_grammar.h"

namespace talmorix {

namespace {

WideInteger cutDivision(WideInteger n, WideInteger d, PlaceCut cut) {
    return cut == PlaceCut::round ? divideRounded(n, d) : divideTruncated(n, d);
}

WideInteger signOf(WideInteger n) { return n < 0 ? -1 : n > 0 ? 1 : 0; }

// Floor division: node k is the last at or before the argument.
WideInteger floorDivision(WideInteger n, WideInteger d) {
    WideInteger q = n / d;
    // C++ division drops the fraction toward zero, so an inexact negative quotient is lowered by
    // one: -20 / 60 gives 0 and then -1. nodePosition relies on this for a remainder that is never
    // negative.
    if (n % d != 0 && (n < 0) != (d < 0)) --q;
    return q;
}

}  // namespace

const char* interpolationName(Interpolation scheme) {
    switch (scheme) {
        case Interpolation::distributedFirst:
            return "distributed-first";
        case Interpolation::distributedLast:
            return "distributed-last";
        case Interpolation::quadratic:
            return "quadratic";
        case Interpolation::linear:
            break;
    }
    return "linear";
}

bool interpolationOfName(const std::string& name, Interpolation& scheme) {
    // An extra name that interpolationName never returns; the others are found by the loop.
    // `scheme` is left as it was when nothing matches.
    if (name == "distributed") {
        scheme = Interpolation::distributedFirst;
        return true;
    }
    for (Interpolation s : kScannedSchemes)
        if (name == interpolationName(s)) {
            scheme = s;
            return true;
        }
    return false;
}

bool argumentCount(const TableValue& argument, WideInteger& count) {
    if (!argument.isDecimal) {
        count = unitsOf(argument.sexagesimal);
        return true;
    }
    return decimalCount(argument.decimal, kArgumentDecimals, count);
}

TableValue valueOfCount(WideInteger count, bool isDecimal, int decimals) {
    TableValue value;
    value.isDecimal = isDecimal;
    if (isDecimal)
        value.decimal = static_cast<DecimalValue>(count) / static_cast<DecimalValue>(powerOfTen(decimals));
    else
        numberOfUnits(count, value.sexagesimal);
    return value;
}

TableValue argumentOfCount(WideInteger count, bool isDecimal) { return valueOfCount(count, isDecimal, kArgumentDecimals); }

bool nodePosition(WideInteger argument, const NodeGrid& grid, WideInteger step, NodePosition& position) {
    // Unless the spacing is a whole number of steps, n would not be whole.
    if (step <= 0 || grid.spacing <= 0 || grid.spacing % step != 0) return false;
    // With offset 10, spacing 60 and step 20, the argument 50 is 40 past node 0, so k = 0, j = 2,
    // n = 3. The argument -10 is 20 before it, so k = -1 and again j = 2.
    const WideInteger past = argument - grid.offset;
    position.k = floorDivision(past, grid.spacing);
    const WideInteger rest = past - position.k * grid.spacing;
    if (rest % step != 0) return false;
    position.j = rest / step;
    position.n = grid.spacing / step;
    return true;
}

int nodesAhead(Interpolation scheme) { return scheme == Interpolation::quadratic ? 2 : 1; }

WideInteger interpolatedCount(Interpolation scheme, const WideInteger* nodes, WideInteger j, WideInteger n,
                              PlaceCut cut) {
    const WideInteger a = nodes[0];
    // On a node its own count is returned and the later nodes are not read.
    if (j == 0) return a;
    const WideInteger difference = nodes[1] - a;
    switch (scheme) {
        case Interpolation::linear:
            // One fraction over n, so there is a single cut: from 10 to 17 at j = 1 of 4 it is
            // 47/4, rounded to 12 or truncated to 11.
            return cutDivision(a * n + j * difference, n, cut);
        case Interpolation::distributedFirst:
        case Interpolation::distributedLast: {
            // Each step takes the whole units the steps share alike; the
            // remaining units, one to a step, go to the first or last steps.
            const WideInteger each = difference / n;
            // `each` is truncated toward zero, so the units left over have the sign of the
            // difference. For -7 over 4 steps, each = -1 and extra = 3; at j = 2 the sum is -4
            // with the extras first and -3 with them last.
            const WideInteger extra = wideAbs(difference - each * n);
            const WideInteger sign = signOf(difference);
            WideInteger extraSoFar = 0;
            if (scheme == Interpolation::distributedFirst)
                extraSoFar = j < extra ? j : extra;
            else
                extraSoFar = j > n - extra ? j - (n - extra) : 0;
            return a + each * j + sign * extraSoFar;
        }
        case Interpolation::quadratic: {
            // Newton's forward formula: a + t Δ + t(t - 1)/2 Δ², t = j/n.
            const WideInteger second = nodes[2] - 2 * nodes[1] + a;
            // Both fractions are brought over 2n² to be cut once. Nodes 0, 1, 4 at j = 1 of 2 give
            // (4 - 2) / 8, a quarter before the cut.
            return cutDivision(2 * n * n * a + 2 * n * j * difference + j * (j - n) * second, 2 * n * n, cut);
        }
    }
    return a;
}

WideInteger commonStep(const std::vector<WideInteger>& counts) {
    WideInteger step = 0;
    for (std::size_t i = 1; i < counts.size(); ++i) {
        // Euclid's algorithm, with 0 as the neutral start: differences 60 and 90 give 60, then 30.
        // A repeated count has difference 0 and leaves the step unchanged.
        WideInteger a = wideAbs(counts[i] - counts[i - 1]), b = step;
        while (b != 0) {
            const WideInteger r = a % b;
            a = b;
            b = r;
        }
        step = a;
    }
    return step;
}

TableValue valueOfPrecisionCount(WideInteger count, WrittenPrecision precision, bool isDecimal) {
    TableValue value;
    value.isDecimal = isDecimal;
    if (isDecimal) {
        value.decimal = static_cast<DecimalValue>(count) / static_cast<DecimalValue>(powerOfTen(precision.places));
        return value;
    }
    // Multiplying first keeps the divisions below exact as long as there are no more tens to
    // divide by than sixties multiplied in, since 60 contains the factor 10.
    WideInteger units = count * powerOfSixty(kLastPlace - precision.places);
    if (precision.tenThousandths) units /= kTenThousand;
    units /= powerOfTen(precision.decimals);
    numberOfUnits(units, value.sexagesimal);
    return value;
}

}  // namespace talmorix
