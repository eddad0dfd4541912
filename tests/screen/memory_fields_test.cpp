// S T, R C, Alt-D, Alt-C, Alt-Z, Alt-S and Alt-T through the command loop:
// the fields and descriptions of the set in use, what the memory window
// shows in both layouts, and the prompt line closed on every path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/console.h"
#include "system/scripted_keys.h"
#include "screen_harness.h"
#include "state/calculator_state.h"
#include "test_texts.h"

namespace talmorix::screen_test {
namespace {

// `run` casts these numbers to DisplayLayout, so they must keep the values of that enum.
constexpr int kFull = 0;    // full stack, three memory fields
constexpr int kMemory = 1;  // X only, five memory fields

// Row interiors as the two number systems show them.
std::string greek(const char* text) { return blanks(16) + text; }  // one integer digit
// One integer digit as well. The point keeps its column, so each further digit takes one blank
// away: "0." follows 28 blanks, "12." follows 27.
std::string decimal(const char* text) { return blanks(28) + text; }
const std::string kG130 = greek("1;30");
const std::string kD12 = blanks(27) + "12.";

const SexagesimalNumber kOneThirty = sexOf(false, 1, {30});
const SexagesimalNumber kSexZero = sexOf(false, 0);

// The padding fills the prompt text up to column 59, the last one the tests compare; the F10 hint
// further right is checked apart from it.
const std::string kIdlePromptLine = test_texts::kIdlePrompt + blanks(45);

// One memory row of the window: the field's digit and the row's interior.
struct Shown {
    // An empty text is the look of a field that holds zero and has no description. A description,
    // where there is one, stands in place of the value.
    char digit;
    std::string text;
};

// The layout is read from the state after the run, not from the test case, so the rows and field
// count below follow what is really on the screen.
bool memoryLayout() { return state.displayLayout == DisplayLayout::memory; }
int firstMemoryRow() { return memoryLayout() ? 13 : 17; }
size_t fieldsShown() { return memoryLayout() ? 5 : 3; }

::testing::AssertionResult windowShows(const std::vector<Shown>& expected) {
    // Without this check a list that is too short would pass with the last fields never looked at.
    if (expected.size() != fieldsShown())
        return ::testing::AssertionFailure() << "the layout shows " << fieldsShown() << " fields, the case lists "
                                             << expected.size();
    int row = firstMemoryRow();
    for (const Shown& field : expected) {
        // Columns 1 to 59 are the digit, a blank, a bar, 55 columns of text and the closing bar,
        // which is also why a description holds at most 55 characters.
        const std::string want = std::string(1, field.digit) + " │" + boxed(field.text) + "│";
        const std::string got = cellsText(row, 1, 59);
        if (got != want)
            return ::testing::AssertionFailure() << "row " << row << " is\n  \"" << got << "\", not\n  \"" << want
                                                 << "\"";
        // Ruled lines lie between the fields, so three fields take rows 17, 19 and 21, and five
        // take rows 13 to 21.
        row += 2;
    }
    return ::testing::AssertionSuccess();
}

// The question is closed: idle text in the normal colours, the whole screen
// writable again, and the loop back waiting for a command (echo erased).
::testing::AssertionResult promptLineRestored() {
    if (cellsText(25, 1, 59) != kIdlePromptLine)
        return ::testing::AssertionFailure() << "prompt line \"" << cellsText(25, 1, 59) << "\"";
    // Each column gives one hexadecimal colour digit: 1 is blue, E is yellow. Only the first 59
    // are compared, as the question does not reach the F10 hint.
    if (rowBackgrounds(25).substr(0, 59) != std::string(59, '1') ||
        rowForegrounds(25).substr(0, 59) != std::string(59, 'E'))
        return ::testing::AssertionFailure() << "prompt line colours " << rowForegrounds(25) << " on "
                                             << rowBackgrounds(25);
    // The colours of the cells tell how the line was drawn; these two tell how the next output
    // will be drawn, which a question could leave changed even under a correct line.
    if (consoleScreen().foreground != kYellow || consoleScreen().background != kBlue)
        return ::testing::AssertionFailure() << "the colours are not yellow on blue";
    if (cellsText(2, 1, 3) != "   ") return ::testing::AssertionFailure() << "echo \"" << cellsText(2, 1, 3) << "\"";
    // A probe: if output were still limited to the prompt line, the cursor could not reach column
    // 70 of row 24. It moves the cursor, so a check of the cursor position has to come before this
    // function is called.
    consoleSetCursor(70, 24);
    if (consoleCursorColumn() != 70) return ::testing::AssertionFailure() << "output is still confined";
    return ::testing::AssertionSuccess();
}

// The signs are compared on their own as well, so a zero that carries a minus sign does not pass
// for kSexZero.
bool sameSexagesimal(const SexagesimalNumber& a, const SexagesimalNumber& b) {
    return sexEqual(a, b) && a.sign == b.sign;
}

// Registers X, Y, Z and T (k = 0 to 3) stand on rows 6, 8, 10 and 12. The bars are left out, so
// the result compares directly with boxed().
std::string registerRow(int k) { return cellsText(6 + 2 * k, 4, 58); }

class MemoryFields : public ::testing::Test {
  protected:
    void SetUp() override { resetAll(); }

