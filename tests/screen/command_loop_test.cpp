// The command loop as a user meets it: the echo of multi-key commands, keys
// ignored while one waits, case, number entry handing its key on, and the
// arithmetic keys in both number systems with their messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dispatch/command_loop.h"
#include "system/key_script.h"
#include "terminal/keys.h"
#include "system/scripted_keys.h"
#include "science/decimal_constants.h"
#include "screen_harness.h"
#include "sexagesimal/constants.h"
#include "stack_checks.h"
#include "state/calculator_state.h"
#include "test_texts.h"

namespace talmorix::screen_test {
namespace {

using test_texts::kDivisionByZero;
using test_texts::kNegativeRoot;
using test_texts::kSexagesimalOverflow;

// The command echo takes the first three cells of row 2. It is read apart from the rest of that
// row, which must not change while a command waits.
std::string echo() { return cellsText(2, 1, 3); }
std::string xRow() { return registerRow(0); }
std::string entryRow() { return rowText(4); }
const std::string kIdleEntryRow = "   STACK" + blanks(72);

// The same keys in either number system: Greek mode as the calculator
// starts, or Decimal mode chosen first with Alt-M.
struct NumberSystem {
    const char* name;
    const char* choose;
};
// The second field is put in front of a session script. It is empty for Greek because resetAll()
// leaves that mode selected.
const NumberSystem kSystems[] = {{"Greek", ""}, {"Decimal", "<Alt-M>D"}};

class CommandSession : public ::testing::Test {
  protected:
    void SetUp() override { resetAll(); }

    // Splits a signed whole number into the sign flag and magnitude that sexOf takes: -4 becomes
    // true and 4, and 0 gets no minus sign. Z and T stay as the reset left them.
    void sexagesimalXY(long x, long y) {
        state.sexagesimalStack[0] = sexOf(x < 0, x < 0 ? -x : x);
        state.sexagesimalStack[1] = sexOf(y < 0, y < 0 ? -y : y);
    }
};

struct WaitCase {
    const char* keys;
    const char* echo;
};

// The picture to compare with comes from an empty session on the same registers, so differences
// afterwards are due to the typed keys. The echo is in capitals padded to three cells, whichever
// case was typed.
TEST_F(CommandSession, MultiKeyCommandEchoesItsKeysWhileWaitingAndEscapeErasesThem) {
    const WaitCase cases[] = {{"A", "A  "}, {"AT", "AT "}, {"ac", "AC "}, {"a", "A  "}, {"R", "R  "},
                              {"s", "S  "}, {"C", "C  "}, {"t", "T  "}, {"As", "AS "}};
    for (const WaitCase& c : cases) {
        resetAll();
        sexagesimalXY(1, 2);
        runLoop("");
        const ScreenRows before = screenRows();

        EXPECT_FALSE(runLoop(c.keys)) << c.keys;
        EXPECT_EQ(echo(), c.echo) << c.keys;
        // rows[1] is screen row 2, and substr(3) skips its echo cells, so the comparison starts at
        // column 4.
        EXPECT_EQ(cellsText(2, 4, kScreenColumns), before.rows[1].substr(3)) << c.keys;
        EXPECT_TRUE(sameRows(before, screenRows(), 3)) << c.keys;

        EXPECT_FALSE(runLoop(std::string(c.keys) + "<Esc>")) << c.keys;
        // After Escape the whole screen is compared, echo cells included, and the cursor has to be
        // back at the start of the echo.
        EXPECT_TRUE(sameRows(before, screenRows())) << c.keys << " then ESC";
        EXPECT_EQ(consoleCursorColumn(), 1);
        EXPECT_EQ(consoleCursorRow(), 2);
        EXPECT_TRUE(stackHoldsWholeNumbers({1, 2, 0, 0})) << c.keys;
    }
}

// Keys that lead to no command are dropped without a sound, extended keys,
// digits and Q included; the command goes on waiting.
TEST_F(CommandSession, KeysThatLeadNowhereAreIgnoredWhileACommandWaits) {
    // A dropped key does not disturb the ones after it: in "AXC" the X leads nowhere and the C
    // still extends A to AC. In "SX<F10>s" the second s does not follow S, so the echo remains S.
    const WaitCase cases[] = {{"AX", "A  "},          {"A<F1><Up><Alt-M>9+Q<NUL>", "A  "},
                              {"ASX<Enter>", "AS "},  {"CQ<Down>", "C  "},
                              {"RX5", "R  "},         {"AXC", "AC "},
                              {"SX<F10>s", "S  "}};
    for (const WaitCase& c : cases) {
        resetAll();
        sexagesimalXY(1, 2);
        runLoop("");
        const ScreenRows before = screenRows();
        EXPECT_FALSE(runLoop(c.keys)) << c.keys << ": Q while waiting does not quit";
        EXPECT_EQ(echo(), c.echo) << c.keys;
        EXPECT_EQ(scriptedBeepCount(), 0) << c.keys;
        EXPECT_TRUE(sameRows(before, screenRows(), 3)) << c.keys;
        EXPECT_TRUE(stackHoldsWholeNumbers({1, 2, 0, 0})) << c.keys;
        // The script keys include F1, F10 and Alt-M, so the help menu, layout and mode are checked
        // to show that none of them acted on its own while the command waited.
        EXPECT_EQ(state.helpMenu, HelpMenu::main) << c.keys;
        EXPECT_EQ(state.displayLayout, DisplayLayout::fullStack) << c.keys;
        EXPECT_EQ(state.mode, Mode::greek) << c.keys;
    }
}

TEST_F(CommandSession, LettersOfACommandMayBeTypedInEitherCase) {
    for (const char* keys : {"cs", "Cs", "cS", "CS"}) {
        resetAll();
        sexagesimalXY(3, 2);
        EXPECT_FALSE(runLoop(keys));
        EXPECT_TRUE(stackHoldsWholeNumbers({-3, 2, 0, 0})) << keys;
        EXPECT_TRUE(rowsShowTheStack()) << keys;
        EXPECT_EQ(echo(), "   ") << keys;
    }
    // a c h is complete once typed: the x after it is a command of its own.
    resetAll();
    // X starts as 0 and Y as 5, so finding 5 in X shows that the final x exchanged the two after
    // ach had finished.
    sexagesimalXY(0, 5);
    EXPECT_FALSE(runLoop("achx"));
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[0], sexOf(false, 5)));
    EXPECT_EQ(echo(), "   ");
}

