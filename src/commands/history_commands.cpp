#include "commands/history_commands.h"

#include "screen/screen_layout.h"
#include "state/calculator_state.h"
#include "state/undo_history.h"

namespace talmorix {

namespace {

// Every row is drawn from the state, so the screen is the one it had then;
// the prompt row says which command was taken back or made again.
FollowingKey moved(bool (*move)(CalculatorState&, CommandName&), std::u32string_view done,
                   const char* nothingLeft) {
    CommandName name;
    if (!move(state, name)) {
        beep();
        return showNotice(nothingLeft);
    }
    drawScreen();
    WideNoticeText text;
    text.append(done);
    text.append(name.view());
    return showNotice(text.view());
}

}  // namespace

FollowingKey undoCommand() { return moved(undoChange, U"Undone: ", "Nothing to undo"); }
FollowingKey redoCommand() { return moved(redoChange, U"Redone: ", "Nothing to redo"); }

}  // namespace talmorix