    // Runs `keys` from the first screen of `layout`; the loop must be left
    // waiting for a key, without a tone.
    void run(int layout, const std::string& keys) {
        // Only the layout is set here; stack, fields and window position stay as the last run left
        // them. Loops over cases therefore call resetAll() first, while the scroll test relies on
        // the state carrying over from step to step.
        state.displayLayout = static_cast<DisplayLayout>(layout);
        EXPECT_FALSE(runLoop(keys)) << keys;
        EXPECT_EQ(scriptedBeepCount(), 0) << keys;
        // Several cases press F1 inside a question. Had the question passed it on, the loop would
        // have changed the help menu, which the other checks would not notice.
        EXPECT_EQ(state.helpMenu, HelpMenu::main) << keys << ": a key meant to be ignored reached the loop";
    }
};

// Field 4 is listed for both number systems, so each case also proves that the set not in use was
// left alone.
struct StoreCase {
    int layout;
    std::string keys;
    SexagesimalNumber sexagesimalField;  // field 4 of each set afterwards
    DecimalValue decimalField;
    const char* description;  // of field 4 in the set in use
    std::string xRow;
    int16_t memoryTop;
    std::vector<Shown> window;
};

TEST_F(MemoryFields, StoreWritesXToTheFieldOfTheSetInUseAndBringsItIntoView) {
    // The description comes first and the number after it, so at S T field 4 still holds zero
    // under its description and X holds the value to store.
    const std::string described = "<Alt-D>4Moon\n1;30\n";
    const std::string decimalDescribed = "<Alt-M>D<Alt-D>4Sun\n12\n";
    // The full stack layout pages by three, so field 4 lies on the page that starts at 3; the
    // memory layout pages by five, so it lies on the page from 0. Esc at the field question stores
    // nothing and leaves the window at 0. At the Y/N question the value is already stored: N keeps
    // the description over it, Y removes the description, and Esc is ignored like any other key.
    const StoreCase cases[] = {
        {kFull, "1;30\nST4", kOneThirty, 0, "", kG130, 3, {{'3', ""}, {'4', kG130}, {'5', ""}}},
        {kMemory, "1;30\nst4", kOneThirty, 0, "", kG130, 0, {{'0', ""}, {'1', ""}, {'2', ""}, {'3', ""}, {'4', kG130}}},
        {kFull, "1;30\nSTx<F1>\n<Alt-S>4", kOneThirty, 0, "", kG130, 3, {{'3', ""}, {'4', kG130}, {'5', ""}}},
        {kFull, "<Alt-M>D12\nST4", kSexZero, 12, "", kD12, 3, {{'3', ""}, {'4', kD12}, {'5', ""}}},
        {kMemory, "<Alt-M>D12\nST4", kSexZero, 12, "", kD12, 0, {{'0', ""}, {'1', ""}, {'2', ""}, {'3', ""}, {'4', kD12}}},
        {kFull, "1;30\nST4ST5", kOneThirty, 0, "", kG130, 3, {{'3', ""}, {'4', kG130}, {'5', kG130}}},
        {kFull, "1;30\nST<Esc>", kSexZero, 0, "", kG130, 0, {{'0', ""}, {'1', ""}, {'2', ""}}},
        {kFull, "<Alt-M>D12\nST<Esc>", kSexZero, 0, "", kD12, 0, {{'0', ""}, {'1', ""}, {'2', ""}}},
        {kFull, described + "ST4N", kOneThirty, 0, "Moon", kG130, 3, {{'3', ""}, {'4', "Moon"}, {'5', ""}}},
        {kFull, described + "ST4y", kOneThirty, 0, "", kG130, 3, {{'3', ""}, {'4', kG130}, {'5', ""}}},
        {kFull, described + "ST4<Esc>x5\nY", kOneThirty, 0, "", kG130, 3, {{'3', ""}, {'4', kG130}, {'5', ""}}},
        {kMemory, described + "ST4n", kOneThirty, 0, "Moon", kG130, 0,
         {{'0', ""}, {'1', ""}, {'2', ""}, {'3', ""}, {'4', "Moon"}}},
        {kFull, decimalDescribed + "ST4n", kSexZero, 12, "Sun", kD12, 3, {{'3', ""}, {'4', "Sun"}, {'5', ""}}},
        {kFull, decimalDescribed + "ST4Y", kSexZero, 12, "", kD12, 3, {{'3', ""}, {'4', kD12}, {'5', ""}}},
    };
    for (const StoreCase& c : cases) {
        resetAll();
        run(c.layout, c.keys);
        SCOPED_TRACE(std::string("keys ") + c.keys + ", layout " + std::to_string(c.layout));
        EXPECT_TRUE(sameSexagesimal(state.sexagesimalMemory[4], c.sexagesimalField));
        // Exact comparison is fine here, since 0 and 12 have exact binary values.
        EXPECT_EQ(state.decimalMemory[4], c.decimalField);
        // The mode at the end of the run picks the set whose description should have changed; the
        // other one must still be empty.
        const bool decimalSet = state.mode == Mode::decimal;
        EXPECT_EQ((decimalSet ? state.decimalDescription : state.sexagesimalDescription)[4].view(), c.description);
        EXPECT_EQ((decimalSet ? state.sexagesimalDescription : state.decimalDescription)[4].view(), "")
            << "the other set's description";
        EXPECT_EQ(registerRow(0), boxed(c.xRow)) << "the stack does not change";
        EXPECT_EQ(state.memoryTop, c.memoryTop);
        EXPECT_TRUE(windowShows(c.window));
        EXPECT_TRUE(promptLineRestored());
    }
}

// Field 9 opens the window of fields 9, 0 and 1 in the full stack layout,
// and 5-9 in the memory layout.
TEST_F(MemoryFields, StoreInFieldNineShowsItsPage) {
    // Pages wrap after field 9. In the full stack layout the page from 9 goes on with 0 and 1,
    // while the pages of five, from 0 and from 5, come out even.
    run(kFull, "1;30\nST9");
    EXPECT_EQ(state.memoryTop, 9);
    EXPECT_TRUE(windowShows({{'9', kG130}, {'0', ""}, {'1', ""}}));
    resetAll();
    run(kMemory, "1;30\nST9");
    EXPECT_EQ(state.memoryTop, 5);
    EXPECT_TRUE(windowShows({{'5', ""}, {'6', ""}, {'7', ""}, {'8', ""}, {'9', kG130}}));
    EXPECT_TRUE(promptLineRestored());
}

struct RecallCase {
    int layout;
    const char* keys;
    std::vector<std::string> stack;  // rows of X, Y, Z, T (X alone in the memory layout)
    int16_t memoryTop;
};

TEST_F(MemoryFields, RecallPushesTheFieldAndLeavesItAndTheWindowAsTheyWere) {
    // In the first case 1;30 is stored, 2 is entered above it, and the recall lifts both: 1;30, 2,
    // 1;30, 0. With four numbers on the stack the recall pushes the 1 out of T. Switching to
    // Decimal mode puts the window back to 0 and recalls from the decimal set, where field 4 is
    // still zero. In the last case field 9 is recalled while the window shows 0 to 4, and the
    // window stays there.
    const RecallCase cases[] = {
        {kFull, "1;30\nST42\nRC4", {kG130, greek("2"), kG130, greek("0")}, 3},
        {kFull, "1\n2\n3\n4\nST0RC0", {greek("4"), greek("4"), greek("3"), greek("2")}, 0},
        {kFull, "1;30\nST4<Alt-D>4Moon\nzRC4", {kG130, greek("0"), greek("0"), greek("0")}, 3},
        {kFull, "1;30\nST4rc<Alt-Z>x\n<Esc>", {kG130, greek("0"), greek("0"), greek("0")}, 3},
        {kFull, "1;30\nST4<Alt-M>D12\nRC4", {decimal("0."), kD12, decimal("0."), decimal("0.")}, 0},
        {kFull, "<Alt-M>D1.5\nST7z<Alt-M>G1;30\nST7<Alt-M>DRC7",
         {decimal("1.5"), decimal("0."), decimal("0."), decimal("0.")}, 0},
        {kMemory, "1;30\nST9<Alt-S>RC9", {kG130}, 0},
    };
    for (const RecallCase& c : cases) {
        resetAll();
        run(c.layout, c.keys);
        SCOPED_TRACE(std::string("keys ") + c.keys + ", layout " + std::to_string(c.layout));
        // The length of the list decides how many registers are compared, as the memory layout
        // shows X alone.
        for (size_t k = 0; k < c.stack.size(); ++k) EXPECT_EQ(registerRow(static_cast<int>(k)), boxed(c.stack[k])) << k;
        EXPECT_EQ(state.memoryTop, c.memoryTop);
        EXPECT_TRUE(promptLineRestored());
    }
    // After the loop the state is that of the last case, the one that stored 1;30 in field 9 and
    // recalled it.
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalMemory[9], kOneThirty)) << "the field keeps its value";
}

