// The function keys that change what the screen shows: help menu and layout.
#pragma once

#include "state/calculator_state.h"

namespace talmorix {

// F1: main, trigonometric, various, main ...; from no menu to the main one.
void cycleHelpMenu();
// F2-F5: the given menu, or none.
void selectHelpMenu(HelpMenu menu);
// F10: the other layout, with the memory window from field 0.
void switchDisplayLayout();

}  // namespace talmorix
