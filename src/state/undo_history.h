// The changes commands made to the calculator state, so that Alt-U can take
// them back and Alt-R make them again. Kept for the run only, never saved.
#pragma once

#include "state/calculator_state.h"

namespace talmorix {

// Changes kept for undo; older ones are forgotten.
constexpr int kUndoDepth = 100;

// True when a command took `before` to `after`: anything but the views (help
// menu, layout, memory window position) and LAST X differs.
bool stateChanged(const CalculatorState& before, const CalculatorState& after);

// Keeps a command's change for undo; what had been undone can no longer be
// redone.
void recordChange(const CalculatorState& before, const CalculatorState& after);

// Puts `current` back as it was before the last change kept, or forward to
// what the last change undone made. The views go with the change only when
// they are as the change left them: a view chosen since stays. False, and
// `current` untouched, when there is nothing to undo or redo.
bool undoChange(CalculatorState& current);
bool redoChange(CalculatorState& current);

// Forgets every change (a fresh run).
void clearHistory();

}  // namespace talmorix