struct DescribeCase {
    int layout;
    std::string keys;
    std::string sexagesimalDescription;  // field 4 of each set afterwards
    std::string decimalDescription;
    int16_t memoryTop;
    std::vector<Shown> window;
};

TEST_F(MemoryFields, DescriptionTakesThePlaceOfTheValueInTheSetInUse) {
    // Five characters more than a description holds: the surplus is dropped without a tone and the
    // first 55 are kept.
    const std::string longText(60, 'x');
    // Choosing the field already moves the window to its page, so Esc during the text leaves the
    // top at 3 and the old description in place, while Esc at the field question leaves it at 0.
    // Enter on an empty text is ignored. Descriptions are stored as code page bytes, é as 0x82 and
    // ° as 0xF8, but read back from the screen as the characters typed.
    const DescribeCase cases[] = {
        {kFull, "<Alt-D>4Moon\n", "Moon", "", 3, {{'3', ""}, {'4', "Moon"}, {'5', ""}}},
        {kMemory, "<Alt-D>4Moon\n", "Moon", "", 0, {{'0', ""}, {'1', ""}, {'2', ""}, {'3', ""}, {'4', "Moon"}}},
        {kFull, "1;30\nST4<Alt-D>4Moon\n", "Moon", "", 3, {{'3', ""}, {'4', "Moon"}, {'5', ""}}},
        {kFull, "<Alt-D>x<F1>\n4\n\nMoon\n", "Moon", "", 3, {{'3', ""}, {'4', "Moon"}, {'5', ""}}},
        {kFull, "<Alt-D>4Moon\n<Alt-D>4Sun\n", "Sun", "", 3, {{'3', ""}, {'4', "Sun"}, {'5', ""}}},
        {kFull, "<Alt-D>4" + longText + "\n", longText.substr(0, 55), "", 3,
         {{'3', ""}, {'4', longText.substr(0, 55)}, {'5', ""}}},
        {kFull, "<Alt-D>4Mars é°\n", "Mars \x82\xF8", "", 3, {{'3', ""}, {'4', "Mars é°"}, {'5', ""}}},
        {kFull, "<Alt-D>4Moon\n<Alt-M>D<Alt-S>", "Moon", "", 3, {{'3', ""}, {'4', ""}, {'5', ""}}},
        {kFull, "<Alt-M>D12\nST4<Alt-D>4Sun\n", "", "Sun", 3, {{'3', ""}, {'4', "Sun"}, {'5', ""}}},
        {kFull, "<Alt-D><Esc>", "", "", 0, {{'0', ""}, {'1', ""}, {'2', ""}}},
        {kFull, "<Alt-D>4Mo<Esc>", "", "", 3, {{'3', ""}, {'4', ""}, {'5', ""}}},
        {kFull, "<Alt-D>4Moon\n<Alt-S><Alt-D>4Sun<Esc>", "Moon", "", 3, {{'3', ""}, {'4', "Moon"}, {'5', ""}}},
    };
    for (const DescribeCase& c : cases) {
        resetAll();
        run(c.layout, c.keys);
        SCOPED_TRACE(std::string("keys ") + c.keys + ", layout " + std::to_string(c.layout));
        EXPECT_EQ(state.sexagesimalDescription[4].view(), c.sexagesimalDescription);
        EXPECT_EQ(state.decimalDescription[4].view(), c.decimalDescription);
        EXPECT_EQ(state.memoryTop, c.memoryTop);
        EXPECT_TRUE(windowShows(c.window));
        EXPECT_TRUE(promptLineRestored());
    }
}

