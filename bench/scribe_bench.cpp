// The speed goal of the scribe's method: scanning 10 node spacings with
// every scheme over a 90-entry table, on two worker processes as the
// command runs them (goal: within 1 s). The table is sines at radius 60 to
// two places, computed every 6 degrees and distributed with the left-over
// units last, which the scan must find; the hypotheses tried are a counter.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "system/key_script.h"
#include "table_command/table_engine.h"
#include "table_command/table_nodes.h"
#include "tables/argument_steps.h"
#include "tables/table_file.h"

namespace talmorix {
namespace {

constexpr int kWorkers = 2;
constexpr int kSpacings[] = {2, 3, 4, 5, 6, 8, 9, 10, 12, 15};

struct ScanFixture {
    TableSettings settings;
    std::vector<Key> keys;
    std::string text;
    std::vector<TableRow> rows;
    NodeRows table;
    std::vector<NodeHypothesis> hypotheses;
};

TableValue degrees(long long d) { return argumentOfCount(d * powerOfSixty(kLastPlace), false); }

const ScanFixture& sines() {
    static const ScanFixture fixture = [] {
        ScanFixture f;
        f.settings.keys = "si";
        f.settings.radius = 60;
        f.keys = parseKeyScript(f.settings.keys).keys;
        engineStart(f.settings, f.keys);
        const WrittenPrecision seconds{2, 0, false};
        for (int x = 1; x <= 90; ++x) {
            WideInteger nodes[2];
            for (int a = 0; a < 2; ++a)
                nodes[a] = unitsAtPrecision(unitsOf(engineRun(degrees((x / 6 + a) * 6)).value.sexagesimal), seconds,
                                            PlaceCut::round);
            const WideInteger count = interpolatedCount(Interpolation::distributedLast, nodes, x % 6, 6, PlaceCut::round);
            f.text += std::to_string(x) + "\t" +
                      valueTextAtPlaces(valueOfPrecisionCount(count, seconds, false), Mode::greek, 2) + "\n";
        }
        for (const TableFileLine& line : splitTableLines(f.text, kMostEntries).lines)
            f.rows.push_back(readTableRow(line, f.settings.mode, f.settings.integerGroups));
        f.table = nodeRows(f.rows);
        for (int spacing : kSpacings)
            for (Interpolation scheme : kScannedSchemes) {
                NodeHypothesis h;
                h.grid.spacing = spacing * powerOfSixty(kLastPlace);
                h.scheme = scheme;
                h.nodesText = std::to_string(spacing);
                f.hypotheses.push_back(h);
            }
        return f;
    }();
    return fixture;
}

void BM_ScanTenSpacingsEverySchemeNinetyEntries(benchmark::State& state) {
    const ScanFixture& f = sines();
    std::vector<CandidateScore> ranked;
    for (auto _ : state) {
        const ComputedNodes nodes = computeNodes(f.table, f.hypotheses, kWorkers, false);
        ranked = rankNodeHypotheses(f.settings, f.table, f.hypotheses, nodes, f.rows, FitCriterion::errors);
    }
    const NodeHypothesis& best = f.hypotheses[static_cast<size_t>(ranked.front().places[0])];
    if (ranked.front().mismatches != 0 || best.nodesText != "6" || best.scheme != Interpolation::distributedLast)
        state.SkipWithError("the table's spacing and scheme were not found");
    state.counters["hypotheses"] = static_cast<double>(f.hypotheses.size());
}
BENCHMARK(BM_ScanTenSpacingsEverySchemeNinetyEntries)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace talmorix
