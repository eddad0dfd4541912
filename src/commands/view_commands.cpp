#include "commands/view_commands.h"

#include "screen/help_menus.h"
#include "screen/work_area.h"
#include "state/calculator_state.h"

namespace talmorix {

void cycleHelpMenu() { selectHelpMenu(static_cast<int16_t>(state.helpMenu % kMenuCount + 1)); }

void selectHelpMenu(int16_t menu) {
    state.helpMenu = menu;
    drawHelpMenu();
}

void switchDisplayLayout() {
    state.displayLayout = state.displayLayout == kMemoryLayout ? kFullStackLayout : kMemoryLayout;
    state.memoryTop = 0;
    drawWindows();
}

}  // namespace talmorix
