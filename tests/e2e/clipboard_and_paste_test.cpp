// Copy and paste at a real terminal: bracketed paste switched on at start and
// off at exit, a pasted number pushed whatever form it comes in, a paste that
// is not one number refused without running a key of it, and Alt-W's OSC 52
// sequence with the text of X; undo, redo, LAST X and Alt-X as a terminal
// sends their keys.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "calculator_session.h"

namespace talmorix::e2e {
namespace {

constexpr int kXRow = 6;
constexpr int kYRow = 8;
constexpr int kPromptRow = 25;
const std::string kPasteOn = "\x1b[?2004h";
const std::string kPasteOff = "\x1b[?2004l";
const std::string kAltW = "\x1bw";

std::string pasted(const std::string& text) { return "\x1b[200~" + text + "\x1b[201~"; }

class ClipboardAndPaste : public Calculator {
  protected:
    bool xShows(const std::string& text) {
        return waitUntil(session, [&] { return rowInterior(kXRow) == padded(text, 55); });
    }
    bool promptShows(const std::string& text) {
        return waitUntil(session, [&] { return cellsText(session, kPromptRow, 1, 80) == padded(text, 80); });
    }
};

TEST_F(ClipboardAndPaste, BracketedPasteIsOnWhileTheProgramRunsAndOffAfterQ) {
    const std::size_t on = session.transcript.find(kPasteOn);
    ASSERT_NE(on, std::string::npos) << "bracketed paste was never switched on";
    EXPECT_EQ(session.transcript.find(kPasteOff), std::string::npos);
    type(session, "Q");
    ASSERT_TRUE(waitForExit(session));
    EXPECT_NE(session.transcript.find(kPasteOff, on), std::string::npos) << "bracketed paste left on";
}

TEST_F(ClipboardAndPaste, APastedNumberIsPushedInWhateverFormItComes) {
    type(session, pasted("  23\u00B026\u203221\u2033\r\n"));
    ASSERT_TRUE(xShows("               23;26,21")) << screenText(session);
    type(session, pasted("1:24:51:10"));
    ASSERT_TRUE(xShows("                1;24,51,10")) << screenText(session);
    // The rows are drawn X first: Y may come a moment later.
    EXPECT_TRUE(waitUntil(session, [&] { return rowInterior(kYRow) == padded("               23;26,21", 55); }))
        << screenText(session);
    // The calculator's own Chinese text, whose d and f typed would be commands.
    type(session, pasted("               90d   42,35f 33,20"));
    ASSERT_TRUE(xShows("               90;15,20")) << screenText(session);
    EXPECT_EQ(session.bells, 0);
}

TEST_F(ClipboardAndPaste, APasteInPiecesIsStillOnePaste) {
    type(session, "\x1b[200~1;3");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    type(session, "0\x1b[201~");
    ASSERT_TRUE(xShows("                1;30")) << screenText(session);
}

TEST_F(ClipboardAndPaste, APasteThatIsNotOneNumberRingsSaysWhyAndRunsNoKeyOfIt) {
    type(session, "7\r");
    ASSERT_TRUE(xShows("                7"));
    // Typed, these keys would add, clear X and quit.
    type(session, pasted("1+ZQ"));
    ASSERT_TRUE(promptShows("Not pasted: \"+\" is not part of a number")) << screenText(session);
    ASSERT_TRUE(waitUntil(session, [&] { return session.bells == 1; }));
    EXPECT_EQ(rowInterior(kXRow), padded("                7", 55));
    // The next key does what it always does; the program is still there.
    type(session, "U");
    ASSERT_TRUE(promptShows(padded(kIdlePrompt, 60) + "F10  switch display")) << screenText(session);
    ASSERT_TRUE(xShows("                0"));
    EXPECT_FALSE(session.exited);
}

TEST_F(ClipboardAndPaste, AltWSendsXWithAllItsPlacesThroughOsc52) {
    type(session, pasted("0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1"));
    type(session, "3+");
    ASSERT_TRUE(xShows("                3")) << screenText(session);
    type(session, kAltW);
    const std::string text = "3;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1";
    ASSERT_TRUE(promptShows("Copied: " + text)) << screenText(session);
    // base64 of the text above.
    const std::string sequence = "\x1b]52;c;MzswLDAsMCwwLDAsMCwwLDAsMCwwLDAsMCwwLDAsMQ==\a";
    ASSERT_TRUE(waitUntil(session, [&] { return session.transcript.find(sequence) != std::string::npos; }))
        << "no OSC 52 sequence for " << text;
}

TEST_F(ClipboardAndPaste, UndoRedoLastXAndAllPlacesFromTheKeyboard) {
    type(session, "5\r7\r");
    ASSERT_TRUE(xShows("                7"));
    type(session, "\x1bu");
    ASSERT_TRUE(xShows("                5")) << screenText(session);
    type(session, "\x1br");
    ASSERT_TRUE(xShows("                7")) << screenText(session);
    type(session, "+l");
    ASSERT_TRUE(waitUntil(session, [&] { return rowInterior(kYRow) == padded("               12", 55); }))
        << screenText(session);
    EXPECT_EQ(rowInterior(kXRow), padded("                7", 55));
    type(session, "3\rRE\x1bx");
    ASSERT_TRUE(promptShows("X = 0;20")) << screenText(session);
    EXPECT_EQ(session.bells, 0);
}

}  // namespace
}  // namespace talmorix::e2e
