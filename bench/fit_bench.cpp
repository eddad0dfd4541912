// The two speed goals of `talmorix table --fit`, on two worker processes as
// the command runs them:
//  - a two-field solar equation of 90 entries at two places, the
//    eccentricity on 2;0..2;30 by 0;0,1 and the apogee on 60..80 by 0;1
//    (2,163,001 candidates, so coarse to fine), whose planted values must
//    come back exactly (goal: at most 2 s);
//  - the one-field declination fit of the guide over 23;30..24;0 by 0;0,1
//    (1,801 values x 90 entries), every value and each entry's own values
//    computed as a text fit does (goal: no slower than before).
//  - a two-argument latitude grid of 31 x 13 cells, the inclination and the
//    node on 21 values each (441 candidates, the whole grid), every cell
//    recomputed for each, on two workers and on every core.
// The candidates computed are a counter beside the time.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "sexagesimal/constants.h"
#include "system/key_script.h"
#include "system/worker_processes.h"
#include "table_command/table_engine.h"
#include "table_command/table_fit.h"
#include "tables/table_file.h"

namespace talmorix {
namespace {

constexpr int kWorkers = 2;

TableValue sexagesimal(const SexagesimalNumber& x) {
    TableValue v;
    v.sexagesimal = x;
    return v;
}

struct FitFixture {
    TableSettings settings;
    std::vector<Key> keys;
    std::string text;  // the transcribed table, which the rows' texts came from
    std::vector<TableRow> rows;
    std::vector<FitParameter> parameters;
};

// The table the keys compute with `memory`, two places, one line an
// argument; the last place of the entries at `planted` (line numbers) one
// higher, as a copying error.
void makeTable(FitFixture& f, const std::vector<MemorySetting>& memory, const std::vector<TableValue>& arguments,
               const std::vector<size_t>& planted) {
    TableSettings made = f.settings;
    made.memory = memory;
    engineStart(made, f.keys);
    for (size_t i = 0; i < arguments.size(); ++i) {
        const EngineEntry e = engineRun(arguments[i]);
        std::string value = valueText(e.value, made.mode);
        for (size_t p : planted)
            if (p == i + 1) {
                const size_t last = value.find_last_of(",;") + 1;
                const int place = std::stoi(value.substr(last));
                value = value.substr(0, last) + std::to_string(place < 59 ? place + 1 : place - 1);
            }
        f.text += valueText(arguments[i], made.mode) + "\t" + value + "\n";
    }
    for (const TableFileLine& line : splitTableLines(f.text, kMostEntries).lines)
        f.rows.push_back(readTableRow(line, f.settings.mode, f.settings.integerGroups));
    engineStart(f.settings, f.keys);
}

FitParameter parameter(int field, const SexagesimalNumber& from, const SexagesimalNumber& to,
                       const SexagesimalNumber& step) {
    FitParameter p;
    p.field = field;
    p.grid.from = sexagesimal(from);
    p.grid.to = sexagesimal(to);
    p.grid.step = sexagesimal(step);
    p.count = countSteps(p.grid, kMostWholeGrid).count;
    return p;
}

MemorySetting memoryOf(int field, const SexagesimalNumber& x) {
    MemorySetting m;
    m.field = field;
    m.value = sexagesimal(x);
    return m;
}

const FitFixture& solarEquation() {
    static const FitFixture fixture = [] {
        FitFixture f;
        f.settings.keys = "rc2 - st3 si rc1 * rc3 co rc1 * 60+ / ata";
        f.settings.places = 2;
        f.keys = parseKeyScript(f.settings.keys).keys;
        std::vector<TableValue> arguments;
        for (int degrees = 0; degrees < 360; degrees += 4) arguments.push_back(sexagesimal(sexFromPlaces({degrees})));
        makeTable(f, {memoryOf(1, sexFromPlaces({2}, {17, 23})), memoryOf(2, sexFromPlaces({71}, {13}))}, arguments,
                  {10, 33, 61});
        f.parameters = {parameter(1, sexFromPlaces({2}), sexFromPlaces({2}, {30}), sexFromPlaces({0}, {0, 1})),
                        parameter(2, sexFromPlaces({60}), sexFromPlaces({80}), sexFromPlaces({0}, {1}))};
        return f;
    }();
    return fixture;
}

const FitFixture& declinations() {
    static const FitFixture fixture = [] {
        FitFixture f;
        f.settings.keys = "si rc1 si * 60/ asi";
        f.settings.radius = 60;
        f.keys = parseKeyScript(f.settings.keys).keys;
        std::vector<TableValue> arguments;
        for (int degrees = 1; degrees <= 90; ++degrees) arguments.push_back(sexagesimal(sexFromPlaces({degrees})));
        // Made at two places, compared at the places each value is written with.
        TableSettings atTwo = f.settings;
        f.settings.places = 2;
        makeTable(f, {memoryOf(1, sexFromPlaces({23}, {51, 20}))}, arguments, {17, 42, 63});
        f.settings = atTwo;
        engineStart(f.settings, f.keys);
        f.parameters = {parameter(1, sexFromPlaces({23}, {30}), sexFromPlaces({24}), sexFromPlaces({0}, {0, 1}))};
        return f;
    }();
    return fixture;
}

FitRequest requestFor(const FitFixture& f) {
    FitRequest r;
    r.settings = &f.settings;
    r.keys = &f.keys;
    r.rows = &f.rows;
    r.parameters = f.parameters;
    r.jobs = kWorkers;
    return r;
}

void BM_FitSolarEquationTwoFieldsCoarseToFine(benchmark::State& state) {
    const FitFixture& f = solarEquation();
    const FitRequest request = requestFor(f);
    FitOutcome outcome;
    for (auto _ : state) outcome = runFit(request);
    const GridPlaces planted = {17 * 60 + 23, 11 * 60 + 13, 0, 0};  // 2;17,23 and 71;13 on the grids
    if (outcome.search.wholeGrid || outcome.search.ranked.empty() || outcome.search.ranked.front().places != planted)
        state.SkipWithError("the planted values were not found");
    state.counters["computed"] = static_cast<double>(outcome.search.computed);
    state.counters["candidates"] = static_cast<double>(outcome.search.candidates);
}
BENCHMARK(BM_FitSolarEquationTwoFieldsCoarseToFine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FitDeclinationOneField(benchmark::State& state) {
    const FitFixture& f = declinations();
    FitRequest request = requestFor(f);
    request.everyValue = true;
    request.entryIntervals = true;
    FitOutcome outcome;
    for (auto _ : state) outcome = runFit(request);
    const GridPlaces planted = {21 * 60 + 20, 0, 0, 0};  // 23;51,20
    if (outcome.search.ranked.empty() || outcome.search.ranked.front().places != planted)
        state.SkipWithError("the planted value was not found");
    state.counters["computed"] = static_cast<double>(outcome.search.computed);
}
BENCHMARK(BM_FitDeclinationOneField)->Unit(benchmark::kMillisecond)->UseRealTime();

// Latitudes m1 sin(x - m2) y/1: x every 12 degrees, y from 0 to 6 by 0;30,
// two places, three cells miscopied; each cell read as a row of its own
// beside its second argument, as the grid fit reads a grid.
struct GridFixture {
    FitFixture table;
    std::vector<TableValue> seconds;
};

const GridFixture& latitudeGrid() {
    static const GridFixture fixture = [] {
        GridFixture g;
        FitFixture& f = g.table;
        f.settings.keys = "rc2 - si rc1 * *";
        f.settings.places = 2;
        f.keys = parseKeyScript(f.settings.keys).keys;
        TableSettings made = f.settings;
        made.memory = {memoryOf(1, sexFromPlaces({4}, {30})), memoryOf(2, sexFromPlaces({20}))};
        engineStart(made, f.keys);
        int cell = 0;
        for (int degrees = 0; degrees <= 360; degrees += 12)
            for (int halves = 0; halves <= 12; ++halves, ++cell) {
                const TableValue x = sexagesimal(sexFromPlaces({degrees}));
                const TableValue y = sexagesimal(sexFromPlaces({halves / 2}, {halves % 2 * 30}));
                std::string value = valueText(engineRunCell(x, y, kSecondInY).value, made.mode);
                if (cell % 131 == 70) value += ",1";  // a third place: never d = 0
                f.text += valueText(x, made.mode) + "\t" + value + "\n";
                g.seconds.push_back(y);
            }
        for (const TableFileLine& line : splitTableLines(f.text, kMostEntries).lines)
            f.rows.push_back(readTableRow(line, f.settings.mode, f.settings.integerGroups));
        engineStart(f.settings, f.keys);
        f.parameters = {parameter(1, sexFromPlaces({4}), sexFromPlaces({5}), sexFromPlaces({0}, {3})),
                        parameter(2, sexFromPlaces({10}), sexFromPlaces({30}), sexFromPlaces({1}))};
        return g;
    }();
    return fixture;
}

// state.range(0): the workers, 0 for one on each core.
void BM_FitLatitudeGridTwoFields(benchmark::State& state) {
    const GridFixture& g = latitudeGrid();
    FitRequest request = requestFor(g.table);
    request.seconds = &g.seconds;
    request.jobs = state.range(0) > 0 ? static_cast<int>(state.range(0)) : availableCores();
    FitOutcome outcome;
    for (auto _ : state) outcome = runFit(request);
    const GridPlaces planted = {10, 10, 0, 0};  // 4;30 and 20
    if (!outcome.search.wholeGrid || outcome.search.ranked.empty() || outcome.search.ranked.front().places != planted)
        state.SkipWithError("the planted values were not found");
    state.counters["cells"] = static_cast<double>(g.seconds.size());
    state.counters["computed"] = static_cast<double>(outcome.search.computed);
    state.counters["workers"] = request.jobs;
}
BENCHMARK(BM_FitLatitudeGridTwoFields)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace talmorix
