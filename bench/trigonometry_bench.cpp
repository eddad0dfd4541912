// Timings of the eight trigonometric computations in both number systems at
// a small argument, one that makes the longest series, and a large one.
// Every sexagesimal computation should stay under 30 µs.
#include <benchmark/benchmark.h>

#include "science/decimal_trigonometry.h"
#include "science/sexagesimal_trigonometry.h"
#include "sexagesimal/constants.h"

namespace talmorix {
namespace {

using SexagesimalComputation = SexagesimalTrigResult (*)(SexagesimalNumber, BaseCircle);
using DecimalComputation = DecimalTrigResult (*)(DecimalValue, BaseCircle);

const BaseCircle kCircle{60, AngleUnit::radians};  // radius 60, radians

// Angles: a tiny one, one just below π/4 (the longest sine and cosine
// series), and one near the top of the range (the longest reduction).
constexpr SexagesimalNumber kSmallAngle = sexFromPlaces({0}, {0, 0, 12, 31, 7, 44, 5, 19, 38, 2, 50, 27, 13, 41, 9});
constexpr SexagesimalNumber kMediumAngle =
    sexFromPlaces({0}, {47, 7, 26, 0, 11, 51, 28, 16, 51, 14, 24, 4, 25, 46, 6});
constexpr SexagesimalNumber kLargeAngle =
    sexFromPlaces({59, 59, 59, 59, 59}, {17, 51, 3, 42, 29, 8, 55, 36, 14, 47, 21, 9, 58, 33, 16});
// Arguments of the inverse functions at radius 60: about 60^-3, about 0.7
// and just below 1 after the division by the radius.
constexpr SexagesimalNumber kSmallRatio = sexFromPlaces({0}, {0, 1, 12, 31, 7, 44, 5, 19, 38, 2, 50, 27, 13, 41, 9});
constexpr SexagesimalNumber kMediumRatio = sexFromPlaces({42}, {25, 36, 14, 7, 51, 3, 42, 29, 8, 55, 36, 14, 47, 21, 9});
constexpr SexagesimalNumber kLargeRatio = sexFromPlaces({59}, {59, 59, 41, 7, 51, 3, 42, 29, 8, 55, 36, 14, 47, 21, 9});
constexpr SexagesimalNumber kLargeTangent =
    sexFromPlaces({59, 59, 59, 59, 59}, {59, 59, 41, 7, 51, 3, 42, 29, 8, 55, 36, 14, 47, 21, 9});

void sexagesimal(benchmark::State& state, SexagesimalComputation computation, SexagesimalNumber x) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        SexagesimalTrigResult r = computation(x, kCircle);
        benchmark::DoNotOptimize(r);
    }
}

void decimal(benchmark::State& state, DecimalComputation computation, DecimalValue x) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        DecimalTrigResult r = computation(x, kCircle);
        benchmark::DoNotOptimize(r);
    }
}

#define DIRECT(name, sexagesimalComputation, decimalComputation)                    \
    BENCHMARK_CAPTURE(sexagesimal, name##_small, sexagesimalComputation, kSmallAngle);   \
    BENCHMARK_CAPTURE(sexagesimal, name##_medium, sexagesimalComputation, kMediumAngle); \
    BENCHMARK_CAPTURE(sexagesimal, name##_large, sexagesimalComputation, kLargeAngle);   \
    BENCHMARK_CAPTURE(decimal, name##_small, decimalComputation, 0.0034L);               \
    BENCHMARK_CAPTURE(decimal, name##_medium, decimalComputation, 0.785L);               \
    BENCHMARK_CAPTURE(decimal, name##_large, decimalComputation, 7.7e8L)

#define INVERSE(name, sexagesimalComputation, decimalComputation, large)                 \
    BENCHMARK_CAPTURE(sexagesimal, name##_small, sexagesimalComputation, kSmallRatio);   \
    BENCHMARK_CAPTURE(sexagesimal, name##_medium, sexagesimalComputation, kMediumRatio); \
    BENCHMARK_CAPTURE(sexagesimal, name##_large, sexagesimalComputation, large);         \
    BENCHMARK_CAPTURE(decimal, name##_small, decimalComputation, 0.0034L);               \
    BENCHMARK_CAPTURE(decimal, name##_medium, decimalComputation, 42.4L);                \
    BENCHMARK_CAPTURE(decimal, name##_large, decimalComputation, 59.9999L)

DIRECT(CH, sexCircleChord, decCircleChord);
DIRECT(CO, sexCircleCosine, decCircleCosine);
DIRECT(SI, sexCircleSine, decCircleSine);
DIRECT(TA, sexCircleTangent, decCircleTangent);
INVERSE(ACH, sexCircleArcChord, decCircleArcChord, kLargeRatio);
INVERSE(ACO, sexCircleArcCosine, decCircleArcCosine, kLargeRatio);
INVERSE(ASI, sexCircleArcSine, decCircleArcSine, kLargeRatio);
INVERSE(ATA, sexCircleArcTangent, decCircleArcTangent, kLargeTangent);

}  // namespace
}  // namespace talmorix
