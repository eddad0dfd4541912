// Timings of the exact operations, the conversion and the formatters on
// full-width operands, the kind a table of chords or reciprocals produces.
#include <benchmark/benchmark.h>

#include "notation/format_decimal.h"
#include "notation/format_sexagesimal.h"
#include "sexagesimal/add_subtract.h"
#include "sexagesimal/constants.h"
#include "sexagesimal/conversion.h"
#include "sexagesimal/divide.h"
#include "sexagesimal/multiply.h"
#include "sexagesimal/square_root.h"

namespace talmorix {
namespace {

// Fifteen nonzero fractional places each, neither a divisor of the other.
constexpr SexagesimalNumber kFirst =
    sexFromPlaces({4}, {17, 51, 3, 42, 29, 8, 55, 36, 14, 47, 21, 9, 58, 33, 16});
// The integer part 1,7 is 67, so this operand is larger than kFirst, whose integer part is 4.
// Exchanging the two would change the sign of the difference and the size of the quotient timed
// below.
constexpr SexagesimalNumber kSecond =
    sexFromPlaces({1, 7}, {44, 12, 39, 5, 57, 23, 48, 31, 2, 16, 49, 37, 11, 26, 53});
// About 4,17;51,3,26 in base 60. The conversion and the decimal formatter both start from this one
// value.
constexpr DecimalValue kDecimal = 257.8509536281542L;

// The optimiser must see fresh operands every round, or it could fold the call.
void BM_sexAdd(benchmark::State& state) {
    // Local copies that are not const: DoNotOptimize can then make the compiler assume they were
    // changed, which it could not assume of the constexpr originals.
    SexagesimalNumber a = kFirst, b = kSecond;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        SexagesimalNumber r = sexAdd(a, b);
        // Without a use of the result the whole call could be dropped as dead code.
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_sexAdd);

void BM_sexSubtract(benchmark::State& state) {
    SexagesimalNumber a = kFirst, b = kSecond;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        // 4;17,... less 67;44,... is negative, so this times a subtraction whose result falls
        // below zero.
        SexagesimalNumber r = sexSubtract(a, b);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_sexSubtract);

void BM_sexMultiply(benchmark::State& state) {
    SexagesimalNumber a = kFirst, b = kSecond;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        SexagesimalNumber r = sexMultiply(a, b);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_sexMultiply);

void BM_sexDivide(benchmark::State& state) {
    SexagesimalNumber a = kFirst, b = kSecond;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        // The quotient is about 0;3,48, so its integer part is zero and the digits are all
        // fractional.
        SexagesimalNumber r = sexDivide(a, b);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_sexDivide);

void BM_sexSquareRoot(benchmark::State& state) {
    SexagesimalNumber x = kSecond;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        // The operand is positive, and its root is about 8;14.
        SexagesimalNumber r = sexSquareRoot(x);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_sexSquareRoot);

void BM_decimalToSexagesimal(benchmark::State& state) {
    DecimalValue v = kDecimal;
    for (auto _ : state) {
        benchmark::DoNotOptimize(v);
        // Declared inside the loop, so each round converts into a new object and its construction
        // is part of the time.
        SexagesimalNumber x;
        bool ok = decimalToSexagesimal(v, x);
        // The conversion has two results, the flag and the number written through x; both are kept
        // alive so that neither's computation can be removed.
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_decimalToSexagesimal);

// The mode is not a benchmark argument but is bound at registration, so each mode gets a timing of
// its own on the same operand.
void BM_formatSexagesimal(benchmark::State& state, Mode mode) {
    SexagesimalNumber x = kSecond;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        DisplayText text = formatSexagesimal(x, mode);
        benchmark::DoNotOptimize(text);
    }
}
// The second macro argument only labels the run, as in BM_formatSexagesimal/Greek; the third is
// what the function receives as mode.
BENCHMARK_CAPTURE(BM_formatSexagesimal, Greek, Mode::greek);
BENCHMARK_CAPTURE(BM_formatSexagesimal, Chinese, Mode::chinese);
BENCHMARK_CAPTURE(BM_formatSexagesimal, Sexagesimal, Mode::sexagesimal);
BENCHMARK_CAPTURE(BM_formatSexagesimal, Zodiacal, Mode::zodiacal);

void BM_formatDecimal(benchmark::State& state) {
    DecimalValue v = kDecimal;
    for (auto _ : state) {
        benchmark::DoNotOptimize(v);
        DisplayText text = formatDecimal(v);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_formatDecimal);

}  // namespace
}  // namespace talmorix
