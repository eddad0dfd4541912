// Which rows of the screen a terminal shows, and on which of its own rows:
// from 25 rows on all of them from the top; at 24, all but one blank row.
#pragma once

#include "terminal/console.h"

namespace talmorix {

// The fewest rows the screen is drawn on; fewer show the size notice.
constexpr int kFewestTerminalRows = kScreenRows - 1;
// Below the memory window and beside nothing: blank on every screen, so a
// terminal of 24 rows goes without it and the two rows under it move up.
constexpr int kRowLeftOut = 23;

// Whether a terminal of `columns` × `rows` shows the screen.
bool terminalShowsScreen(int columns, int rows);
// The row of a terminal `terminalRows` high (1 at the top) on which screen
// row `screenRow` stands; 0 when the terminal leaves it out.
int terminalRowOf(int screenRow, int terminalRows);
// The terminal row that shows a cursor standing on screen row `screenRow`:
// on the left-out row, the row that took its place.
int cursorTerminalRow(int screenRow, int terminalRows);

}  // namespace talmorix
