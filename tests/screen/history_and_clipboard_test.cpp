// Undo and redo through the command loop, LAST X, X with all its places
// (Alt-X), the copy notice (Alt-W) and a pasted number.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "save_file/save_layout.h"
#include "system/scripted_keys.h"
#include "screen_harness.h"
#include "stack_checks.h"
#include "state/calculator_state.h"

namespace talmorix::screen_test {
namespace {

std::string promptRow() { return rowText(25); }
std::string idlePromptRow() { return expectedRow({{1, "Type Q to Quit"}, {61, "F10  switch display"}}); }
std::string noticeRow(const std::string& text) { return expectedRow({{1, text}}); }

// What a run leaves: the screen and the save file the state would write.
struct Outcome {
    ScreenRows screen;
    std::vector<uint8_t> save;
    int beeps = 0;
};

Outcome runFresh(const std::string& keys) {
    resetAll();
    runLoop(keys);
    Outcome o;
    o.screen = screenRows();
    o.save.resize(kSaveFileSize);
    saveBytesFromState(state, o.save.data());
    o.beeps = scriptedBeepCount();
    return o;
}

::testing::AssertionResult sameOutcome(const Outcome& expected, const Outcome& actual) {
    if (expected.save != actual.save) return ::testing::AssertionFailure() << "the save files differ";
    return sameRows(expected.screen, actual.screen);
}

// A key that does nothing: it ends the notice an undo or redo leaves on the
// prompt row, so that the screen is the one the state draws.
const std::string kDismiss = "<Esc>";

// Two numbers, a described memory field and a stored value as the ground
// every command below changes something of.
const std::string kGround = "5\nST3<Alt-D>3Moon\n1;30\n0;30\n";

struct ChangeCase {
    const char* name;
    const char* keys;
    const char* shownAs;  // in the notice of its undo and redo
};

// One command of every kind: arithmetic, stack, entry, memory, description,
// settings, mode, conversion, rounding, trigonometry, LAST X and a paste.
const ChangeCase kChanges[] = {
    {"addition", "+", "+"},
    {"multiplication", "*", "×"},
    {"square root", "SR", "S R"},
    {"change sign", "CS", "C S"},
    {"exchange", "X", "X"},
    {"roll down", "D", "D"},
    {"roll up by cursor key", "<Up>", "↑"},
    {"copy X into Y", "\n", "Enter"},
    {"clear X", "Z", "Z"},
    {"pi", "P", "P"},
    {"typed number", "7\n", "7"},
    {"typed negative number", "1C;30\n", "1;30C"},
    {"store", "ST4", "S T 4"},
    {"store over a description", "ST3Y", "S T 3 Y"},
    {"recall", "RC3", "R C 3"},
    {"describe a field off the window", "<Alt-D>9Sun\n", "Alt-D 9 Sun"},
    {"cancel a description", "<Alt-C>3", "Alt-C 3"},
    {"clear everything", "<Alt-Z>A", "Alt-Z A"},
    {"mode", "<Alt-M>Z", "Alt-M Z"},
    {"Decimal mode", "<Alt-M>D", "Alt-M D"},
    {"conversion", "<Alt-V>", "Alt-V"},
    {"angle unit", "RD", "R D"},
    {"radius", "CB60\n", "C B 60"},
    {"truncate", "TR0\n", "T R 0"},
    {"fractional part", "F1\n", "F 1"},
    {"to radians", "CR", "C R"},
    {"sine", "SI", "S I"},
    {"arc chord", "ACH", "A C H"},
    {"LAST X", "L", "L"},
    {"paste", "<Paste:23°26′21″>", "Paste"},
};

// After the undo the screen and the save file are those of the state before
// the command; after the redo, those of the state after it. Until the next
// key the prompt row names the command.
TEST(UndoRedo, EveryKindOfCommandIsUndoneAndRedoneToTheScreenItHad) {
    const Outcome ground = runFresh(kGround);
    for (const ChangeCase& c : kChanges) {
        SCOPED_TRACE(c.name);
        const Outcome changed = runFresh(kGround + c.keys);
        ASSERT_FALSE(sameOutcome(ground, changed)) << "the command changed nothing";
        const Outcome undone = runFresh(kGround + c.keys + "<Alt-U>");
        EXPECT_EQ(promptRow(), noticeRow(std::string("Undone: ") + c.shownAs));
        EXPECT_EQ(undone.save, ground.save);
        EXPECT_TRUE(sameRows(ground.screen, undone.screen, 1, kScreenRows - 1));
        EXPECT_TRUE(sameOutcome(ground, runFresh(kGround + c.keys + "<Alt-U>" + kDismiss)));
        runFresh(kGround + c.keys + "<Alt-U><Alt-R>");
        EXPECT_EQ(promptRow(), noticeRow(std::string("Redone: ") + c.shownAs));
        const Outcome redone = runFresh(kGround + c.keys + "<Alt-U><Alt-R>" + kDismiss);
        EXPECT_TRUE(sameOutcome(changed, redone));
        EXPECT_EQ(redone.beeps, 0);
    }
}

// A number ended by a command is a change of its own; a Chinese answer
// letter names the rounding; the key after the notice runs as a command.
TEST(UndoRedo, TheNoticeNamesEachChangeAndHandsTheNextKeyOn) {
    runFresh("2sr<Alt-U>");
    EXPECT_EQ(promptRow(), noticeRow("Undone: S R"));
    runFresh("2sr<Alt-U><Alt-U>");
    EXPECT_EQ(promptRow(), noticeRow("Undone: 2"));
    runFresh("<Alt-M>C0;30\nROD<Alt-U><Alt-U><Alt-R>");
    EXPECT_EQ(promptRow(), noticeRow("Redone: 0;30"));
    runFresh("<Alt-M>C0;30\nROD<Alt-U>");
    EXPECT_EQ(promptRow(), noticeRow("Undone: R O D"));

    const Outcome o = runFresh("5\n3*<Alt-U>+");
    EXPECT_TRUE(stackHoldsWholeNumbers({8, 0, 0, 0}));
    EXPECT_EQ(promptRow(), idlePromptRow());
    EXPECT_EQ(o.beeps, 0);
}

// Greek and Sexagesimal write 5 and 0 alike, so the stack texts stay as they
// were: the change of mode alone is still a change to undo and redo.
TEST(UndoRedo, AModeChangeThatLeavesTheStackTextsAsTheyWereIsUndone) {
    const Outcome greek = runFresh("5\n");
    const Outcome sexagesimal = runFresh("5\n<Alt-M>S");
    ASSERT_TRUE(sameRows(greek.screen, sexagesimal.screen, 2)) << "only the mode name differs";
    runFresh("5\n<Alt-M>S<Alt-U>");
    EXPECT_EQ(promptRow(), noticeRow("Undone: Alt-M S"));
    EXPECT_EQ(state.mode, Mode::greek);
    EXPECT_TRUE(stackHoldsWholeNumbers({5, 0, 0, 0}));
    EXPECT_TRUE(sameOutcome(greek, runFresh("5\n<Alt-M>S<Alt-U>" + kDismiss)));
    EXPECT_TRUE(sameOutcome(sexagesimal, runFresh("5\n<Alt-M>S<Alt-U><Alt-R>" + kDismiss)));
}

TEST(UndoRedo, UndoWalksBackCommandByCommandAndRedoForward) {
    const Outcome one = runFresh("1\n");
    const Outcome two = runFresh("1\n2\n");
    const Outcome sum = runFresh("1\n2\n+");
    EXPECT_TRUE(sameOutcome(one, runFresh("1\n2\n+<Alt-U><Alt-U><Esc>")));
    EXPECT_TRUE(sameOutcome(runFresh(""), runFresh("1\n2\n+<Alt-U><Alt-U><Alt-U><Esc>")));
    EXPECT_TRUE(sameOutcome(two, runFresh("1\n2\n+<Alt-U><Alt-U><Alt-U><Alt-R><Alt-R><Esc>")));
    EXPECT_TRUE(sameOutcome(sum, runFresh("1\n2\n+<Alt-U><Alt-U><Alt-R><Alt-R><Esc>")));
}

// 120 numbers typed: the last 100 can be taken back, and then no more.
TEST(UndoRedo, AHundredCommandsBack) {
    std::string typed, undos, redos;
    for (int i = 1; i <= 120; ++i) typed += std::to_string(i) + "\n";
    for (int i = 0; i < 100; ++i) undos += "<Alt-U>";
    for (int i = 0; i < 100; ++i) redos += "<Alt-R>";
    std::string first20;
    for (int i = 1; i <= 20; ++i) first20 += std::to_string(i) + "\n";

    EXPECT_TRUE(sameOutcome(runFresh(first20), runFresh(typed + undos + kDismiss)));
    const Outcome beyond = runFresh(typed + undos + "<Alt-U>");
    EXPECT_EQ(beyond.beeps, 1);
    EXPECT_EQ(promptRow(), noticeRow("Nothing to undo"));
    EXPECT_TRUE(stackHoldsWholeNumbers({20, 19, 18, 17}));
    EXPECT_TRUE(sameOutcome(runFresh(typed), runFresh(typed + undos + redos + kDismiss)));
}

// Refused commands, questions left with Esc, Alt-X, Alt-W and a refused
// paste change nothing: the undo after them takes back the command before,
// and the redo list survives them.
TEST(UndoRedo, CommandsThatChangeNothingLeaveNothingToUndo) {
    const Outcome five = runFresh("5\n");
    const Outcome seven = runFresh("5\n0\n7\n");
    for (const char* nothing : {"/ ", "RE ", "SR", "CS", "<Alt-X> ", "<Alt-W> ", "ST<Esc>", "RO<Esc>",
                                "<Alt-D>1<Esc>", "<Alt-Z><Esc>", "<Paste:1+2> "}) {
        SCOPED_TRACE(nothing);
        EXPECT_TRUE(sameOutcome(five, runFresh(std::string("5\n0\n") + nothing + "<Alt-U>" + kDismiss)));
        EXPECT_TRUE(sameOutcome(seven, runFresh(std::string("5\n0\n7\n<Alt-U>") + nothing + "<Alt-R>" + kDismiss)));
    }
    // A negative root shows its message and leaves X as it was.
    EXPECT_TRUE(sameOutcome(five, runFresh("5\n2\nCSSR <Alt-U><Alt-U><Esc>")));
}

TEST(UndoRedo, ViewsAreNotUndoneAndKeepTheRedoList) {
    // The layout chosen after an undo stays through the redo.
    EXPECT_TRUE(sameOutcome(runFresh("5\n7\n<F10>"), runFresh("5\n7\n<Alt-U><F10><Alt-R><Esc>")));
    EXPECT_TRUE(sameOutcome(runFresh("5\n<F3>"), runFresh("5\n7\n<F3><Alt-U><Esc>")));
    EXPECT_TRUE(sameOutcome(runFresh("5\n7\n<Alt-S><Alt-S>"), runFresh("5\n7\n<Alt-S><Alt-U><Alt-S><Alt-R><Esc>")));
    // A view alone leaves nothing to undo.
    const Outcome view = runFresh("<F10><Alt-U>");
    EXPECT_EQ(view.beeps, 1);
    EXPECT_EQ(promptRow(), noticeRow("Nothing to undo"));
}

TEST(UndoRedo, ANewChangeEndsTheRedoList) {
    const Outcome o = runFresh("5\n7\n<Alt-U>9\n<Alt-R>");
    EXPECT_EQ(o.beeps, 1);
    EXPECT_EQ(promptRow(), noticeRow("Nothing to redo"));
    EXPECT_TRUE(stackHoldsWholeNumbers({9, 5, 0, 0}));
}

// The notice stays until the next key, which then does what it always does.
TEST(UndoRedo, NothingToUndoRingsAndHandsTheNextKeyOn) {
    runFresh("<Alt-U>");
    EXPECT_EQ(promptRow(), noticeRow("Nothing to undo"));
    const Outcome o = runFresh("<Alt-U>5\n<Alt-R>8\n");
    EXPECT_EQ(o.beeps, 2);
    EXPECT_TRUE(stackHoldsWholeNumbers({8, 5, 0, 0}));
    EXPECT_EQ(promptRow(), idlePromptRow());
    EXPECT_TRUE(rowsShowTheStack());
}

struct LastXCase {
    const char* name;
    const char* keys;  // run on Y = 3 and X = 0;30 (0.5 in Decimal mode)
};

const LastXCase kConsumers[] = {
    {"add", "+"},          {"subtract", "-"},     {"multiply", "*"},        {"divide", "/"},
    {"remainder", "RM"},   {"square", "SQ"},      {"square root", "SR"},    {"reciprocal", "RE"},
    {"change sign", "CS"}, {"chord", "CH"},       {"sine", "SI"},           {"cosine", "CO"},
    {"tangent", "TA"},     {"arc chord", "ACH"},  {"arc sine", "ASI"},      {"arc cosine", "ACO"},
    {"arc tangent", "ATA"}, {"to degrees", "CD"}, {"to radians", "CR"},     {"to radians", "CR"},
    {"round", "RO1\n"},    {"truncate", "TR1\n"}, {"fractional part", "F1\n"},
};

// L after each command pushes the X it consumed, lifting the result to Y.
TEST(LastX, EachCommandLeavesTheXItConsumed) {
    for (const char* system : {"", "<Alt-M>D"}) {
        const bool decimal = *system != '\0';
        const std::string ground = std::string(system) + (decimal ? "3\n0.5\n" : "3\n0;30\n");
        for (const LastXCase& c : kConsumers) {
            SCOPED_TRACE(std::string(c.name) + (decimal ? " in Decimal mode" : " in Greek mode"));
            runFresh(ground + c.keys);
            const CalculatorState after = state;
            runFresh(ground + c.keys + "L");
            if (decimal) {
                EXPECT_TRUE(decimalStackIs({0.5L, after.decimalStack[0], after.decimalStack[1],
                                            after.decimalStack[2]}));
            } else {
                EXPECT_TRUE(sexagesimalStackIs({sexOf(false, 0, {30}), after.sexagesimalStack[0],
                                                after.sexagesimalStack[1], after.sexagesimalStack[2]}));
            }
            EXPECT_TRUE(rowsShowTheStack());
        }
    }
}

TEST(LastX, EachNumberSystemKeepsItsOwnAndARefusedCommandKeepsIt) {
    // Nothing consumed yet: zero, pushed like a typed number.
    runFresh("4\nL");
    EXPECT_TRUE(stackHoldsWholeNumbers({0, 4, 0, 0}));
    // The Greek 2 is no LAST X of the decimal stack, and comes back in Greek.
    runFresh("6\n2\n+<Alt-M>DL<Alt-M>GL");
    EXPECT_TRUE(decimalStackIs({0, 0, 0, 0}));
    EXPECT_TRUE(stackHoldsWholeNumbers({2, 8, 0, 0}));
    // Neither a division by zero nor clearing X consumes anything.
    runFresh("6\n2\n+0/ ZL");
    EXPECT_TRUE(stackHoldsWholeNumbers({2, 8, 0, 0}));
    // Alt-V consumes the X of the system it converts from.
    runFresh("<Alt-M>D7\n<Alt-V><Alt-M>DL");
    EXPECT_TRUE(decimalStackIs({7, 7, 0, 0}));
}

// The text of X with every place, in each notation; the prompt row is put
// back by the next key, which runs as a command.
TEST(AllPlaces, AltXShowsEveryPlaceInTheNotationInUse) {
    const struct {
        const char* mode;
        const char* text;
    } cases[] = {
        {"G", "-1000;8,34,17,8,34,17,8,34,17,8,34,17,8,34,17"},
        {"S", "-16,40;8,34,17,8,34,17,8,34,17,8,34,17,8,34,17"},
        {"Z", "-2R9S10;8,34,17,8,34,17,8,34,17,8,34,17,8,34,17"},
        {"C", "-1000D23,48F34,17,8,34,17,8,34,17,8,34,17,8,33,53,20"},
        {"D", "-1000.14285714285714285"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string keys = std::string("<Alt-M>") + c.mode + "7\nRE1000+CS";
        const Outcome before = runFresh(keys);
        runFresh(keys + "<Alt-X>");
        EXPECT_EQ(promptRow(), noticeRow(std::string("X = ") + c.text));
        EXPECT_TRUE(sameRows(before.screen, screenRows(), 1, 24));
        // The next key runs: Z clears X.
        runFresh(keys + "<Alt-X>Z");
        EXPECT_EQ(promptRow(), idlePromptRow());
        EXPECT_TRUE(sameDecimal(state.decimalStack[0], 0) && sexIsZero(state.sexagesimalStack[0]));
    }
    // Whole numbers and zero: no fraction places, no sign on zero.
    runFresh("<Alt-M>S5400\n<Alt-X>");
    EXPECT_EQ(promptRow(), noticeRow("X = 1,30,0;"));
    runFresh("<Alt-M>D<Alt-X>");
    EXPECT_EQ(promptRow(), noticeRow("X = 0."));
}

// Alt-W puts the Alt-X text on the clipboard and says so; a paste of that
// text gives the same value back.
TEST(Clipboard, AltWCopiesXAsTheEntryLineReadsItBack) {
    for (const char* mode : {"G", "S", "Z", "C", "D"}) {
        SCOPED_TRACE(mode);
        const std::string keys = std::string("<Alt-M>") + mode + "7\nRE1000+CS";
        runFresh(keys + "<Alt-W>");
        const std::string copied = scriptedClipboard();
        EXPECT_EQ(scriptedCopyCount(), 1);
        EXPECT_EQ(promptRow(), noticeRow("Copied: " + copied));
        const CalculatorState original = state;
        runFresh(keys + "<Alt-W>Z<Paste:" + copied + ">");
        EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[0], original.sexagesimalStack[0]));
        EXPECT_TRUE(sameDecimal(state.decimalStack[0], original.decimalStack[0]));
        EXPECT_EQ(state.mode, original.mode);
    }
}

TEST(Paste, ANumberInAnyFormIsPushedAsIfTypedAndEntered) {
    const struct {
        const char* mode;
        const char* text;
        SexagesimalNumber x;
        char modeAfter;
    } cases[] = {
        {"G", "1;24,51,10", sexOf(false, 1, {24, 51, 10}), 'G'},
        {"G", "1:24:51:10", sexOf(false, 1, {24, 51, 10}), 'G'},
        {"G", "  23°26′21″ ", sexOf(false, 23, {26, 21}), 'G'},
        {"G", "23;26,21.5", sexOf(false, 23, {26, 21, 30}), 'G'},
        // The calculator's own padded texts; r, s, d and f typed would be commands.
        {"G", "        2r  9s 10; 8,34", sexOf(false, 1000, {8, 34}), 'G'},
        {"G", "            90d   42,35f 33,20", sexOf(false, 90, {15, 20}), 'G'},
        // From Decimal mode a number's notation brings its mode, as typed.
        {"D", "2R9S10", sexOf(false, 1000), 'Z'},
        {"D", "0;30", sexOf(false, 0, {30}), 'G'},
        // Groups separated by commas alone: integer places in mode S, as its
        // notation writes them; an edition's integer and places elsewhere, as
        // in a compared file.
        {"S", "1,24,51,10", sexOf(false, 305470), 'S'},
        {"G", "1,24,51,10", sexOf(false, 1, {24, 51, 10}), 'G'},
        {"Z", "1,30", sexOf(false, 1, {30}), 'Z'},
        {"D", "1,30", sexOf(false, 1, {30}), 'G'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string keys = std::string("<Alt-M>") + c.mode + "5\n";
        const Outcome o = runFresh(keys + "<Paste:" + c.text + ">");
        EXPECT_EQ(o.beeps, 0);
        EXPECT_EQ(static_cast<char>(state.mode), c.modeAfter);
        EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[0], c.x));
        EXPECT_TRUE(rowsShowTheStack());
        EXPECT_EQ(promptRow(), idlePromptRow());
    }
    runFresh("5\n<Paste:12.25>");
    EXPECT_EQ(state.mode, Mode::decimal);
    EXPECT_TRUE(decimalStackIs({12.25L, 0, 0, 0}));
    // Pushed as if typed: the stack lifts and the result can be used at once.
    runFresh("5\n<Paste:1;30>+");
    EXPECT_TRUE(sexagesimalStackIs({sexOf(false, 6, {30}), sexOf(false, 0), sexOf(false, 0), sexOf(false, 0)}));
}

