// The command loop with the function keys and the keys that do nothing yet.
#include <gtest/gtest.h>

#include "system/scripted_keys.h"
#include "screen_harness.h"
#include "state/calculator_state.h"

namespace talmorix::screen_test {
namespace {

// The three menus as the user sees them, 18 rows each.
const char* const kMenus[3][18] = {
    {"MAIN MENU", "", "+   addition", "-   subtraction", "*   multiplication", "/   division", "RM  remainder",
     "CS  change sign", "SQ  square", "SR  square root", "", "D   roll down", "U   roll up", "X   exchange X-Y",
     "Z   clear X register", "", "RC  recall", "ST  store"},
    {"TRIGONOMETRIC MENU", "", "CH   chord", "CO   cosine", "SI   sine", "TA   tangent", "ACH  arc chord",
     "ACO  arc cosine", "ASI  arc sine", "ATA  arc tangent", "", "CB   change radius", "     of base circle",
     "CD   convert to degr", "CR   convert to rad", "M    modulo 360°/2π", "P    pi", "RD   rad <--> deg"},
    {"VARIOUS", "", "F    fractional part", "RE   reciprocal 1/x", "RO   rounding", "TR   truncation", "",
     "ALT-COMMANDS", "", "ALT-C  cancel", "       description", "ALT-D  description", "ALT-M  change mode",
     "ALT-P  print", "ALT-S, ALT-T", "       scroll memory", "ALT-V  conversion", "ALT-Z  set to zero"},
};

// The menu takes the last 20 columns of the screen, which is the width that padded() fills.
std::string menuCells(int row) { return cellsText(row, 61, 80); }

// The text with blanks to 20 columns; a UTF-8 character counts once.
std::string padded(std::string_view text) {
    // UTF-8 continuation bytes have the top bits 10 and are skipped. "M    modulo 360°/2π" has 21
    // bytes but 19 columns, so it gets one blank; counting bytes would ask for -1.
    int columns = 0;
    for (char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return std::string(text) + blanks(20 - columns);
}

// Which menu the 18 menu rows show: 1-3, 0 for blank rows, -1 for neither.
int shownMenu() {
    // Menu 0 is tried first and stands for 18 blank rows. It has no entry in kMenus, so menus 1 to
    // 3 use index menu - 1.
    for (int menu = 0; menu <= 3; ++menu) {
        bool all = true;
        for (int i = 0; i < 18 && all; ++i)
            all = menuCells(5 + i) == (menu == 0 ? padded("") : padded(kMenus[menu - 1][i]));
        if (all) return menu;
    }
    // Reached when the rows match no menu completely, for instance when rows of one menu are left
    // under another.
    return -1;
}

class FunctionKeys : public ::testing::Test {
  protected:
    void SetUp() override { resetAll(); }
};

// The menu is set in the state before the loop starts, so this checks the drawing of each menu
// without any menu key.
TEST_F(FunctionKeys, EachMenuIsDrawnRowForRow) {
    for (int menu = 1; menu <= 3; ++menu) {
        resetAll();
        state.helpMenu = static_cast<HelpMenu>(menu);
        runLoop("");
        for (int i = 0; i < 18; ++i)
            EXPECT_EQ(menuCells(5 + i), padded(kMenus[menu - 1][i])) << "menu " << menu << ", row " << i + 1;
    }
}

// Menus are numbered 1 to 3 as in shownMenu(), and 0 means that the menu is hidden.
struct MenuKeysCase {
    int startMenu;
    const char* keys;
    int menu;
};

// F1 steps 1, 2, 3 and back to 1, and brings menu 1 back from hidden. F2, F3 and F4 choose menus
// 1, 2 and 3 directly. F5 hides the menu, and pressing it again leaves it hidden.
TEST_F(FunctionKeys, MenuKeysChooseTheMenu) {
    const MenuKeysCase cases[] = {
        {1, "<F1>", 2},
        {1, "<F1><F1>", 3},
        {1, "<F1><F1><F1>", 1},
        {1, "<F1><F1><F1><F1>", 2},
        {0, "<F1>", 1},
        {3, "<F2>", 1},
        {1, "<F3>", 2},
        {1, "<F4>", 3},
        {2, "<F5>", 0},
        {1, "<F5><F1>", 1},
        {2, "<F5><F5>", 0},
    };
    for (const MenuKeysCase& c : cases) {
        resetAll();
        state.helpMenu = static_cast<HelpMenu>(c.startMenu);
        EXPECT_FALSE(runLoop(c.keys));
        // The state and the screen are checked separately, so a key that changes the state without
        // redrawing the rows fails too.
        EXPECT_EQ(state.helpMenu, static_cast<HelpMenu>(c.menu)) << c.keys << " from menu " << c.startMenu;
        EXPECT_EQ(shownMenu(), c.menu) << c.keys << " from menu " << c.startMenu;
    }
}

// The keys show menu 3, hide it and then show menu 2, so the menu columns are both blanked and
// filled on the way.
TEST_F(FunctionKeys, MenuKeysTouchOnlyTheMenuColumns) {
    runLoop("");
    std::string before[25];
    for (int row = 1; row <= 25; ++row) before[row - 1] = rowText(row);
    runLoop("<F4><F5><F3>");
    for (int row = 1; row <= 25; ++row) {
        const bool menuRow = row >= 5 && row <= 22;
        // The main menu's text replaces columns 61 to 80 of the rows 5 to 22, since the screen
        // saved before had that menu. What is left to differ is columns 1 to 60 and the rows
        // outside the menu.
        const std::string now = menuRow ? cellsText(row, 1, 60) + padded(kMenus[0][row - 5]) : rowText(row);
        EXPECT_EQ(now, before[row - 1]) << "row " << row;
    }
}

// Starting from field 6 makes the return to field 0 visible.
TEST_F(FunctionKeys, F10SwitchesTheLayoutAndShowsMemoryFromFieldZero) {
    state.memoryTop = 6;
    EXPECT_FALSE(runLoop("<F10>"));
    EXPECT_EQ(state.displayLayout, DisplayLayout::memory);
    EXPECT_EQ(state.memoryTop, 0);
    EXPECT_EQ(cellsText(11, 1, 10), "   MEMORY ");
    EXPECT_EQ(cellsText(13, 1, 1), "0");
    // Fields stand on every second row, so the memory layout shows fields 0 to 4 on rows 13 to 21,
    // where the full stack layout has room for 0 to 2 on rows 17 to 21.
    EXPECT_EQ(cellsText(21, 1, 1), "4");

    // Set again because the first F10 put it to 0; otherwise the way back would prove nothing.
    state.memoryTop = 6;
    EXPECT_FALSE(runLoop("<F10>"));
    EXPECT_EQ(state.displayLayout, DisplayLayout::fullStack);
    EXPECT_EQ(state.memoryTop, 0);
    EXPECT_EQ(cellsText(15, 1, 10), "   MEMORY ");
    EXPECT_EQ(cellsText(17, 1, 1), "0");
    EXPECT_EQ(cellsText(21, 1, 1), "2");
}

// The value 7 is cast in to stand for a layout that is neither of the two F10 switches between.
TEST_F(FunctionKeys, F10FromAnUnknownLayoutGoesToTheMemoryLayout) {
    state.displayLayout = static_cast<DisplayLayout>(7);
    runLoop("<F10>");
    EXPECT_EQ(state.displayLayout, DisplayLayout::memory);
}

// All 25 rows are compared, so anything the memory layout leaves behind on the way back shows up.
TEST_F(FunctionKeys, F10TwiceGivesTheFirstScreenBack) {
    runLoop("");
    std::string first[25];
    for (int row = 1; row <= 25; ++row) first[row - 1] = rowText(row);
    runLoop("<F10><F10>");
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowText(row), first[row - 1]) << "row " << row;
}

class CommandLoop : public ::testing::Test {
  protected:
    void SetUp() override { resetAll(); }
};

// The echo is the upper-case Q in column 1 of row 2, also when a lower-case q was typed.
TEST_F(CommandLoop, QEndsTheLoopInEitherCaseAndStaysEchoed) {
    for (const char* script : {"Q", "q"}) {
        resetAll();
        EXPECT_TRUE(runLoop(script)) << script;
        EXPECT_EQ(cellsText(2, 1, 3), "Q  ");
    }
}

// Only the F1 is left over, and the menu it would have changed is still the main one.
TEST_F(CommandLoop, KeysAfterQAreNotRead) {
    EXPECT_TRUE(runLoop("Q<F1>"));
    EXPECT_EQ(scriptedKeysRemaining(), 1u);
    EXPECT_EQ(state.helpMenu, HelpMenu::main);
}

// Comparing all the rows takes in row 2, where a command is echoed, so an echo left standing would
// fail here.
TEST_F(CommandLoop, KeysWithoutACommandChangeNothingAndLeaveNoEcho) {
    runLoop("");
    std::string first[25];
    for (int row = 1; row <= 25; ++row) first[row - 1] = rowText(row);
    EXPECT_FALSE(runLoop("Bb!<< <Esc><F6><F9><Alt-Q><NUL>é"));
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowText(row), first[row - 1]) << "row " << row;
    EXPECT_EQ(state.mode, Mode::greek);
    EXPECT_EQ(state.helpMenu, HelpMenu::main);
    EXPECT_EQ(state.displayLayout, DisplayLayout::fullStack);
}

// A plain Q would end the loop with F1 unread and return true. Here the loop goes on until the
// keys run out, which gives false.
TEST_F(CommandLoop, AnAltQIsNotAQ) { EXPECT_FALSE(runLoop("<Alt-Q><F1>")); }

}  // namespace
}  // namespace talmorix::screen_test