// Q has two meanings. After S it completes SQ and the loop goes on; typed with no command waiting
// it quits. In "3sqq" the first q squares the 3 and the second ends the loop, which is why only
// that session returns true.
TEST_F(CommandSession, SquareKeepsTheLoopRunningWhileQAloneEndsIt) {
    EXPECT_FALSE(runLoop("3sq"));
    EXPECT_TRUE(stackHoldsWholeNumbers({9, 0, 0, 0}));
    EXPECT_TRUE(rowsShowTheStack());
    resetAll();
    EXPECT_FALSE(runLoop("3\nSQ"));
    EXPECT_TRUE(stackHoldsWholeNumbers({9, 0, 0, 0}));
    resetAll();
    EXPECT_TRUE(runLoop("3sqq"));
    EXPECT_TRUE(stackHoldsWholeNumbers({9, 0, 0, 0}));
}

// Every state the command echo passes through, as the console presents it
// after each write; the keys run out into Q.
std::vector<Key> echoScriptKeys;
// Position in echoScriptKeys. This and the two vectors around it are shared by the two console
// callbacks and echoesWhileRunning(), which resets them before a run.
size_t echoScriptNext = 0;
std::vector<std::string> echoStates;

// Reads the three echo cells, here with zero-based indexes, and stores their text only if it
// differs from the last one stored. Writes elsewhere on the screen thus add nothing, but a blank
// between two commands is kept. Characters outside ASCII become a question mark.
void recordEcho(const CellScreen& screen) {
    std::string shown;
    for (int column = 0; column < 3; ++column) {
        const char32_t c = screen.cells[1][column].character;
        shown += c < 0x80 ? static_cast<char>(c) : '?';
    }
    if (echoStates.empty() || echoStates.back() != shown) echoStates.push_back(shown);
}