struct CancelCase {
    const char* keys;
    std::string sexagesimalDescription;  // field 4 of each set afterwards
    std::string decimalDescription;
    int16_t memoryTop;
    std::vector<Shown> window;
};

TEST_F(MemoryFields, CancellingADescriptionShowsTheValueAgainWithoutMovingTheWindow) {
    // Field 4 holds 1;30 hidden under "Moon", so a cancelled description has a value to uncover.
    const std::string moonOverValue = "1;30\nST4<Alt-D>4Moon\n";
    // Two scrolls move the top from 3 over 6 to 9, and cancelling field 4 from there does not
    // bring it back into view. Field 7 has no description, so cancelling it changes nothing. In
    // Decimal mode only "Sun" goes; "Moon" stays in the other set.
    const CancelCase cases[] = {
        {"<Alt-C>4", "", "", 3, {{'3', ""}, {'4', kG130}, {'5', ""}}},
        {"<Alt-C>x\n<Alt-D>4", "", "", 3, {{'3', ""}, {'4', kG130}, {'5', ""}}},
        {"<Alt-S><Alt-S><Alt-C>4", "", "", 9, {{'9', ""}, {'0', ""}, {'1', ""}}},
        {"<Alt-C><Esc>", "Moon", "", 3, {{'3', ""}, {'4', "Moon"}, {'5', ""}}},
        {"<Alt-C>7", "Moon", "", 3, {{'3', ""}, {'4', "Moon"}, {'5', ""}}},
        {"<Alt-M>D<Alt-D>4Sun\n<Alt-C>4", "Moon", "", 3, {{'3', ""}, {'4', ""}, {'5', ""}}},
    };
    for (const CancelCase& c : cases) {
        resetAll();
        run(kFull, moonOverValue + c.keys);
        SCOPED_TRACE(std::string("keys ") + c.keys);
        EXPECT_EQ(state.sexagesimalDescription[4].view(), c.sexagesimalDescription);
        EXPECT_EQ(state.decimalDescription[4].view(), c.decimalDescription);
        EXPECT_TRUE(sameSexagesimal(state.sexagesimalMemory[4], kOneThirty));
        EXPECT_EQ(state.memoryTop, c.memoryTop);
        EXPECT_TRUE(windowShows(c.window));
        EXPECT_TRUE(promptLineRestored());
    }
}

