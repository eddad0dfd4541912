// Messages in the X row and the key that dismisses them.
#include <gtest/gtest.h>

#include <string>

#include "system/scripted_keys.h"
#include "screen/messages.h"
#include "screen_harness.h"
#include "state/calculator_state.h"
#include "test_texts.h"

namespace talmorix::screen_test {
namespace {

// The show member is a plain function pointer, so the lambda in a case can capture nothing.
struct MessageCase {
    const char* name;
    void (*show)();
    std::string text;
};

// Overflow kind 0 selects the decimal text and a nonzero kind the sexagesimal one, which 200
// checks beyond plain 1.
const MessageCase kMessages[] = {
    {"sexagesimal overflow", [] { showOverflow(1); }, test_texts::kSexagesimalOverflow},
    {"any nonzero kind", [] { showOverflow(200); }, test_texts::kSexagesimalOverflow},
    {"decimal overflow", [] { showOverflow(0); }, test_texts::kDecimalOverflow},
    {"1", [] { showError(1); }, test_texts::kDivisionByZero},
    {"2", [] { showError(2); }, test_texts::kNegativeRoot},
    {"3", [] { showError(3); }, test_texts::kPrinterNotReady},
    {"4", [] { showError(4); }, test_texts::kDecimalTooLarge},
    {"5", [] { showError(5); }, test_texts::kArcCosineError},
    {"6", [] { showError(6); }, test_texts::kArcSineError},
    {"7", [] { showError(7); }, test_texts::kTangentError},
    {"8", [] { showError(8); }, test_texts::kArcChordError},
};

class Messages : public ::testing::Test {
  protected:
    // The order matters: X becomes -1;30 first, runLoop without keys then draws it, and xRow keeps
    // that row as the picture a dismissed message must bring back.
    void SetUp() override {
        resetAll();
        state.mode = Mode::sexagesimal;
        state.sexagesimalStack[0] = sexOf(true, 1, {30});
        runLoop("");
        xRow = rowText(6);
    }
    std::string xRow;
};

TEST_F(Messages, EachStandsInTheXRowUntilAKeyIsPressed) {
    for (const MessageCase& m : kMessages) {
        // With no keys scripted the run returns false while the message still waits, which leaves
        // it on the screen for the next check.
        EXPECT_FALSE(runWithKeys("", m.show)) << m.name << ": waits for a key";
        EXPECT_EQ(cellsText(6, 1, 60), "X ║" + std::string(m.text) + " ║ ") << m.name;
        ASSERT_TRUE(runWithKeys("<F1>", m.show)) << m.name << ": an extended key dismisses it too";
        EXPECT_EQ(rowText(6), xRow) << m.name;
    }
}

TEST_F(Messages, XRowComesBackInTheMemoryLayoutToo) {
    // The row is recorded after F10 because the fixture's xRow was taken in the starting layout.
    runLoop("<F10>");
    const std::string memoryLayoutX = rowText(6);
    ASSERT_TRUE(runWithKeys("x", [] { showError(1); }));
    EXPECT_EQ(rowText(6), memoryLayoutX);
    EXPECT_EQ(cellsText(6, 1, 60), "X ║" + boxed(blanks(14) + "- 1;30") + "║ ");
}

// A key that got past the message would leave a trace in the layout or the X row.
TEST_F(Messages, TheDismissingKeyIsSwallowed) {
    for (const char* keys : {"Q", "5", "<F10>"}) {
        ASSERT_TRUE(runWithKeys(keys, [] { showError(2); }));
        EXPECT_EQ(scriptedKeysRemaining(), 0u) << keys;
        EXPECT_EQ(state.displayLayout, DisplayLayout::fullStack) << keys << " is not run as a command";
        EXPECT_EQ(rowText(6), xRow) << keys;
    }
}

// True with an empty script means the call returned without asking for a key; 0 and 9 lie just
// outside the codes 1 to 8.
TEST_F(Messages, UnknownCodeShowsNothingAndReadsNoKey) {
    for (int16_t code : {0, 9, -1}) {
        EXPECT_TRUE(runWithKeys("", [code] { showError(code); })) << code;
        EXPECT_EQ(rowText(6), xRow) << code;
    }
}

}  // namespace
}  // namespace talmorix::screen_test
