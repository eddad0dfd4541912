/*
 * Fills a table's entries from a few computed nodes and scores how well the result matches what
 * was transcribed. Arguments are first turned into whole counts, so that nodes can be found and
 * looked up exactly. computeNodes gathers the nodes of all the hypotheses and runs the engine on
 * them; compareByNodes then works from those stored results alone, so each further hypothesis
 * costs just arithmetic. Both must walk the same nodes for a row, since the second looks up by
 * count what the first has listed.
 */
#include "table_command/table_nodes.h"

#include <algorithm>

#include "decimal/decimal_value.h"

namespace talmorix {

namespace {

// A node's value as a count of the last digit at the entry's precision.
bool nodeCount(const TableRow& row, const TableValue& value, const TableSettings& s, WideInteger& count) {
    // A decimal node cannot be counted in sexagesimal digits, nor the other way round; the caller
    // then compares the node's value unfilled.
    if (value.isDecimal != row.table.isDecimal) return false;
    if (value.isDecimal) {
        // The value is cut before it is counted: at 2 places 1.239 counts as 124 when rounded and
        // as 123 when truncated.
        const DecimalValue cut = s.cut == PlaceCut::round ? decRoundToPlace(value.decimal, row.entry.places)
                                                          : decTruncateToPlace(value.decimal, row.entry.places);
        return decimalCount(cut, row.entry.places, count);
    }
    count = unitsAtPrecision(unitsOf(value.sexagesimal), precisionOf(row.entry), s.cut);
    return true;
}

}  // namespace

// Missing and unreadable rows add nothing, and a failed row counts as a mismatch without a
// difference. Rows with d = 0, 2 and -3 and one failed give 3 mismatches, 1 failure, largest 3 and
// a sum of 13.
CandidateScore comparedScore(const std::vector<TableRow>& rows, long long place) {
    CandidateScore score;
    score.places[0] = place;
    for (const TableRow& row : rows) {
        if (row.entry.status == EntryStatus::failed) {
            ++score.mismatches;
            ++score.failures;
        }
        if (row.entry.status != EntryStatus::compared) continue;
        const WideInteger d = row.entry.d;
        if (d != 0) ++score.mismatches;
        if (wideAbs(d) > score.largest) score.largest = wideAbs(d);
        // Widened before the multiplication: a large d squared as an integer could overflow, while
        // long double merely loses low digits.
        score.sumOfSquares += static_cast<long double>(d) * static_cast<long double>(d);
    }
    return score;
}

std::string methodText(const NodeHypothesis& h) { return "nodes " + h.nodesText + ", " + interpolationName(h.scheme); }

NodeRows nodeRows(const std::vector<TableRow>& rows) {
    NodeRows out;
    std::vector<WideInteger> read;
    for (const TableRow& row : rows) {
        WideInteger count = 0;
        const bool counted = row.entry.argumentRead && argumentCount(row.entry.argument, count);
        // Pushed for rows that cannot be counted too, so that index r means the same row here and
        // in the table; their count must not be used.
        out.counted.push_back(counted);
        out.arguments.push_back(count);
        if (counted) {
            read.push_back(count);
            out.isDecimal = row.entry.argument.isDecimal;
        }
    }
    out.step = commonStep(read);
    return out;
}

WideInteger stepFor(const NodeRows& table, const NodeHypothesis& h) { return table.step > 0 ? table.step : h.grid.spacing; }

ComputedNodes computeNodes(const NodeRows& table, const std::vector<NodeHypothesis>& hypotheses, int jobs,
                           bool showProgress) {
    ComputedNodes nodes;
    std::vector<TableValue> arguments;
    for (const NodeHypothesis& h : hypotheses)
        for (size_t r = 0; r < table.counted.size(); ++r) {
            NodePosition p;
            if (!table.counted[r] || !nodePosition(table.arguments[r], h.grid, stepFor(table, h), p)) continue;
            // An argument that is itself a node (p.j is 0) needs that node alone; others also need
            // the nodes ahead that the scheme uses.
            for (int ahead = 0; ahead <= (p.j == 0 ? 0 : nodesAhead(h.scheme)); ++ahead) {
                // With offset 3, spacing 6 and p.k = 2 the node is at 15, and the next one ahead
                // at 21.
                const WideInteger at = h.grid.offset + (p.k + ahead) * h.grid.spacing;
                // emplace adds nothing for a node already listed, so hypotheses that share nodes
                // share their results. The index stored is the place the push_back then fills.
                if (nodes.index.emplace(at, arguments.size()).second) arguments.push_back(argumentOfCount(at, table.isDecimal));
            }
        }
    nodes.entries = computeEntries(arguments, jobs, showProgress);
    return nodes;
}

void compareByNodes(const TableSettings& s, const NodeRows& table, const NodeHypothesis& h, const ComputedNodes& nodes,
                    std::vector<TableRow>& rows) {
    const TableRow* shape = nullptr;
    // Starting from the first compared row gives missing entries above it a precision as well;
    // further down, `shape` moves on with each compared row.
    for (const TableRow& row : rows)
        if (row.entry.status == EntryStatus::compared) {
            shape = &row;
            break;
        }
    for (size_t r = 0; r < rows.size(); ++r) {
        TableRow& row = rows[r];
        if (row.entry.status == EntryStatus::compared) shape = &row;
        NodePosition p;
        if (!table.counted[r] || !nodePosition(table.arguments[r], h.grid, stepFor(table, h), p)) continue;
        ComputedValue computed;
        WideInteger counts[3] = {};
        const int ahead = p.j == 0 ? 0 : nodesAhead(h.scheme);
        bool countable = shape != nullptr;
        for (int a = 0; a <= ahead; ++a) {
            // at() throws for a node that was not listed, so the hypothesis must be one of those
            // given to computeNodes, with the same `table`.
            const EngineEntry& node = nodes.entries.entries[nodes.index.at(h.grid.offset + (p.k + a) * h.grid.spacing)];
            computed = computedOf(node);
            // A node that fails ends the filling, and its error goes to compareRow as the row's
            // result.
            if (!computed.ok) break;
            countable = countable && nodeCount(*shape, node.value, s, counts[a]);
        }
        // A node of the other number system is compared as it is, which says so.
        if (computed.ok && countable) {
            // The nodes are interpolated as counts already cut to the table's precision, so the
            // filled entry carries their rounding, as one worked out from printed nodes would.
            const WideInteger count = interpolatedCount(h.scheme, counts, p.j, p.n, s.cut);
            computed.value = valueOfPrecisionCount(count, precisionOf(shape->entry), shape->table.isDecimal);
        }
        compareRow(row, computed, s.mode, s.cut);
    }
}

std::vector<CandidateScore> rankNodeHypotheses(const TableSettings& settings, const NodeRows& table,
                                               const std::vector<NodeHypothesis>& hypotheses,
                                               const ComputedNodes& nodes, const std::vector<TableRow>& rows,
                                               FitCriterion criterion) {
    std::vector<CandidateScore> scores;
    for (size_t i = 0; i < hypotheses.size(); ++i) {
        // compareByNodes overwrites the rows it compares, so each hypothesis has to start from
        // them as they were read.
        std::vector<TableRow> tried = rows;
        compareByNodes(settings, table, hypotheses[i], nodes, tried);
        scores.push_back(comparedScore(tried, static_cast<long long>(i)));
    }
    std::stable_sort(scores.begin(), scores.end(),
                     [criterion](const CandidateScore& a, const CandidateScore& b) { return isBetter(a, b, criterion); });
    return scores;
}

}  // namespace talmorix