TEST_F(MemoryFields, CancellingAnAbsentDescriptionChangesNothingOnTheScreen) {
    for (int layout : {kFull, kMemory}) {
        resetAll();
        run(layout, "1;30\nST7<Alt-D>8Sun\n");
        // A run without keys draws the screen from the state alone, which gives a picture to
        // compare with that owes nothing to the commands before it.
        run(layout, "");
        std::vector<std::string> before;
        for (int row = 1; row <= 25; ++row) before.push_back(rowText(row));
        run(layout, "<Alt-C>7");
        for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowText(row), before[row - 1]) << "layout " << layout << " row " << row;
        // Field 8 is the neighbour on the same page; its description shows that only the field
        // asked for is touched.
        EXPECT_EQ(state.sexagesimalDescription[8].view(), "Sun");
    }
}

// "Cleared" for a memory means both its values and its descriptions. The flags of the set not in
// use stay false in each case.
struct ClearCase {
    int layout;
    const char* keys;
    bool sexagesimalStackZero, sexagesimalMemoryCleared;
    bool decimalStackZero, decimalMemoryCleared;
    int16_t memoryTop;
    std::vector<Shown> window;
};

// Every register and field holds a value and field 4 of each set a
// description, so that what Alt-Z leaves alone shows.
class ClearCommand : public MemoryFields {
  protected:
    // No value is zero, so a cleared register or field can be told from a kept one. The two sets
    // use separate ranges, 1 to 10 and 10 to 19, which makes a mix-up of equal indexes visible.
    static SexagesimalNumber sexagesimalValue(int i) { return sexOf(false, i + 1); }
    static DecimalValue decimalValue(int i) { return 10.0L + i; }