// Anything but one number rings, says why and changes nothing: none of its
// characters runs as a key.
TEST(Paste, AnythingButOneNumberIsRefusedAndChangesNothing) {
    const Outcome before = runFresh("7\n");
    for (const char* text : {"1+ZQ", "1;30 2", "", "Moon", "1;60", "-", "1e5000"}) {
        SCOPED_TRACE(text);
        const Outcome o = runFresh(std::string("7\n<Paste:") + text + ">");
        EXPECT_EQ(o.beeps, 1);
        EXPECT_EQ(promptRow().rfind("Not pasted: ", 0), 0u) << promptRow();
        EXPECT_GT(promptRow().find_last_not_of(' '), std::string("Not pasted: ").size()) << "no reason given";
        EXPECT_EQ(o.save, before.save);
        EXPECT_TRUE(sameRows(before.screen, o.screen, 1, 24));
    }
    runFresh("7\n<Paste:1+ZQ>");
    EXPECT_EQ(promptRow(), noticeRow("Not pasted: \"+\" is not part of a number"));
}


// Keys with one paste among them: `before`, the paste of `text`, then `after`.
Outcome runFreshPasting(const std::string& before, const std::string& text, const std::string& after) {
    resetAll();
    runLoopPasting(before + "<Paste:>" + after, {text});
    Outcome o;
    o.screen = screenRows();
    o.save.resize(kSaveFileSize);
    saveBytesFromState(state, o.save.data());
    o.beeps = scriptedBeepCount();
    return o;
}

