/*
 * Maps rows of the screen to rows of a terminal. When the terminal is too short, row 23 is dropped
 * and those below move up one, so screen row 24 stands on terminal row 23.
 */
#include "terminal/terminal_rows.h"

namespace talmorix {

namespace {

bool leavesRowOut(int terminalRows) { return terminalRows < kScreenRows; }

}  // namespace

bool terminalShowsScreen(int columns, int rows) { return columns >= kScreenColumns && rows >= kFewestTerminalRows; }

int terminalRowOf(int screenRow, int terminalRows) {
    if (!leavesRowOut(terminalRows) || screenRow < kRowLeftOut) return screenRow;
    return screenRow == kRowLeftOut ? 0 : screenRow - 1;
}

int cursorTerminalRow(int screenRow, int terminalRows) {
    if (leavesRowOut(terminalRows) && screenRow == kRowLeftOut) return kRowLeftOut;
    return terminalRowOf(screenRow, terminalRows);
}

}  // namespace talmorix
