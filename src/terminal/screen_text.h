// The cell screen as plain text, for --play and the screen tests.
#pragma once

#include <string>

#include "terminal/console.h"

namespace talmorix {

// Row `row` (1-25) as UTF-8, all 80 cells.
std::string screenRowText(const CellScreen& screen, int row);
// The 25 rows, each without its trailing blanks and ended by a line break.
std::string screenText(const CellScreen& screen);
// The same for the rows a terminal `terminalRows` high shows, in its order.
std::string screenTextOn(const CellScreen& screen, int terminalRows);
// "foreground:", 25 lines of 80 hexadecimal digits (one palette number per
// cell), then "background:" and 25 lines likewise.
std::string screenColourMap(const CellScreen& screen);

}  // namespace talmorix
