// A user at an xterm: the first screen as it appears, and the function keys
// of every kind of terminal reaching the calculator as F1-F5 and F10.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "calculator_session.h"

namespace talmorix::e2e {
namespace {

// Drives the calculator through a pseudo-terminal and compares the emulated screen, cell by cell
// or as text, with what a user should see. The tests on the Calculator fixture begin with a
// session already running; the last one starts its own, because its locale must be set before
// launch. Key tests send raw escape sequences and then look for the resulting text. Coordinates
// change order between helpers: cellsText takes the row and then a column range, while cellAt and
// waitForText take the column before the row.
TEST_F(Calculator, FirstScreenInItsColoursOnTheAlternateScreen) {
    EXPECT_TRUE(session.alternateScreen);
    EXPECT_TRUE(session.cursorVisible);

    EXPECT_EQ(cellsText(session, 1, 29, 36), "TALMORIX");
    for (int column = 29; column <= 36; ++column) {
        EXPECT_EQ(cellAt(session, column, 1).foreground, kTermBrightWhite) << "title column " << column;
    }
    const ScreenCell notice = cellAt(session, 26, 2);
    EXPECT_NE(notice.text, " ") << "the maker's notice starts at column 26";
    EXPECT_EQ(notice.foreground, kTermLightGreen);

    // Two blanks, a corner, 55 bars, a corner and a blank fill columns 1 to 60, so the menu title
    // starts at column 61.
    EXPECT_EQ(rowText(session, 5), "  ╔" + repeated("═", 55) + "╗ " + padded("MAIN MENU", kMenuWidth));
    EXPECT_EQ(cellsText(session, 6, 1, 3), "X ║");
    EXPECT_EQ(cellsText(session, 16, 3, 3), "┌");
    EXPECT_EQ(cellsText(session, 16, 59, 59), "┐");
    // Both corners and one bar between them stand for the whole top edge.
    for (int column : {3, 30, 59}) {
        const ScreenCell frame = cellAt(session, column, 5);
        EXPECT_EQ(frame.foreground, kTermYellow) << "frame column " << column;
        EXPECT_EQ(frame.background, kTermBlue) << "frame column " << column;
    }
    EXPECT_EQ(cellAt(session, 1, 25).foreground, kTermYellow);

    // The whole terminal is the calculator's blue, the bottom right cell included.
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            ASSERT_EQ(cellAt(session, column, row).background, kTermBlue) << "at " << column << "," << row;

    // The cursor waits at the command echo.
    EXPECT_EQ(cursorPosition(session), std::make_pair(1, 2));
}

TEST_F(Calculator, HelpMenusFollowTheFunctionKeysOfEveryTerminalKind) {
    struct Press {
        const char* key;
        const char* bytes;
        const char* menu;
    };
    // Order matters: F1 steps on from the menu showing, so its three forms run first, from MAIN
    // MENU through TRIGONOMETRIC MENU and VARIOUS back to MAIN MENU. Each later row expects a
    // title different from the row before, so an ignored key cannot pass on a stale screen.
    const Press presses[] = {
        {"F1 (xterm)", "\x1bOP", "TRIGONOMETRIC MENU"},
        {"F1 (vt220)", "\x1b[11~", "VARIOUS"},
        {"F1 (Linux console)", "\x1b[[A", "MAIN MENU"},
        {"F3 (xterm)", "\x1bOR", "TRIGONOMETRIC MENU"},
        {"F2 (xterm)", "\x1bOQ", "MAIN MENU"},
        {"F4 (xterm)", "\x1bOS", "VARIOUS"},
        {"F5", "\x1b[15~", ""},
        {"F2 (vt220)", "\x1b[12~", "MAIN MENU"},
        {"F4 (Linux console)", "\x1b[[D", "VARIOUS"},
        {"F3 (vt220)", "\x1b[13~", "TRIGONOMETRIC MENU"},
        {"F5 (Linux console)", "\x1b[[E", ""},
        {"F4 (vt220)", "\x1b[14~", "VARIOUS"},
    };
    for (const Press& press : presses) {
        type(session, press.bytes);
        EXPECT_TRUE(menuTitleIs(press.menu)) << press.key << " shows: " << cellsText(session, kMenuTitleRow, kMenuColumn, 80);
    }
}

TEST_F(Calculator, F10SwitchesTheLayoutAndBack) {
    type(session, "\x1b[21~");
    EXPECT_TRUE(waitForText(session, 1, 7, "  ╚")) << screenText(session);
    EXPECT_TRUE(waitForText(session, 4, 11, "MEMORY"));
    // The starting layout already has ╠ in row 7, so the checks below prove a switch back just
    // because ╚ was awaited first.
    type(session, "\x1b[21~");
    EXPECT_TRUE(waitForText(session, 1, 7, "  ╠")) << screenText(session);
    EXPECT_TRUE(waitForText(session, 4, 15, "MEMORY"));
    EXPECT_TRUE(menuTitleIs("MAIN MENU")) << "the menu survives the layout change";
}

TEST(FirstScreen, WithoutAUtf8LocaleTheFramesAreAscii) {
    PtySession session;
    SessionOptions plain;
    plain.environment = {{"LC_ALL", "C"}};
    startSession(session, plain);
    EXPECT_TRUE(waitForText(session, 1, 5, "  +" + repeated("=", 55) + "+ MAIN MENU")) << screenText(session);
    EXPECT_TRUE(waitForText(session, 1, 6, "X |"));
    EXPECT_TRUE(waitForText(session, 1, 22, "  +" + repeated("-", 55) + "+"));
    // Taken after the waits for rows 5, 6 and 22, so the frames are drawn by then.
    const std::string text = screenText(session);
    // Where char is signed, a UTF-8 byte such as 0xE2 is -30 and would slip under 0x80 without the
    // cast.
    EXPECT_TRUE(std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        << "only ASCII on the screen:\n" << text;
}

}  // namespace
}  // namespace talmorix::e2e
