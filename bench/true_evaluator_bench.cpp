// What --true adds to a table: one chord and one declination in real
// arithmetic beside the calculator's, and the 36,000 chords of 0;0,18° to
// 180° at radius 60 computed by the calculator alone and with their true
// values. The goal: the second at most ten times the first.
#include <benchmark/benchmark.h>

#include <vector>

#include "system/key_script.h"
#include "table_command/table_engine.h"
#include "truth/true_evaluator.h"
#include "truth/true_program.h"

namespace talmorix {
namespace {

constexpr int kChords = 36000;

TrueInput angle(int steps) {
    // steps × 0;0,18 degrees
    TrueInput x;
    const int seconds = steps * 18;
    x.sexagesimal.place(-1) = static_cast<int16_t>(seconds / 3600 / 60);
    x.sexagesimal.place(0) = static_cast<int16_t>(seconds / 3600 % 60);
    x.sexagesimal.place(1) = static_cast<int16_t>(seconds / 60 % 60);
    x.sexagesimal.place(2) = static_cast<int16_t>(seconds % 60);
    return x;
}

TableValue tableValue(const TrueInput& x) {
    TableValue v;
    v.sexagesimal = x.sexagesimal;
    return v;
}

TrueStart atRadius60() {
    TrueStart start;
    start.radius = 60;
    TrueInput obliquity;
    obliquity.sexagesimal.place(0) = 23;
    obliquity.sexagesimal.place(1) = 51;
    obliquity.sexagesimal.place(2) = 20;
    start.memory[1] = obliquity;
    return start;
}

void BM_TrueEntryChord(benchmark::State& state) {
    const TrueProgram program = readTrueProgram(parseKeyScript("ch").keys, Mode::greek);
    const TrueStart start = atRadius60();
    const TrueInput x = angle(9460);
    for (auto _ : state) {
        TrueResult r = runTrueProgram(program, start, x);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_TrueEntryChord);

void BM_TrueEntryDeclination(benchmark::State& state) {
    const TrueProgram program = readTrueProgram(parseKeyScript("si rc1 si * 60/ asi").keys, Mode::greek);
    const TrueStart start = atRadius60();
    int i = 0;
    for (auto _ : state) {
        TrueResult r = runTrueProgram(program, start, angle(200 * (1 + i++ % 90)));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_TrueEntryDeclination);

TableSettings chordSettings() {
    TableSettings s;
    s.keys = "ch";
    s.radius = 60;
    return s;
}

// The whole table on one core, without and with the true values.
void BM_ChordTable(benchmark::State& state) {
    const bool truth = state.range(0) != 0;
    const std::vector<Key> keys = parseKeyScript("ch").keys;
    engineStart(chordSettings(), keys);
    const TrueProgram program = readTrueProgram(keys, Mode::greek);
    const TrueStart start = atRadius60();
    for (auto _ : state)
        for (int i = 1; i <= kChords; ++i) {
            const TrueInput x = angle(i);
            EngineEntry e = engineRun(tableValue(x));
            benchmark::DoNotOptimize(e);
            if (!truth) continue;
            TrueResult r = runTrueProgram(program, start, x);
            benchmark::DoNotOptimize(r);
        }
}
BENCHMARK(BM_ChordTable)->Arg(0)->Arg(1)->ArgName("true")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talmorix
