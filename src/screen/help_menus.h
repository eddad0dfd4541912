// The three help menus at the right of the screen.
#pragma once

namespace talmorix {

constexpr int kMenuCount = 3;
constexpr int kMenuRows = 18;
constexpr int kMenuWidth = 20;
constexpr int kMenuColumn = 61;
constexpr int kMenuFirstRow = 5;  // screen row of menu row 1

// Draws the menu that `helpMenu` selects; no menu blanks the menu rows.
void drawHelpMenu();

}  // namespace talmorix
