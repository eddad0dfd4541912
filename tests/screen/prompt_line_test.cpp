// Questions on the prompt line and the answer readers.
#include <gtest/gtest.h>

#include "terminal/console.h"
#include "screen/prompt_line.h"
#include "screen/work_area.h"
#include "screen_harness.h"
#include "state/calculator_state.h"

namespace talmorix::screen_test {
namespace {

// The strings are copies of the cells, so a snapshot keeps the look of a row after later drawing
// has changed the screen.
struct RowSnapshot {
    std::string text, foregrounds, backgrounds;
};

RowSnapshot snapshot(int row) { return {rowText(row), rowForegrounds(row), rowBackgrounds(row)}; }

void expectSameRow(const RowSnapshot& a, const RowSnapshot& b, const char* when) {
    EXPECT_EQ(a.text, b.text) << when;
    EXPECT_EQ(a.foregrounds, b.foregrounds) << when;
    EXPECT_EQ(a.backgrounds, b.backgrounds) << when;
}

// Looks at the colours the console holds for the next output, not at those of cells already drawn.
void expectNormalColours(const std::string& context) {
    EXPECT_EQ(consoleScreen().foreground, kYellow) << context;
    EXPECT_EQ(consoleScreen().background, kBlue) << context;
}

class PromptLine : public ::testing::Test {
  protected:
    void SetUp() override {
        resetAll();
        // With no keys the loop draws its screen and is ended at its first wait for a key; the
        // false that comes back is expected.
        runLoop("");  // the first screen, waiting for a command
    }
};

TEST_F(PromptLine, QuestionTurnsColumnsOneToFiftyNineGreenAndClosingRestoresTheRow) {
    const RowSnapshot idle = snapshot(25);
    // True means the lambda returned before the keys ran out, so Enter did end the question.
    EXPECT_TRUE(runWithKeys("12\n", [] {
        showPrompt("Radius of the base circle: ");
        askNumber(1, 9999);
    }));
    // The question fills columns 1 to 27 and the answer 28 and 29. The colour strings hold one
    // hexadecimal digit per cell: 1 is blue, 2 green, E yellow. Column 60 keeps its old colours.
    EXPECT_EQ(rowText(25), expectedRow({{1, "Radius of the base circle: 12"}, {61, "F10  switch display"}}));
    EXPECT_EQ(rowBackgrounds(25), expectedColours('1', {{1, 59, '2'}}));
    EXPECT_EQ(rowForegrounds(25), expectedColours('E', {{1, 59, '1'}}));

    restorePromptLine();
    expectSameRow(snapshot(25), idle, "after the question");
    expectNormalColours("after the question");
    // Column 70 lies outside the question's columns 1 to 59, so reading it back shows that no
    // narrower window is left.
    consoleSetCursor(70, 24);
    EXPECT_EQ(consoleCursorColumn(), 70) << "the whole screen is available again";
}

// Of the 70 characters, 55 appear. The cursor then stands at column 56, where the answer starts,
// and four more columns remain up to 59.
TEST_F(PromptLine, QuestionIsCutTo55Characters) {
    const std::string question(70, '?');
    showPrompt(question);
    EXPECT_EQ(cellsText(25, 1, 60), question.substr(0, 55) + blanks(5));
    EXPECT_EQ(consoleCursorColumn(), 56);
    restorePromptLine();
}

TEST_F(PromptLine, WorkAreaCanBeRedrawnWhileAQuestionIsOpen) {
    const RowSnapshot hints = snapshot(24);
    showPrompt("Store in field: ");
    state.sexagesimalDescription[1] = makeDisplayText("Solar year");
    // Drawing between showPrompt and restorePromptLine must land at its usual place on row 19 and
    // must not disturb the hint row above the question.
    drawMemoryWindow();
    restorePromptLine();
    EXPECT_EQ(cellsText(19, 1, 60), "1 │" + boxed("Solar year") + "│ ");
    expectSameRow(snapshot(24), hints, "hint row");
}

struct NumberCase {
    int16_t minimum, maximum;
    char mode;
    const char* keys;
    int16_t result;
    const char* echo;  // what stands after the question when it ends
};

// A digit that would take the value above the maximum is dropped: for 1 to 9999, "010000" loses
// its leading zero, because the minimum is 1, and its last zero, leaving 1000. With minimum 0 a
// leading zero stays, but the answer holds at most 15 digits. Enter on an empty answer is ignored,
// and ESC gives -1. In mode C with maximum 14, a D or F typed into an empty answer returns its
// upper case code at once, 68 or 70.
TEST_F(PromptLine, AskNumberTakesOnlyDigitsThatKeepTheAnswerInRange) {
    const NumberCase cases[] = {
        {1, 9999, 'G', "010000\n", 1000, "1000"},
        {1, 9999, 'G', "10000<BS>5\n", 1005, "1005"},
        {1, 9999, 'G', "99999999\n", 9999, "9999"},
        {0, 19, 'G', "25\n", 2, "2"},
        {0, 19, 'G', "07\n", 7, "07"},
        {0, 19, 'G', "\n\n3\n", 3, "3"},
        {0, 19, 'G', "1<BS><BS><BS>\n4\n", 4, "4"},
        {0, 19, 'G', "a-<F1><Up><Alt-D>D5\n", 5, "5"},
        {0, 19, 'G', "000000000000000001\n", 0, "000000000000000"},
        {0, 19, 'G', "<Esc>", -1, ""},
        {0, 19, 'G', "1<Esc>", -1, "1"},
        {0, 14, 'C', "12\n", 1, "1"},
        {0, 14, 'C', "11\n", 11, "11"},
        {0, 14, 'C', "D", 68, ""},
        {0, 14, 'C', "f", 70, ""},
        {0, 14, 'C', "1D\n", 1, "1"},
        {0, 14, 'C', "1<BS>D", 68, ""},
        {0, 14, 'S', "D12\n", 12, "12"},
        {0, 19, 'C', "D12\n", 12, "12"},
    };
    for (const NumberCase& c : cases) {
        resetAll();
        state.mode = *modeOfLetter(c.mode);
        int16_t result = 0;
        const bool ended = runWithKeys(c.keys, [&] {
            showPrompt("N: ");
            result = askNumber(c.minimum, c.maximum);
        });
        const std::string context = std::string("keys ") + c.keys + " in mode " + c.mode;
        ASSERT_TRUE(ended) << context;
        EXPECT_EQ(result, c.result) << context;
        // "N: " takes 3 of the 59 columns, which leaves 56 for the echo and blanks. The blanks
        // also prove that erased digits are gone from the screen.
        EXPECT_EQ(cellsText(25, 1, 59), "N: " + std::string(c.echo) + blanks(56 - static_cast<int>(strlen(c.echo))))
            << context;
        expectNormalColours(context);
        restorePromptLine();
    }
}

TEST_F(PromptLine, AnswerPastColumn59IsKeptButNotShownAndErasesCleanly) {
    const std::string question(55, 'q');
    const RowSnapshot before = snapshot(25);
    // No expected answer is -2, so an unassigned result would show.
    int16_t result = -2;
    // The answer starts at column 56, so only 4 of the 15 zeros are visible. Twelve backspaces
    // leave three zeros, which must reappear in columns 56 to 58.
    ASSERT_TRUE(runWithKeys("000000000000000<BS><BS><BS><BS><BS><BS><BS><BS><BS><BS><BS><BS>\n", [&] {
        showPrompt(question);
        result = askNumber(0, 19);
    }));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(cellsText(25, 56, 59), "000 ");
    EXPECT_EQ(cellsText(25, 1, 55), question);
    // Offset 59 counts bytes and equals column 60 only because the cells before it take one byte
    // each.
    EXPECT_EQ(cellsText(25, 60, 80), before.text.substr(59));
    EXPECT_EQ(rowBackgrounds(25).substr(59), before.backgrounds.substr(59));
    restorePromptLine();
}

struct YesNoCase {
    const char* keys;
    bool result;
    const char* echo;
};

// The letter answers without Enter and is echoed in upper case; other keys, Alt-Y included, are
// passed over.
TEST_F(PromptLine, AskYesNoWaitsForYOrNAndIgnoresEscape) {
    const YesNoCase cases[] = {
        {"y", true, "Y"},
        {"N", false, "N"},
        {"<Esc>x\n<F1><Alt-Y>n", false, "N"},
        {"<Esc>Y", true, "Y"},
    };
    for (const YesNoCase& c : cases) {
        resetAll();
        // Starts as the opposite answer, so a result that is never assigned fails.
        bool result = !c.result;
        ASSERT_TRUE(runWithKeys(c.keys, [&] {
            showPrompt("Sure? ");
            result = askYesNo();
        })) << c.keys;
        EXPECT_EQ(result, c.result) << c.keys;
        EXPECT_EQ(cellsText(25, 1, 8), std::string("Sure? ") + c.echo + " ") << c.keys;
        expectNormalColours(c.keys);
        restorePromptLine();
    }
    resetAll();
    EXPECT_FALSE(runWithKeys("<Esc>", [] { askYesNo(); })) << "ESC does not answer";
}

struct TextCase {
    int maximum;
    const char* keys;
    std::string_view result;  // PC code page bytes
    const char* echo;         // as shown
};

// At the maximum, further characters are dropped: "abcdef" keeps "abcde", the backspace removes
// the e, and g gives "abcdg". ESC returns the single byte 1B instead of the text typed so far,
// although that text stays on the row.
TEST_F(PromptLine, AskTextKeepsCaseAndStopsAtTheMaximumLength) {
    const TextCase cases[] = {
        {55, "Sun Moon\n", "Sun Moon", "Sun Moon"},
        {5, "abcdefg\n", "abcde", "abcde"},
        {5, "abcdef<BS>g\n", "abcdg", "abcdg"},
        {5, "\n<BS>ab<BS>c\n", "ac", "ac"},
        {10, "<F1><Up><Alt-X>x\n", "x", "x"},
        {10, "é°π\n", "\x82\xF8\xE3", "é°π"},
        {10, "\x01z\n", "\x01z", "☺z"},
        {10, "ab<Esc>", "\x1B", "ab"},
        {10, "<Esc>", "\x1B", ""},
    };
    for (const TextCase& c : cases) {
        resetAll();
        DisplayText result;
        ASSERT_TRUE(runWithKeys(c.keys, [&] {
            showPrompt(": ");
            result = askText(c.maximum);
        })) << c.keys;
        EXPECT_EQ(result.view(), c.result) << c.keys;
        EXPECT_EQ(isEscapeText(result), c.result == "\x1B") << c.keys;
        EXPECT_FALSE(consoleTextEntry()) << c.keys;
        // Both sides are UTF-8, so the byte length of the echo cuts the row at the right cell; the
        // extra blank shows that nothing follows.
        EXPECT_EQ(rowText(25).substr(0, 2 + strlen(c.echo) + 1), std::string(": ") + c.echo + " ") << c.keys;
        expectNormalColours(c.keys);
        restorePromptLine();
    }
}

TEST_F(PromptLine, TextAnswerIsReadWithTextDecodingOn) {
    // The keys run out inside the question, which leaves the decoding switch as it was while
    // waiting for a key.
    EXPECT_FALSE(runWithKeys("ab", [] { askText(10); }));
    EXPECT_TRUE(consoleTextEntry());
    resetAll();
    EXPECT_FALSE(runWithKeys("1", [] { askNumber(0, 19); }));
    EXPECT_FALSE(consoleTextEntry()) << "only text answers";
}

TEST_F(PromptLine, ReadKeyUpperChangesOnlyLowerCaseLetters) {
    // The keys include both ends of the alphabet and '{', the character right after z. The é keeps
    // its code page byte, and Alt-A arrives with character 0.
    const char* const keys = "az{é<Alt-A>";
    const uint8_t expected[] = {'A', 'Z', '{', 0x82, 0};
    ASSERT_TRUE(runWithKeys(keys, [&] {
        for (uint8_t character : expected) EXPECT_EQ(readKeyUpper().character, character);
    }));
}

}  // namespace
}  // namespace talmorix::screen_test
