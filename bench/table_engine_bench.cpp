// What one entry of `talmorix table` costs on the headless engine: the
// chord of the 36,000-entry table, the six commands of the declination
// fit, the same resumed after the commands a fit runs once per argument,
// and a key of a cheap command alone, where the engine's own share shows.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "table_command/table_engine.h"
#include "system/key_script.h"
#include "sexagesimal/constants.h"

namespace talmorix {
namespace {

constexpr SexagesimalNumber kAngle = sexFromPlaces({47}, {13, 48});
// A value of the fit's grid with both places taken: the arc sine then costs
// about twice what it costs for 23;51,20.
constexpr SexagesimalNumber kObliquity = sexFromPlaces({23}, {47, 13});

TableValue sexagesimal(const SexagesimalNumber& x) {
    TableValue v;
    v.sexagesimal = x;
    return v;
}

TableSettings atRadius60(const char* keys) {
    TableSettings s;
    s.keys = keys;
    s.radius = 60;
    MemorySetting m;
    m.field = 1;
    m.value = sexagesimal(kObliquity);
    s.memory.push_back(m);
    return s;
}

std::vector<Key> programOf(const char* keys) { return parseKeyScript(keys).keys; }

void BM_TableEntryChord(benchmark::State& state) {
    const std::vector<Key> program = programOf("ch");
    engineStart(atRadius60("ch"), program);
    TableValue x = sexagesimal(kAngle);
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        EngineEntry e = engineRun(x);
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_TableEntryChord);

constexpr const char* kDeclination = "si rc1 si * 60/ asi";

// The arguments of the declination table, 1 to 90 degrees in turn: the
// arc sine costs more the nearer its argument is to the radius.
TableValue degree(long long round) {
    TableValue v;
    v.sexagesimal.place(0) = static_cast<int16_t>(1 + round % 90);
    return v;
}

void BM_TableEntryDeclination(benchmark::State& state) {
    const std::vector<Key> program = programOf(kDeclination);
    engineStart(atRadius60(kDeclination), program);
    long long round = 0;
    for (auto _ : state) {
        EngineEntry e = engineRun(degree(round++));
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_TableEntryDeclination);

// A fit's entry: the sine of the argument was taken once, before the values.
void BM_TableEntryDeclinationResumed(benchmark::State& state) {
    const std::vector<Key> program = programOf(kDeclination);
    engineStart(atRadius60(kDeclination), program);
    std::vector<EnginePrefix> prefixes;
    for (int round = 0; round < 90; ++round) prefixes.push_back(engineRunPrefix(degree(round)));
    FieldValue obliquity{1, sexagesimal(kObliquity)};
    long long round = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(obliquity);
        EngineEntry e = engineRunFrom(prefixes[static_cast<std::size_t>(round++ % 90)], &obliquity, 1);
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_TableEntryDeclinationResumed);

// Forty exchanges of X and Y: next to no arithmetic, so the time is the
// engine's per key (items are keys).
void BM_HeadlessKey(benchmark::State& state) {
    std::string keys;
    for (int i = 0; i < 40; ++i) keys += "x";
    const std::vector<Key> program = programOf(keys.c_str());
    engineStart(atRadius60(keys.c_str()), program);
    TableValue x = sexagesimal(kAngle);
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        EngineEntry e = engineRun(x);
        benchmark::DoNotOptimize(e);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(program.size()));
}
BENCHMARK(BM_HeadlessKey);

}  // namespace
}  // namespace talmorix
