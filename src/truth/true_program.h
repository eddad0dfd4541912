// A key program read once into the steps the true evaluator runs: the keys
// are taken as the command loop takes them (number entry, multi-key commands,
// the answers of their questions), and every step knows the mode it runs in.
// Nothing here computes; a command the true evaluator has no real meaning for
// is named, so that the table command can refuse it before any work.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "notation/modes.h"
#include "sexagesimal/sexagesimal_number.h"
#include "terminal/console.h"

namespace talmorix {

enum class TrueOperation : uint8_t {
    number,  // push the typed number
    add,
    subtract,
    multiply,
    divide,
    remainder,
    changeSign,
    square,
    squareRoot,
    reciprocal,
    enter,
    rollDown,
    rollUp,
    exchange,
    clearX,
    pi,
    recall,  // field in `answer`
    store,   // field in `answer`
    chord,
    cosine,
    sine,
    tangent,
    arcChord,
    arcCosine,
    arcSine,
    arcTangent,
    changeRadius,  // radius in `answer`
    toDegrees,
    toRadians,
    reduceAngle,
    switchUnit,
    fraction,  // place in `answer` (the letters D and F of the Chinese mode as themselves)
    round,
    truncate,
    changeMode,   // the new mode is the step's mode
    convert,      // Alt-V: the value carried over; the step's mode is the one after it
    clearRegisters,  // Alt-Z: 'S', 'M' or 'A' in `answer`
};

struct TrueStep {
    TrueOperation operation = TrueOperation::number;
    Mode mode = Mode::greek;  // the mode the step runs in (for changeMode and convert: the mode after it)
    int16_t answer = 0;
    // A typed number: sexagesimal values are exact as typed; a decimal is
    // kept as its digits, since its 80-bit value is not the number written.
    bool decimal = false;
    SexagesimalNumber sexagesimal{};
    std::string decimalText;  // digits and point, without the sign
    bool negative = false;
};

struct TrueProgram {
    bool ok = true;
    std::string refused;  // when !ok: the command, as "L (LAST X)"
    std::vector<TrueStep> steps;
};

// The steps of `keys` run from `startMode`; keys after Q are never read.
TrueProgram readTrueProgram(const std::vector<Key>& keys, Mode startMode);

}  // namespace talmorix
