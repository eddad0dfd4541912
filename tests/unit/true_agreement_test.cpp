// The true evaluator and the calculator read the same keys the same way:
// random key programs of numbers in several notations, arithmetic, stack and
// memory commands and the mode keys, run by the real command loop (through
// the table engine) and in real arithmetic, agree to the calculator's own
// rounding, and fail together.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "system/key_script.h"
#include "table_command/table_engine.h"
#include "truth/true_evaluator.h"
#include "truth/true_program.h"
#include "truth/true_value.h"

namespace talmorix {
namespace {

constexpr int kPrograms = 400;
constexpr uint64_t kSeed = 0x7E0E5A11;

// Pieces of programs: the numbers end with Enter or with the command after
// them, as typed; R O and T R are left out, since a unit of difference
// before a cut can become a whole place after it.
const char* const kPieces[] = {
    "7\n",  "1;30\n", "0;20\n", "2,30\n", "1R2S3;30\n", "0.125\n", "3*", "0;6/", "+", "-", "*", "/", "x",
    "d",    "u",      "\n",     "cs",     "sq",        "st4",     "rc4", "re",  "z", "<Alt-M>s", "<Alt-M>g",
};

TEST(TrueAgreement, RandomProgramsAgreeWithTheCommandLoop) {
    std::mt19937_64 random(kSeed);
    std::uniform_int_distribution<std::size_t> piece(0, sizeof kPieces / sizeof kPieces[0] - 1);
    std::uniform_int_distribution<int> length(1, 8);
    int compared = 0;
    for (int p = 0; p < kPrograms; ++p) {
        std::string keys;
        for (int n = length(random); n > 0; --n) keys += kPieces[piece(random)];
        const KeyScript script = parseKeyScript(keys);
        ASSERT_TRUE(script.ok) << keys;
        TableSettings settings;
        settings.keys = keys;
        engineStart(settings, script.keys);
        TableValue argument;
        argument.sexagesimal.place(0) = 5;
        const EngineEntry calculator = engineRun(argument);
        const TrueProgram program = readTrueProgram(script.keys, Mode::greek);
        ASSERT_TRUE(program.ok) << keys;
        TrueInput input;
        input.sexagesimal = argument.sexagesimal;
        const TrueResult truth = runTrueProgram(program, TrueStart{}, input);
        ASSERT_EQ(calculator.ok, truth.ok) << keys << ": " << calculator.message;
        if (!truth.ok) continue;
        ASSERT_EQ(calculator.mode, truth.mode) << keys;
        ASSERT_EQ(calculator.value.isDecimal, isDecimalMode(truth.mode)) << keys;
        // The calculator rounds at place 15 (or to 64 bits) at every step and
        // the steps carry it on; a key read otherwise would be off by far more.
        const double size = std::max(1.0, std::fabs(static_cast<double>(truth.value.high)));
        if (calculator.value.isDecimal)
            EXPECT_LE(std::fabs(unitsFromTruth(calculator.value.decimal, truth.value, kLastPlace)), 1e3 * size) << keys;
        else
            EXPECT_LE(std::fabs(unitsFromTruth(calculator.value.sexagesimal, truth.value, kLastPlace)), 1e9 * size)
                << keys;
        ++compared;
    }
    EXPECT_GT(compared, kPrograms / 2);
}

}  // namespace
}  // namespace talmorix
