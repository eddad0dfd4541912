/*
 * Paints the help column from a fixed text table, choosing the table column by the menu number
 * held in the shared calculator state. Each draw rewrites all the rows at full width, so a new
 * menu replaces the old one without a separate clearing step, and HelpMenu::none blanks the area.
 */
#include "screen/help_menus.h"

#include <string_view>

#include "terminal/console.h"
#include "state/calculator_state.h"

namespace talmorix {

namespace {

// One line per screen row: main, trigonometric, various. Texts are PC code
// page bytes (\xF8 is the degree sign, \xE3 pi) and padded when drawn.
constexpr std::string_view kMenuTable[kMenuRows][kMenuCount] = {
    {"MAIN MENU", "TRIGONOMETRIC MENU", "VARIOUS"},
    {"", "", ""},
    {"+   addition", "CH   chord", "F    fractional part"},
    {"-   subtraction", "CO   cosine", "RE   reciprocal 1/x"},
    {"*   multiplication", "SI   sine", "RO   rounding"},
    {"/   division", "TA   tangent", "TR   truncation"},
    {"RM  remainder", "ACH  arc chord", ""},
    {"CS  change sign", "ACO  arc cosine", "ALT-COMMANDS"},
    {"SQ  square", "ASI  arc sine", ""},
    {"SR  square root", "ATA  arc tangent", "ALT-C  cancel"},
    {"", "", "       description"},
    {"D   roll down", "CB   change radius", "ALT-D  description"},
    {"U   roll up", "     of base circle", "ALT-M  change mode"},
    {"X   exchange X-Y", "CD   convert to degr", "ALT-P  print"},
    {"Z   clear X register", "CR   convert to rad", "ALT-S, ALT-T"},
    {"", "M    modulo 360\xF8/2\xE3", "       scroll memory"},
    {"RC  recall", "P    pi", "ALT-V  conversion"},
    {"ST  store", "RD   rad <--> deg", "ALT-Z  set to zero"},
};

constexpr bool everyRowFits() {
    for (const auto& line : kMenuTable)
        for (std::string_view text : line)
            if (text.size() > static_cast<size_t>(kMenuWidth)) return false;
    return true;
}
// writeMenuRow stops copying at kMenuWidth, so without this check a longer text would lose its end
// silently.
static_assert(everyRowFits(), "a help menu row is wider than the menu column");

// Padding wipes what the previous menu left: "CH   chord" (10 characters) drawn over "+
// addition" (12) needs two blanks to remove the final "on".
void writeMenuRow(int screenRow, std::string_view text) {
    char padded[kMenuWidth];
    for (int i = 0; i < kMenuWidth; ++i)
        padded[i] = i < static_cast<int>(text.size()) ? text[i] : ' ';
    consoleSetCursor(kMenuColumn, screenRow);
    // The buffer has no terminating zero, so its length goes with it.
    consoleWrite(std::string_view(padded, kMenuWidth));
}

// Row `row` (1 ... 18) of menu `menu` (1 ... 3), without its padding.
std::string_view helpMenuRow(int menu, int row) { return kMenuTable[row - 1][menu - 1]; }

}  // namespace

void drawHelpMenu() {
    const int menu = static_cast<int>(state.helpMenu);
    // Zero passes this test, yet helpMenuRow would turn it into column -1; HelpMenu::none must
    // therefore be the zero value, as it alone bypasses the lookup.
    if (menu < 0 || menu > kMenuCount) return;
    for (int row = 1; row <= kMenuRows; ++row)
        writeMenuRow(kMenuFirstRow + row - 1,
                     state.helpMenu == HelpMenu::none ? std::string_view{} : helpMenuRow(menu, row));
}

}  // namespace talmorix