// A paste into an open question is typed into its answer where the answer
// takes that text: the run ends as if the text had been typed, and the Enter
// after it closes the question as usual.
TEST(PasteIntoAQuestion, IsTypedWhereTheAnswerTakesIt) {
    const struct {
        const char* typed;
        const char* before;
        const char* text;
        const char* after;
    } cases[] = {
        {"cb60\n1;30\n", "cb", "60", "\n1;30\n"},
        {"cb120\n", "cb1", " 20\n", "\n"},
        {"2\nSRRO3\n", "2\nSRRO", "3", "\n"},
        {"<Alt-M>C2\nSRROD", "<Alt-M>C2\nSRRO", "d", ""},
        {"<Alt-D>1Sun 23°\n", "<Alt-D>1", "Sun 23°", "\n"},
        {"<Alt-D>1Sun 23°\n", "<Alt-D>1Sun", " 23°\r\n", "\n"},
        {"<Alt-D>4Moon\n", "<Alt-D>", "4", "Moon\n"},
        {"7\nST3", "7\nST", "3", ""},
        {"<Alt-M>S", "<Alt-M>", "s", ""},
        {"<Alt-Z>S", "<Alt-Z>", "S", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const Outcome typed = runFresh(c.typed);
        const Outcome pasted = runFreshPasting(c.before, c.text, c.after);
        EXPECT_EQ(pasted.beeps, 0);
        EXPECT_TRUE(sameOutcome(typed, pasted));
    }
    runFresh("cb<Paste:60>\n1;30\n");
    EXPECT_EQ(state.radius, 60);
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[0], sexOf(false, 1, {30})));
}

