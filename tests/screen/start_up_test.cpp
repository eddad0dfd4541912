// The command line, the start-up of the state and the quit sequence.
#include <gtest/gtest.h>

#include <vector>

#include "app/command_line.h"
#include "app/start_up.h"
#include "terminal/console.h"
#include "screen_harness.h"
#include "state/calculator_state.h"

namespace talmorix {
namespace {

ProgramOptions read(std::vector<const char*> words) {
    // The reader expects the program's own name in front, as main receives it. The words are
    // string literals, so a pointer to one of them stays valid after this vector is gone.
    words.insert(words.begin(), "talmorix");
    return readProgramOptions(static_cast<int>(words.size()), words.data());
}

struct WordsCase {
    std::vector<const char*> words;
    bool fileAccess;
    bool direct;
};

TEST(CommandLine, CalculatorWords) {
    // /n counts only in lower case and as the first word apart from the options: after "x" it has
    // no effect, after "--colours" it has. For the screen output the first word that is known
    // decides, in either case: FSA ahead of jp keeps it direct, nfsa ahead of FAST turns it off,
    // and the unknown "fastest" is passed over so that Jp counts.
    const WordsCase cases[] = {
        {{}, true, true},
        {{"/n"}, false, true},
        {{"/N"}, true, true},
        {{"x", "/n"}, true, true},
        {{"/n", "/n"}, false, true},
        {{"/n", "fast"}, false, true},
        {{"jp"}, true, false},
        {{"NFSA"}, true, false},
        {{"nfsa", "FAST"}, true, false},
        {{"FSA", "jp"}, true, true},
        {{"/n", "fastest", "Jp"}, false, false},
        {{"--play", "s.keys", "/n", "NFSA"}, false, false},
        {{"--colours", "/n"}, false, true},
        {{"/x", "--play", "-", "/n"}, true, true},
    };
    for (const WordsCase& c : cases) {
        const ProgramOptions options = read(c.words);
        std::string words;
        for (const char* w : c.words) words += std::string(w) + " ";
        EXPECT_EQ(options.start.fileAccessEnabled, c.fileAccess) << words;
        EXPECT_EQ(options.start.directScreenOutput, c.direct) << words;
        // Unknown words are ignored and not reported as mistakes.
        EXPECT_EQ(options.mistake, nullptr) << words;
    }
}

TEST(CommandLine, ProgramOptions) {
    const ProgramOptions play = read({"--colours", "--play", "-"});
    ASSERT_NE(play.playFile, nullptr);
    EXPECT_STREQ(play.playFile, "-");
    EXPECT_TRUE(play.playColours);
    EXPECT_TRUE(read({"/n", "--help"}).showHelp);
    EXPECT_TRUE(read({"--version"}).showVersion);
    // As the last word, --play has no file to go with it.
    EXPECT_NE(read({"/n", "--play"}).mistake, nullptr);
    EXPECT_EQ(read({"--play", "--help"}).showHelp, false) << "the word after --play is its file";
}

// Runs in an empty directory of its own, so that no save file left anywhere
// else is read.
class StartUp : public ::testing::Test {
  protected:
    // Entered when the fixture is constructed, before SetUp, and left again when it is destroyed
    // after the test.
    screen_test::TemporaryDirectory directory{"talmorix-start", true};

    void SetUp() override { screen_test::resetAll(); }
};

TEST_F(StartUp, WithoutASaveFileEveryFieldTakesItsDefault) {
    // Even with file access on, the defaults must appear, since the directory is empty.
    for (bool fileAccess : {false, true}) {
        // Each field gets a value other than its default, so that one the start-up forgets would
        // show.
        state.mode = Mode::decimal;
        state.lastSexagesimalMode = Mode::zodiacal;
        state.radius = 60;
        state.helpMenu = HelpMenu::various;
        state.displayLayout = DisplayLayout::memory;
        state.memoryTop = 5;
        state.angleUnit = AngleUnit::radians;
        state.decimalStack[2] = 7.0L;
        state.sexagesimalMemory[9] = screen_test::sexOf(false, 1);
        state.decimalDescription[4] = makeDisplayText("left over");
        initialiseState(StartOptions{fileAccess, true});
        EXPECT_EQ(state.fileAccessEnabled, fileAccess);
        EXPECT_EQ(state.mode, Mode::greek);
        EXPECT_EQ(state.lastSexagesimalMode, Mode::greek);
        EXPECT_EQ(state.radius, 1);
        EXPECT_EQ(state.helpMenu, HelpMenu::main);
        EXPECT_EQ(state.displayLayout, DisplayLayout::fullStack);
        EXPECT_EQ(state.memoryTop, 0);
        EXPECT_EQ(state.angleUnit, AngleUnit::degrees);
        EXPECT_EQ(state.decimalStack[2], 0.0L);
        EXPECT_TRUE(sexIsZero(state.sexagesimalMemory[9]));
        EXPECT_EQ(state.decimalDescription[4].length, 0);
    }
}

TEST_F(StartUp, QuitClearsTheWholeScreenInBlueEvenDuringAQuestion) {
    screen_test::runLoop("");
    // Imitates a question in progress: a window narrower than the screen and a green ground.
    // Clearing only that window, or in the current colour, would fail the rows below.
    consoleSetWindow(Rectangle{1, 1, 59, 25});
    consoleSetForeground(kBlue);
    consoleSetBackground(kGreen);
    std::string whyNotSaved;
    runQuitSequence(whyNotSaved);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(screen_test::rowText(row), screen_test::blanks(80)) << "row " << row;
        EXPECT_EQ(screen_test::rowBackgrounds(row), std::string(80, '1')) << "row " << row;
    }
}

}  // namespace
}  // namespace talmorix