// Hands out Q without end once the script is used up, which is what stops the loop. A script must
// not end inside a command that ignores Q, such as A or C, because the loop would then go on
// waiting forever.
Key nextEchoScriptKey() {
    if (echoScriptNext < echoScriptKeys.size()) return echoScriptKeys[echoScriptNext++];
    return keyForCharacter('Q');
}

// Runs the real loop with its own console callbacks in place of runLoop(), because the
// intermediate echoes are wanted and not just the final screen. The shared variables have to be
// reset before the console is installed, as the callbacks use them. Calculator state is not reset
// here; the caller does that.
std::vector<std::string> echoesWhileRunning(std::string_view script) {
    echoScriptKeys = parseKeyScript(script).keys;
    echoScriptNext = 0;
    echoStates.clear();
    consoleInstall(ConsoleBackend{recordEcho, nextEchoScriptKey, nullptr}, false);
    runCommandLoop();
    return echoStates;
}

struct EchoCase {
    const char* keys;
    std::vector<std::string> echoes;
};

// Enter is a carriage return and leaves no mark; other command keys show
// while their command runs and are erased at once after it; digits belong
// to the entry line.
TEST_F(CommandSession, EchoOfEachKeyAsTheCommandRuns) {
    // The last entry is Q in each row, from the key that ends the run. For "rm" the echo grows
    // from R to RM and goes blank before Q appears; in "12+" the digits leave no trace and the
    // plus, handed on by number entry, is the first thing seen.
    const EchoCase cases[] = {
        {"\n\n", {"   ", "Q  "}},
        {"d", {"   ", "D  ", "   ", "Q  "}},
        {"rm", {"   ", "R  ", "RM ", "   ", "Q  "}},
        {"12\n", {"   ", "Q  "}},
        {"12+", {"   ", "+  ", "   ", "Q  "}},
    };
    for (const EchoCase& c : cases) {
        resetAll();
        EXPECT_EQ(echoesWhileRunning(c.keys), c.echoes) << c.keys;
    }
}

// The Enter that ends a number only ends it; any other ending key runs at once.
TEST_F(CommandSession, NumberEntryHandsOnItsEndingKeyButNotEnter) {
    for (const NumberSystem& system : kSystems) {
        resetAll();
        EXPECT_FALSE(runLoop(std::string(system.choose) + "7\n12\n")) << system.name;
        EXPECT_TRUE(stackHoldsWholeNumbers({12, 7, 0, 0})) << system.name;
        EXPECT_TRUE(rowsShowTheStack()) << system.name;

        resetAll();
        EXPECT_FALSE(runLoop(std::string(system.choose) + "7\n12+")) << system.name;
        // No key may be left over: the loop has to have read the whole script for the checks that
        // follow to mean anything.
        EXPECT_EQ(scriptedKeysRemaining(), 0u);
        EXPECT_TRUE(stackHoldsWholeNumbers({19, 0, 0, 0})) << system.name;
        EXPECT_TRUE(rowsShowTheStack()) << system.name;
        EXPECT_EQ(entryRow(), kIdleEntryRow) << system.name;
    }
}

// A message covers the X row until a key, which does nothing else; then X
// is back and the stack is as it was.
TEST_F(CommandSession, DivisionByZeroInBothSystemsKeepsTheStack) {
    for (const NumberSystem& system : kSystems) {
        resetAll();
        // Puts 1 in Y and 0 in X; the slash ends the entry of 0 and then divides Y by X.
        const std::string session = std::string(system.choose) + "1\n0/";
        EXPECT_FALSE(runLoop(session)) << system.name;
        EXPECT_EQ(xRow(), boxed(kDivisionByZero)) << system.name;
        EXPECT_EQ(echo(), "/  ") << "the command shows while its message waits";
        EXPECT_TRUE(stackHoldsWholeNumbers({0, 1, 0, 0})) << system.name;

        // Keys that would otherwise have an effect: q would quit and 5 would open a number. The
        // false result, the idle entry row and the unchanged layout show that the message used
        // them up.
        for (const char* dismiss : {"q", "5", "<F10>"}) {
            resetAll();
            EXPECT_FALSE(runLoop(session + dismiss)) << system.name << ", dismissed with " << dismiss;
            EXPECT_EQ(scriptedKeysRemaining(), 0u);
            EXPECT_TRUE(stackHoldsWholeNumbers({0, 1, 0, 0})) << system.name << ", " << dismiss;
            EXPECT_TRUE(rowsShowTheStack()) << system.name << ", " << dismiss;
            EXPECT_EQ(entryRow(), kIdleEntryRow) << system.name << ", " << dismiss;
            EXPECT_EQ(state.displayLayout, DisplayLayout::fullStack) << system.name << ", " << dismiss;
        }
    }
}

