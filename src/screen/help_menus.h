// The three help menus at the right of the screen.
#pragma once

#include <string_view>

namespace talmorix {

constexpr int kMenuCount = 3;
constexpr int kMenuRows = 18;
constexpr int kMenuWidth = 20;
constexpr int kMenuColumn = 61;
constexpr int kMenuFirstRow = 5;  // screen row of menu row 1

constexpr int kNoMenu = 0;
constexpr int kMainMenu = 1;
constexpr int kTrigonometricMenu = 2;
constexpr int kVariousMenu = 3;

// Row `row` (1 ... 18) of menu `menu` (1 ... 3), without its padding.
std::string_view helpMenuRow(int menu, int row);

// Draws the menu that `helpMenu` selects; 0 blanks the menu rows.
void drawHelpMenu();

}  // namespace talmorix
