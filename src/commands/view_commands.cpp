/*
 * Cycles or selects the help menu and toggles the display layout, storing each choice in state
 * before the redraw.
 */
#include "commands/view_commands.h"

#include "screen/help_menus.h"
#include "screen/work_area.h"
#include "state/calculator_state.h"

namespace talmorix {

namespace {

HelpMenu nextHelpMenu(HelpMenu menu) {
    switch (menu) {
        case HelpMenu::main: return HelpMenu::trigonometric;
        case HelpMenu::trigonometric: return HelpMenu::various;
        // Both various and none come here, so cycling with no menu shown opens the main one.
        default: return HelpMenu::main;
    }
}

}  // namespace

void cycleHelpMenu() { selectHelpMenu(nextHelpMenu(state.helpMenu)); }

void selectHelpMenu(HelpMenu menu) {
    state.helpMenu = menu;
    drawHelpMenu();
}

void switchDisplayLayout() {
    state.displayLayout =
        state.displayLayout == DisplayLayout::memory ? DisplayLayout::fullStack : DisplayLayout::memory;
    state.memoryTop = 0;
    drawWindows();
}

}  // namespace talmorix
