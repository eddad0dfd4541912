// The second evaluator of key programs: the same commands on the same two
// stacks and memories, in real arithmetic of 200 bits instead of fifteen
// places or 80 bits. π, the base circle's trigonometry and the conversions
// between degrees and radians are exact to that precision; R O, T R and F
// cut exactly at their place, as they are part of the method computed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "decimal/decimal_value.h"
#include "notation/modes.h"
#include "science/base_circle.h"
#include "sexagesimal/sexagesimal_number.h"
#include "truth/true_program.h"
#include "truth/true_value.h"

namespace talmorix {

constexpr int kTrueBits = 200;
constexpr int kTrueMemoryFields = 10;

// A starting value: decimal in the Decimal mode, else sexagesimal.
struct TrueInput {
    bool isDecimal = false;
    DecimalValue decimal = 0;
    SexagesimalNumber sexagesimal{};
};

struct TrueStart {
    Mode mode = Mode::greek;
    int radius = 1;
    AngleUnit unit = AngleUnit::degrees;
    std::array<std::optional<TrueInput>, kTrueMemoryFields> memory;
};

struct TrueResult {
    bool ok = false;
    // When !ok: the numbered failure (failures/error_codes.h), or an overflow
    // of the kind given (0 decimal, 1 sexagesimal) when errorCode is 0.
    int16_t errorCode = 0;
    uint8_t overflowKind = 0;
    Mode mode = Mode::greek;  // the mode the steps leave
    TrueValue value;          // X of that mode's stack
};

// One entry: a fresh calculator with `argument` in X and Y, Z, T zero.
TrueResult runTrueProgram(const TrueProgram& program, const TrueStart& start, const TrueInput& argument);

}  // namespace talmorix
