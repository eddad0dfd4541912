#include "commands/history_commands.h"

#include "screen/screen_layout.h"
#include "state/calculator_state.h"
#include "state/undo_history.h"

namespace talmorix {

namespace {

// Every row is drawn from the state, so the screen is the one it had then.
FollowingKey moved(bool (*move)(CalculatorState&), const char* nothingLeft) {
    if (!move(state)) {
        beep();
        return showNotice(nothingLeft);
    }
    drawScreen();
    return {};
}

}  // namespace

FollowingKey undoCommand() { return moved(undoChange, "Nothing to undo"); }
FollowingKey redoCommand() { return moved(redoChange, "Nothing to redo"); }

}  // namespace talmorix