    // Writes straight into the state, past the command loop, so it must come after resetAll() and
    // before the run that draws it.
    static void fill() {
        for (int k = 0; k < kStackSize; ++k) {
            state.sexagesimalStack[k] = sexagesimalValue(k);
            state.decimalStack[k] = decimalValue(k);
        }
        for (int n = 0; n < kMemoryCount; ++n) {
            state.sexagesimalMemory[n] = sexagesimalValue(n);
            state.decimalMemory[n] = decimalValue(n);
        }
        state.sexagesimalDescription[4] = makeDisplayText("Moon");
        state.decimalDescription[4] = makeDisplayText("Sun");
        // Starting away from 0 makes it visible whether a command puts the window back to the
        // first page.
        state.memoryTop = 3;
    }
};

TEST_F(ClearCommand, ClearsTheStackTheFieldsOrBothOfTheSetInUseOnly) {
    const std::vector<Shown> cleared = {{'0', ""}, {'1', ""}, {'2', ""}};
    const std::vector<Shown> clearedFive = {{'0', ""}, {'1', ""}, {'2', ""}, {'3', ""}, {'4', ""}};
    // Field n holds n + 1, so fields 3 and 5 show 4 and 6, with the description between them.
    const std::vector<Shown> sexagesimalKept = {{'3', greek("4")}, {'4', "Moon"}, {'5', greek("6")}};
    // The switch to Decimal mode has moved the window from 3 to 0, so the kept decimal fields are
    // seen from field 0 on, without "Sun".
    const std::vector<Shown> decimalKept = {{'0', blanks(27) + "10."}, {'1', blanks(27) + "11."}, {'2', blanks(27) + "12."}};
    // Clearing the memory also puts the window back to 0; clearing the stack alone leaves it at 3.
    // Small and capital letters both answer, and other keys are ignored until one fits: in
    // "x1<F1><Alt-M>\nd<Down>s" only the s counts, and the mode does not change.
    const ClearCase cases[] = {
        {kFull, "<Alt-Z>m", false, true, false, false, 0, cleared},
        {kMemory, "<Alt-Z>M", false, true, false, false, 0, clearedFive},
        {kFull, "<Alt-Z>S", true, false, false, false, 3, sexagesimalKept},
        {kFull, "<Alt-Z>x1<F1><Alt-M>\nd<Down>s", true, false, false, false, 3, sexagesimalKept},
        {kFull, "<Alt-Z>a", true, true, false, false, 0, cleared},
        {kFull, "<Alt-Z><Esc>", false, false, false, false, 3, sexagesimalKept},
        {kFull, "<Alt-M>D<Alt-Z>m", false, false, false, true, 0, cleared},
        {kFull, "<Alt-M>D<Alt-Z>s", false, false, true, false, 0, decimalKept},
        {kFull, "<Alt-M>D<Alt-Z>A", false, false, true, true, 0, cleared},
        {kFull, "<Alt-M>D<Alt-Z><Esc>", false, false, false, false, 0, decimalKept},
    };
    for (const ClearCase& c : cases) {
        resetAll();
        fill();
        run(c.layout, c.keys);
        SCOPED_TRACE(std::string("keys ") + c.keys + ", layout " + std::to_string(c.layout));
        for (int k = 0; k < kStackSize; ++k) {
            EXPECT_TRUE(sameSexagesimal(state.sexagesimalStack[k], c.sexagesimalStackZero ? kSexZero : sexagesimalValue(k)))
                << "sexagesimal register " << k;
            EXPECT_EQ(state.decimalStack[k], c.decimalStackZero ? 0.0L : decimalValue(k)) << "decimal register " << k;
        }
        for (int n = 0; n < kMemoryCount; ++n) {
            EXPECT_TRUE(sameSexagesimal(state.sexagesimalMemory[n], c.sexagesimalMemoryCleared ? kSexZero : sexagesimalValue(n)))
                << "sexagesimal field " << n;
            EXPECT_EQ(state.decimalMemory[n], c.decimalMemoryCleared ? 0.0L : decimalValue(n)) << "decimal field " << n;
        }
        EXPECT_EQ(state.sexagesimalDescription[4].view(), c.sexagesimalMemoryCleared ? "" : "Moon");
        EXPECT_EQ(state.decimalDescription[4].view(), c.decimalMemoryCleared ? "" : "Sun");
        // Only the set in use is on the screen, so the other stack can be checked in the state
        // alone.
        const bool stackZero = state.mode == Mode::decimal ? c.decimalStackZero : c.sexagesimalStackZero;
        const std::string zero = state.mode == Mode::decimal ? decimal("0.") : greek("0");
        if (stackZero) {
            // Reading four register rows needs the full stack layout, which each case that clears
            // a stack uses.
            for (int k = 0; k < kStackSize; ++k) EXPECT_EQ(registerRow(k), boxed(zero)) << "register row " << k;
        }
        EXPECT_EQ(state.memoryTop, c.memoryTop);
        EXPECT_TRUE(windowShows(c.window));
        EXPECT_TRUE(promptLineRestored());
    }
}

