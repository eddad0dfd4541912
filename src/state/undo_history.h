// The changes commands made to the calculator state, so that Alt-U can take
// them back and Alt-R make them again. Kept for the run only, never saved.
#pragma once

#include "notation/display_text.h"
#include "state/calculator_state.h"
#include "terminal/console.h"

namespace talmorix {

// Changes kept for undo; older ones are forgotten.
constexpr int kUndoDepth = 100;

// True when a command took `before` to `after`: anything but the views (help
// menu, layout, memory window position) and LAST X differs.
bool stateChanged(const CalculatorState& before, const CalculatorState& after);

// What a change is called when it is undone or redone: the keys of its
// command and what was typed for it ("S T 4"), as the prompt row shows it.
using CommandName = FixedText<kScreenColumns, char32_t>;

// Keeps a command's change for undo, with its name; what had been undone
// can no longer be redone.
void recordChange(const CalculatorState& before, const CalculatorState& after, const CommandName& name);

// Puts `current` back as it was before the last change kept, or forward to
// what the last change undone made. The views go with the change only when
// they are as the change left them: a view chosen since stays. `name` gets
// the name of the change undone or redone. False, and `current` untouched,
// when there is nothing to undo or redo.
bool undoChange(CalculatorState& current, CommandName& name);
bool redoChange(CalculatorState& current, CommandName& name);

// Forgets every change (a fresh run).
void clearHistory();

}  // namespace talmorix