TEST_F(CommandSession, SquareRootOfNegativeZeroAndPositiveInBothSystems) {
    for (const NumberSystem& system : kSystems) {
        resetAll();
        // The 4 is entered, cs makes it -4 and sr then fails on it, so the stack must still hold
        // -4 over 2 afterwards.
        const std::string negative = std::string(system.choose) + "2\n4cssr";
        EXPECT_FALSE(runLoop(negative)) << system.name;
        EXPECT_EQ(xRow(), boxed(kNegativeRoot)) << system.name;
        resetAll();
        EXPECT_FALSE(runLoop(negative + "5")) << system.name;
        EXPECT_TRUE(stackHoldsWholeNumbers({-4, 2, 0, 0})) << system.name;
        EXPECT_TRUE(rowsShowTheStack()) << system.name;
        EXPECT_EQ(entryRow(), kIdleEntryRow) << system.name << ": the 5 started no number";

        resetAll();
        EXPECT_FALSE(runLoop(std::string(system.choose) + "2\n0sr")) << system.name;
        EXPECT_TRUE(stackHoldsWholeNumbers({0, 2, 0, 0})) << system.name << ": a zero stays a positive zero";
        EXPECT_TRUE(rowsShowTheStack()) << system.name;

        resetAll();
        // The root replaces X alone: 9 becomes 3 and the 2 stays in Y.
        EXPECT_FALSE(runLoop(std::string(system.choose) + "2\n9sr")) << system.name;
        EXPECT_TRUE(stackHoldsWholeNumbers({3, 2, 0, 0})) << system.name;
        EXPECT_TRUE(rowsShowTheStack()) << system.name;
    }
}

struct OverflowCase {
    const char* keys;
    const char* echo;
    SexagesimalNumber x;
    SexagesimalNumber y;
};

// 59,59,59,59,59 is the largest whole number; 60^5 and beyond do not fit.
TEST_F(CommandSession, SexagesimalOverflowShowsItsMessageAndSwallowsTheKey) {
    // The sums and products land just on the limit: 777599999 + 1 and 3600 times 216000 are both
    // 60^5, and subtraction reaches the same size below zero. Dividing Y by X = 0;30 doubles
    // 777599999, and 30000 squared is 900000000. SQ uses X alone, and its Y of 2 has to stay too.
    const OverflowCase cases[] = {
        {"+", "+  ", sexOf(false, 1), sexOf(false, 777599999)},
        {"-", "-  ", sexOf(false, 1), sexOf(true, 777599999)},
        {"*", "*  ", sexOf(false, 3600), sexOf(false, 216000)},
        {"/", "/  ", sexOf(false, 0, {30}), sexOf(false, 777599999)},
        {"sq", "SQ ", sexOf(false, 30000), sexOf(false, 2)},
    };
    const SexagesimalNumber z = sexOf(false, 7, {7}), t = sexOf(true, 8);
    for (const OverflowCase& c : cases) {
        // Besides the empty string, which leaves the message standing, the keys are Q to quit, 5
        // to start a number and x to exchange X and Y. With x the stack check would fail if the
        // key were passed on as a command.
        for (const char* dismiss : {"", "Q", "5", "x"}) {
            resetAll();
            state.mode = Mode::sexagesimal;
            state.sexagesimalStack[0] = c.x;
            state.sexagesimalStack[1] = c.y;
            state.sexagesimalStack[2] = z;
            state.sexagesimalStack[3] = t;
            EXPECT_FALSE(runLoop(std::string(c.keys) + dismiss)) << c.keys << " then " << dismiss;
            EXPECT_TRUE(sexagesimalStackIs({c.x, c.y, z, t})) << c.keys << " then " << dismiss;
            EXPECT_EQ(entryRow(), kIdleEntryRow) << c.keys << " then " << dismiss;
            if (*dismiss == '\0') {
                EXPECT_EQ(xRow(), boxed(kSexagesimalOverflow)) << c.keys;
                EXPECT_EQ(echo(), c.echo) << c.keys;
            } else {
                EXPECT_TRUE(rowsShowTheStack()) << c.keys << " then " << dismiss;
            }
        }
    }
}