// Any other paste rings the bell and says why on the prompt line until the
// next key; then the question and the answer so far are back, and that key
// is taken as if no paste had come.
TEST(PasteIntoAQuestion, IsRefusedWithTheBellAndAReasonAndTheAnswerGoesOn) {
    const struct {
        const char* before;  // the paste comes after these keys; `then` finishes the question
        std::string text;
        const char* reason;
        const char* then;
    } cases[] = {
        {"cb1", "0000", "the answer is a number from 1 to 9999", "2\n"},
        {"cb", "1;30", "the answer is a number from 1 to 9999", "2\n"},
        {"cb", "060", "the answer is a number from 1 to 9999", "2\n"},
        {"<Alt-M>C2\nSRRO", "12", "the answer is a number from 0 to 11, or D or F", "3\n"},
        {"<Alt-D>1", std::string(56, 'x'), "the answer takes at most 55 characters", "Moon\n"},
        {"<Alt-D>1Sun", "€", "U+20AC is not in the PC code page", "\n"},
        {"<Alt-D>1", "Sun\tMoon", "a control character", "Moon\n"},
        {"<Alt-D>1", "Sun\nMoon", "more than one line", "Moon\n"},
        {"<Alt-M>", "Sexagesimal", "the answer is one key", "S"},
        {"7\nST", "x", "\"x\" is not an answer here", "3"},
        {"<Alt-D>1Sun\n7\nST1", "yes", "the answer is one key", "Y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before + std::string(" <Paste:") + c.text + ">");
        const Outcome refused = runFreshPasting(c.before, c.text, "");
        EXPECT_EQ(refused.beeps, 1);
        EXPECT_EQ(promptRow(), expectedRow({{1, std::string("Not pasted: ") + c.reason}, {61, "F10  switch display"}}));
        EXPECT_TRUE(sameRows(runFresh(c.before).screen, refused.screen, 1, 24)) << "only the prompt line tells";
        EXPECT_TRUE(sameOutcome(runFresh(std::string(c.before) + c.then), runFreshPasting(c.before, c.text, c.then)));
    }
}

}  // namespace
}  // namespace talmorix::screen_test
