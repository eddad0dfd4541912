/*
 * Runs the circle functions on X. Each command hands runOnX a sexagesimal and a decimal version of
 * one function; runOnX picks one by the current mode and passes it X with the current radius and
 * angle unit. The result goes to the matching store, which shows a message or replaces X.
 */
#include "commands/trigonometry_commands.h"

#include "notation/modes.h"
#include "registers/stack_operations.h"
#include "science/decimal_trigonometry.h"
#include "science/sexagesimal_trigonometry.h"
#include "screen/messages.h"
#include "state/calculator_state.h"

namespace talmorix {

namespace {

using SexagesimalComputation = SexagesimalTrigResult (*)(SexagesimalNumber, BaseCircle);
using DecimalComputation = DecimalTrigResult (*)(DecimalValue, BaseCircle);

BaseCircle currentCircle() { return BaseCircle{state.radius, state.angleUnit}; }

// The error code is tested before overflow, and r.value is used only when neither is set, so a
// failure leaves X alone.
void store(const SexagesimalTrigResult& r) {
    if (r.errorCode != 0)
        showError(r.errorCode);
    else if (r.overflow)
        showOverflow(kSexagesimalOverflow);
    else
        setXSexagesimal(r.value);
}

void store(const DecimalTrigResult& r) {
    if (r.errorCode != 0)
        showError(r.errorCode);
    else if (r.overflow)
        showOverflow(kDecimalOverflow);
    else
        setXDecimal(r.value);
}

void runOnX(SexagesimalComputation sexagesimal, DecimalComputation decimal) {
    // The type of the computed result selects the store overload, so each branch writes back to
    // its own number system.
    if (isDecimalMode(state.mode))
        store(decimal(state.decimalStack[0], currentCircle()));
    else
        store(sexagesimal(state.sexagesimalStack[0], currentCircle()));
}

}  // namespace

void chordCommand() { runOnX(sexCircleChord, decCircleChord); }
void cosineCommand() { runOnX(sexCircleCosine, decCircleCosine); }
void sineCommand() { runOnX(sexCircleSine, decCircleSine); }
void tangentCommand() { runOnX(sexCircleTangent, decCircleTangent); }
void arcChordCommand() { runOnX(sexCircleArcChord, decCircleArcChord); }
void arcCosineCommand() { runOnX(sexCircleArcCosine, decCircleArcCosine); }
void arcSineCommand() { runOnX(sexCircleArcSine, decCircleArcSine); }
void arcTangentCommand() { runOnX(sexCircleArcTangent, decCircleArcTangent); }

}  // namespace talmorix