TEST_F(CommandSession, PiInEachSystem) {
    EXPECT_FALSE(runLoop("2\np"));
    EXPECT_TRUE(sexagesimalStackIs({sexPi, sexOf(false, 2), sexZero, sexZero}));
    // Twelve fraction places are shown and single digits are padded with a blank, which keeps the
    // places in fixed columns. The 2 entered before has moved up to Y.
    EXPECT_EQ(xRow(), boxed(blanks(16) + "3; 8,29,44, 0,47,25,53, 7,24,57,36,18"));
    EXPECT_TRUE(rowsShowTheStack());

    resetAll();
    EXPECT_FALSE(runLoop("<Alt-M>D2\np"));
    EXPECT_TRUE(decimalStackIs({kDecimalPi, 2, 0, 0}));
    EXPECT_EQ(xRow(), boxed(blanks(28) + "3.14159265358979324"));
    // Text column 30 is screen column 33, because the register text starts three cells in from the
    // left edge.
    EXPECT_EQ(cellsText(6, 33, 33), ".") << "the point in column 30 of the text";
    EXPECT_TRUE(rowsShowTheStack());
}

// Each command given in one system, failures included, leaves the other
// system's registers exactly as they were.
TEST_F(CommandSession, NoCommandTouchesTheOtherSystemsStack) {
    // Some entries cause a failure on purpose. In "0/x" the division by zero puts up its message
    // and the x dismisses it; in "4cssrx" the root of -4 does the same. Without that last key the
    // session would end with the message still waiting.
    const char* commands[] = {"+",  "-",  "*",  "/",      "rm",     "re",   "cs",   "sq",   "sr",  "\n",
                              "d",  "u",  "x",  "z",      "p",      "<Up>", "<Down>", "12\n", "0/x", "0rex",
                              "0rmx", "4cssrx", "ach", "ta"};
    const SexagesimalNumber sexagesimal[kStackSize] = {sexOf(false, 0, {30}), sexOf(true, 2, {15}), sexOf(false, 3),
                                                       sexOf(false, 4, {0, 0, 1})};
    const DecimalValue decimal[kStackSize] = {0.5L, -2.25L, 3, 4.000001L};
    for (const char mode : {'G', 'D'}) {
        for (const char* keys : commands) {
            resetAll();
            state.mode = *modeOfLetter(mode);
            for (int k = 0; k < kStackSize; ++k) {
                state.sexagesimalStack[k] = sexagesimal[k];
                // Both stacks are filled before the run, mostly with values that are not zero, so
                // a command that wrote to or cleared the wrong one would be noticed.
                state.decimalStack[k] = decimal[k];
            }
            EXPECT_FALSE(runLoop(keys)) << mode << ": " << keys;
            EXPECT_EQ(scriptedKeysRemaining(), 0u) << mode << ": " << keys;
            // A command must leave the mode alone as well, since the mode decides which stack is
            // compared next.
            EXPECT_EQ(modeLetter(state.mode), mode) << keys;
            if (mode == 'D')
                EXPECT_TRUE(sexagesimalStackIs({sexagesimal[0], sexagesimal[1], sexagesimal[2], sexagesimal[3]}))
                    << "Decimal mode: " << keys;
            else
                EXPECT_TRUE(decimalStackIs({decimal[0], decimal[1], decimal[2], decimal[3]}))
                    << "Greek mode: " << keys;
        }
    }
}

}  // namespace
}  // namespace talmorix::screen_test
