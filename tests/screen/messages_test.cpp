// Messages in the X row and the key that dismisses them.
#include <gtest/gtest.h>

#include "platform/scripted_keys.h"
#include "screen/messages.h"
#include "screen_harness.h"
#include "state/calculator_state.h"

namespace talmorix::screen_test {
namespace {

struct MessageCase {
    const char* name;
    void (*show)();
    const char* text;
};

const MessageCase kMessages[] = {
    {"sexagesimal overflow", [] { showOverflow(1); }, " SEXAGESIMAL OVERFLOW        Press any key to continue"},
    {"any nonzero kind", [] { showOverflow(200); }, " SEXAGESIMAL OVERFLOW        Press any key to continue"},
    {"decimal overflow", [] { showOverflow(0); }, " DECIMAL OVERFLOW            Press any key to continue"},
    {"1", [] { showError(1); }, " DIVISON by ZERO             Press any key to continue"},
    {"2", [] { showError(2); }, " SQUARE ROOT of a NEGATIVE NUMBER        Press any key"},
    {"3", [] { showError(3); }, " PRINTER not ready           Press any key to continue"},
    {"4", [] { showError(4); }, " DECIMAL NUMBER too LARGE    Press any key to continue"},
    {"5", [] { showError(5); }, " ILLEGAL ARGUMENT of ARC COSINE          Press any key"},
    {"6", [] { showError(6); }, " ILLEGAL ARGUMENT of ARC SINE            Press any key"},
    {"7", [] { showError(7); }, " ILLEGAL ARGUMENT of TANGENT             Press any key"},
    {"8", [] { showError(8); }, " ILLEGAL ARGUMENT of ARC CHORD           Press any key"},
};

class Messages : public ::testing::Test {
  protected:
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
        EXPECT_FALSE(runWithKeys("", m.show)) << m.name << ": waits for a key";
        EXPECT_EQ(cellsText(6, 1, 60), "X ║" + std::string(m.text) + " ║ ") << m.name;
        ASSERT_TRUE(runWithKeys("<F1>", m.show)) << m.name << ": an extended key dismisses it too";
        EXPECT_EQ(rowText(6), xRow) << m.name;
    }
}

TEST_F(Messages, XRowComesBackInTheMemoryLayoutToo) {
    runLoop("<F10>");
    const std::string memoryLayoutX = rowText(6);
    ASSERT_TRUE(runWithKeys("x", [] { showError(1); }));
    EXPECT_EQ(rowText(6), memoryLayoutX);
    EXPECT_EQ(cellsText(6, 1, 60), "X ║" + boxed(blanks(14) + "- 1;30") + "║ ");
}

TEST_F(Messages, TheDismissingKeyIsSwallowed) {
    for (const char* keys : {"Q", "5", "<F10>"}) {
        ASSERT_TRUE(runWithKeys(keys, [] { showError(2); }));
        EXPECT_EQ(scriptedKeysRemaining(), 0u) << keys;
        EXPECT_EQ(state.displayLayout, DisplayLayout::fullStack) << keys << " is not run as a command";
        EXPECT_EQ(rowText(6), xRow) << keys;
    }
}

TEST_F(Messages, UnknownCodeShowsNothingAndReadsNoKey) {
    for (int16_t code : {0, 9, -1}) {
        EXPECT_TRUE(runWithKeys("", [code] { showError(code); })) << code;
        EXPECT_EQ(rowText(6), xRow) << code;
    }
}

}  // namespace
}  // namespace talmorix::screen_test
