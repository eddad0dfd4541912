// The function keys that change what the screen shows: help menu and layout.
#pragma once

#include <cstdint>

namespace talmorix {

// F1: main, trigonometric, various, main ...; from no menu to the main one.
void cycleHelpMenu();
// F2-F5: the given menu (0 for none).
void selectHelpMenu(int16_t menu);
// F10: the other layout, with the memory window from field 0.
void switchDisplayLayout();

}  // namespace talmorix
