// A transcribed table tested against the hypothesis that only its nodes were
// computed and the entries between them filled in: the nodes are run once
// for all the hypotheses, each hypothesis fills and compares the rows, and
// the hypotheses are ranked by a fit's criterion.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "table_command/table_entries.h"
#include "tables/fit_ranking.h"
#include "tables/node_interpolation.h"
#include "tables/table_compare.h"

namespace talmorix {

// A hypothesis of how the table was made, with its text for the ranking.
struct NodeHypothesis {
    NodeGrid grid;
    Interpolation scheme = Interpolation::linear;
    std::string nodesText;  // "6", or "6+3" with an offset
};

// "nodes 6+3, linear", as the settings line names it.
std::string methodText(const NodeHypothesis& hypothesis);

// The rows' arguments counted, and the table's own step.
struct NodeRows {
    std::vector<bool> counted;  // one a row: its argument counted
    std::vector<WideInteger> arguments;
    WideInteger step = 0;  // 0: fewer than two arguments
    bool isDecimal = false;
};
NodeRows nodeRows(const std::vector<TableRow>& rows);
// The step positions are counted in: the table's, or the spacing for a
// table of one entry.
WideInteger stepFor(const NodeRows& table, const NodeHypothesis& hypothesis);

// Every node any of the hypotheses reads, computed once (after
// engineStart), as computeEntries does.
struct ComputedNodes {
    std::map<WideInteger, std::size_t> index;  // node argument -> its entry
    ComputedEntries entries;
};
ComputedNodes computeNodes(const NodeRows& table, const std::vector<NodeHypothesis>& hypotheses, int jobs,
                           bool showProgress);

// The rows compared with the entries the hypothesis fills in. A missing
// entry is filled at the precision of the entry compared before it.
void compareByNodes(const TableSettings& settings, const NodeRows& table, const NodeHypothesis& hypothesis,
                    const ComputedNodes& nodes, std::vector<TableRow>& rows);

// The score of compared rows, as a fit scores a candidate: places[0] is `place`.
CandidateScore comparedScore(const std::vector<TableRow>& rows, long long place);

// Every hypothesis scored on its own copy of the rows, best first by the
// criterion (ties keep the earlier); places[0] is the hypothesis's index.
std::vector<CandidateScore> rankNodeHypotheses(const TableSettings& settings, const NodeRows& table,
                                               const std::vector<NodeHypothesis>& hypotheses,
                                               const ComputedNodes& nodes, const std::vector<TableRow>& rows,
                                               FitCriterion criterion);

}  // namespace talmorix