// `keys` needs at least as many letters as `tops` has entries, since each step takes the letter at
// its own index.
struct ScrollCase {
    int layout;
    int16_t start;
    const char* keys;             // one scroll key per step
    std::vector<int16_t> tops;    // memoryTop after each step
};

TEST_F(MemoryFields, ScrollingStepsThroughThePagesOfEachLayout) {
    // Full stack pages run 0, 3, 6, 9 and back to 0. From a start between pages a step still adds
    // 3, 1 to 4 to 7, but what would pass field 9 goes to 0, and a step back from 2 goes to 9. The
    // memory layout only alternates between 0 and 5.
    const ScrollCase cases[] = {
        {kFull, 0, "SSSSS", {3, 6, 9, 0, 3}},
        {kFull, 0, "TTTTT", {9, 6, 3, 0, 9}},
        {kFull, 0, "STTS", {3, 0, 9, 0}},
        {kFull, 1, "SSS", {4, 7, 0}},
        {kFull, 2, "T", {9}},
        {kMemory, 0, "SSTT", {5, 0, 5, 0}},
        {kMemory, 5, "TS", {0, 5}},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(std::string("layout ") + std::to_string(c.layout) + " from " + std::to_string(c.start) +
                     ", Alt-" + c.keys);
        resetAll();
        // Each field is described by its own number, so a row that shows the wrong field gives
        // itself away.
        for (int n = 0; n < kMemoryCount; ++n)
            state.sexagesimalDescription[n] = makeDisplayText("field " + std::to_string(n));
        state.memoryTop = c.start;
        for (size_t step = 0; step < c.tops.size(); ++step) {
            // One run per key, so the window can be checked after each step; the top carries over
            // in the state.
            run(c.layout, std::string("<Alt-") + c.keys[step] + ">");
            // Each later step starts from this top, so going on after a mismatch would only repeat
            // the failure.
            ASSERT_EQ(state.memoryTop, c.tops[step]) << "step " << step + 1;
            std::vector<Shown> window;
            for (size_t q = 0; q < fieldsShown(); ++q) {
                // Wraps as the window does: from top 9 the three rows are 9, 0 and 1.
                const int field = static_cast<int>((c.tops[step] + q) % kMemoryCount);
                window.push_back({static_cast<char>('0' + field), "field " + std::to_string(field)});
            }
            EXPECT_TRUE(windowShows(window)) << "step " << step + 1;
        }
        EXPECT_TRUE(promptLineRestored());
    }
}

