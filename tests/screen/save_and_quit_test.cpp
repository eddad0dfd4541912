// The save file around a whole run: loaded before the first screen, written
// by the quit sequence, and left alone with "/n".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/command_line.h"
#include "save_file/save_layout.h"
#include "app/start_up.h"
#include "screen_harness.h"
#include "state/calculator_state.h"

namespace talmorix::screen_test {
namespace {

std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SaveAndQuit : public ::testing::Test {
  protected:
    TemporaryDirectory directory{"talmorix-quit", true};
    std::string whyNotSaved;

    void SetUp() override { resetAll(); }

    // A file as the program writes it, of a state in decimal mode with 12 in X.
    void writeDecimalModeFile(const std::string& name) {
        CalculatorState s;
        s.mode = Mode::decimal;
        s.decimalStack[0] = 12.0L;
        s.radius = 60;
        uint8_t bytes[kSaveFileSize];
        saveBytesFromState(s, bytes);
        std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes), kSaveFileSize);
    }
};

TEST_F(SaveAndQuit, WithSlashNAnExistingFileIsNeitherReadNorChanged) {
    writeDecimalModeFile("SAVE.QV");
    const std::string before = readFile("SAVE.QV");
    initialiseState(StartOptions{false, true});
    EXPECT_TRUE(runLoop("7\n<Alt-M>S<Alt-D>1Moon\nQ"));
    EXPECT_EQ(state.radius, 1) << "the defaults, not the file";
    EXPECT_TRUE(runQuitSequence(whyNotSaved)) << whyNotSaved;
    EXPECT_EQ(readFile("SAVE.QV"), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

// A file written in decimal mode starts in decimal mode, and converting X
// then goes to Greek, the mode a start-up always remembers.
TEST_F(SaveAndQuit, DecimalModeFileThenConversionGoesToGreek) {
    writeDecimalModeFile("save.QV");
    initialiseState(StartOptions{true, true});
    ASSERT_EQ(state.mode, Mode::decimal);
    EXPECT_TRUE(runLoop("<Alt-V>Q"));
    EXPECT_EQ(state.mode, Mode::greek);
    EXPECT_EQ(cellsText(6, 4, 24), blanks(15) + "12    ");
}

TEST_F(SaveAndQuit, QuitSavesWhatTheNextStartShows) {
    initialiseState(StartOptions{true, true});
    EXPECT_TRUE(runLoop("1;30\n2\n<Alt-D>4Moon °\n<F10>ST9Q"));
    std::string screen;
    for (int row = 1; row <= 25; ++row) screen += rowText(row) + "\n";
    EXPECT_TRUE(runQuitSequence(whyNotSaved)) << whyNotSaved;
    ASSERT_TRUE(std::filesystem::exists("save.qv"));

    resetAll();
    initialiseState(StartOptions{true, true});
    EXPECT_TRUE(runLoop("Q"));
    std::string again;
    for (int row = 1; row <= 25; ++row) again += rowText(row) + "\n";
    EXPECT_EQ(again, screen);
}

// Results that reach the decimal limit exactly (a quotient, a typed number
// that reads as 10^18) come back at the next start with everything else.
TEST_F(SaveAndQuit, DecimalsOfExactlyTenToTheEighteenAreSavedAndRead) {
    initialiseState(StartOptions{true, true});
    EXPECT_TRUE(runLoop("<Alt-M>D500000000000000000\n0.5/999999999999999999.97\nCS<Alt-D>1Limit\nQ"));
    ASSERT_EQ(state.decimalStack[0], -1e18L);
    ASSERT_EQ(state.decimalStack[1], 1e18L);
    EXPECT_TRUE(runQuitSequence(whyNotSaved)) << whyNotSaved;

    resetAll();
    initialiseState(StartOptions{true, true});
    EXPECT_EQ(state.mode, Mode::decimal);
    EXPECT_EQ(state.decimalStack[0], -1e18L);
    EXPECT_EQ(state.decimalStack[1], 1e18L);
    EXPECT_EQ(state.decimalDescription[1].view(), "Limit");
}

}  // namespace
}  // namespace talmorix::screen_test