// A scroll only redraws the window of the set in use.
TEST_F(MemoryFields, ScrollingInDecimalModeShowsTheDecimalFields) {
    // Field 3 is filled differently in the two sets, so the row tells which one was drawn: "Moon"
    // would mean the wrong set.
    state.sexagesimalDescription[3] = makeDisplayText("Moon");
    state.decimalMemory[3] = 12;
    run(kFull, "<Alt-M>D<Alt-S>");
    EXPECT_TRUE(windowShows({{'3', kD12}, {'4', ""}, {'5', ""}}));
}

struct OpenQuestion {
    std::string keys;  // the script ends while the question waits
    std::string line;  // prompt line, columns 1-59, as it then stands
    const char* echo;  // command echo, row 2 columns 1-3
};

TEST_F(MemoryFields, QuestionsStandOnTheGreenPromptLineUntilAnswered) {
    const std::string described = "<Alt-D>4Moon\n1;30\n";
    // Keys that do not answer leave the line as it was. S T and R C keep their echo on row 2 while
    // they wait, but the Alt commands have none. The Y/N question is not left with Esc, unlike the
    // field questions.
    const OpenQuestion cases[] = {
        {"ST", "Store in which memory field ?  (0-9)  ", "ST "},
        {"stx<F1>\n;", "Store in which memory field ?  (0-9)  ", "ST "},
        {"RC", "Recall from which memory field ?  (0-9)  ", "RC "},
        {"<Alt-D>", "Description for which memory field ?  (0-9)  ", "   "},
        {"<Alt-D>4", ": ", "   "},
        {"<Alt-D>4Mo", ": Mo", "   "},
        {"<Alt-C>", "Cancel description for which memory field ?  (0-9)  ", "   "},
        {"<Alt-Z>", "Clear the Stack (S), Memory (M) or All (A) ?  ", "   "},
        {"<Alt-Z>x1<Alt-S>", "Clear the Stack (S), Memory (M) or All (A) ?  ", "   "},
        {described + "ST4", "Cancel the description of this memory field?  (Y/N)  ", "ST "},
        {described + "ST4<Esc>x", "Cancel the description of this memory field?  (Y/N)  ", "ST "},
    };
    for (const OpenQuestion& c : cases) {
        resetAll();
        run(kFull, c.keys);
        SCOPED_TRACE(std::string("keys ") + c.keys);
        // Padding by the size of the text works because these lines are plain ASCII, one byte per
        // column.
        EXPECT_EQ(cellsText(25, 1, 59), c.line + blanks(59 - static_cast<int>(c.line.size())));
        // Green background and blue letters, against yellow on blue when the line is idle.
        EXPECT_EQ(rowBackgrounds(25).substr(0, 59), std::string(59, '2'));
        EXPECT_EQ(rowForegrounds(25).substr(0, 59), std::string(59, '1'));
        // Offset 60 is column 61: the hint stays readable beside the open question.
        EXPECT_EQ(rowText(25).substr(60, 19), "F10  switch display");
        EXPECT_EQ(cellsText(2, 1, 3), c.echo);
    }
}

// S T has written the field before it asks about the description: the
// window already shows the field's page while the question waits.
TEST_F(MemoryFields, StoreShowsTheFieldBeforeAskingAboutItsDescription) {
    // The description puts the window at 6 and three scrolls take it over 9 and 0 to 3, so field 7
    // is out of view when S T begins and the top of 6 can only come from the store.
    run(kFull, "<Alt-D>7Sun\n<Alt-S><Alt-S><Alt-S>1;30\nST7");
    EXPECT_EQ(state.memoryTop, 6);
    EXPECT_TRUE(windowShows({{'6', ""}, {'7', "Sun"}, {'8', ""}}));
    // The question is still unanswered, yet the value is in the field; the answer decides only
    // about the description.
    EXPECT_TRUE(sameSexagesimal(state.sexagesimalMemory[7], kOneThirty));
}

}  // namespace
}  // namespace talmorix::screen_test
