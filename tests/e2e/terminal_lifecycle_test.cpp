// Starting, resizing and ending the calculator in a terminal: whatever ends
// it, the user gets their terminal back as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "pty_harness.h"
#include "test_texts.h"

namespace talmorix::e2e {
namespace {

using test_texts::kIdlePrompt;

const std::string kEnterAlternateScreen = "\x1b[?1049h";
const std::string kLeaveAlternateScreen = "\x1b[?1049l";
const std::string kBracketedPasteOn = "\x1b[?2004h";
const std::string kBracketedPasteOff = "\x1b[?2004l";

bool fullScreenShown(PtySession& session) {
    return waitUntil(session, [&] {
        return cellsText(session, 25, 1, 14) == kIdlePrompt && cellsText(session, 22, 3, 3) == "└" &&
               cellsText(session, 5, 61, 69) == "MAIN MENU";
    });
}

// The screen's words with every run of blanks and line breaks made one blank.
std::string words(PtySession& session) {
    std::string text;
    for (char c : screenText(session)) {
        const bool gap = c == ' ' || c == '\n';
        if (gap && (text.empty() || text.back() == ' ')) continue;
        text += gap ? ' ' : c;
    }
    return text;
}

// The terminal as the user had it: the alternate screen left last of all
// and the cursor shown.
void expectTerminalRestored(PtySession& session) {
    EXPECT_FALSE(session.alternateScreen);
    EXPECT_TRUE(session.cursorVisible);
    const std::size_t left = session.transcript.rfind(kLeaveAlternateScreen);
    ASSERT_NE(left, std::string::npos);
    EXPECT_GT(left, session.transcript.rfind(kEnterAlternateScreen));
}

bool exitedWith(const PtySession& session, int status) {
    return session.exited && WIFEXITED(session.waitStatus) && WEXITSTATUS(session.waitStatus) == status;
}

TEST(Lifecycle, QuitWithQLeavesTheAlternateScreenAndEndsWithStatusZero) {
    PtySession session;
    startSession(session);
    ASSERT_TRUE(fullScreenShown(session)) << screenText(session);
    type(session, "q");
    ASSERT_TRUE(waitForExit(session));
    EXPECT_TRUE(exitedWith(session, 0)) << session.waitStatus;
    expectTerminalRestored(session);
}

bool diedOf(const PtySession& session, int signal) {
    return session.exited && WIFSIGNALED(session.waitStatus) && WTERMSIG(session.waitStatus) == signal;
}

// Every signal whose default would end the program is a stop request: the
// state is saved, the terminal restored, and the run ends of that signal,
// so a script tells a kill from Q (status 128 + n).
TEST(Lifecycle, StopSignalsEndTheRunAsQuitThenDieOfTheSignal) {
    struct Stop {
        const char* what;
        int signal;
        bool typed;  // Ctrl-C typed at the keyboard
    };
    const Stop stops[] = {{"SIGHUP", SIGHUP, false},   {"SIGTERM", SIGTERM, false}, {"Ctrl-C", SIGINT, true},
                          {"SIGQUIT", SIGQUIT, false}, {"SIGUSR1", SIGUSR1, false}, {"SIGUSR2", SIGUSR2, false},
                          {"SIGALRM", SIGALRM, false}, {"SIGRTMIN+3", SIGRTMIN + 3, false}};
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.what);
        PtySession session;
        SessionOptions withFiles;
        withFiles.arguments = {};
        startSession(session, withFiles);
        ASSERT_TRUE(fullScreenShown(session)) << screenText(session);
        if (stop.typed) {
            type(session, "\x03");
        } else {
            sendSignal(session, stop.signal);
        }
        ASSERT_TRUE(waitForExit(session));
        EXPECT_TRUE(diedOf(session, stop.signal)) << session.waitStatus;
        EXPECT_FALSE(WCOREDUMP(session.waitStatus));
        expectTerminalRestored(session);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(session.directory) / "save.qv"));
    }
}

TEST(Lifecycle, ClosingTheTerminalWindowEndsTheRunAsQuit) {
    PtySession session;
    startSession(session);
    ASSERT_TRUE(fullScreenShown(session)) << screenText(session);
    hangUp(session);
    ASSERT_TRUE(waitForExit(session));
    EXPECT_TRUE(diedOf(session, SIGHUP)) << session.waitStatus;
}

// Under a shell with job control, Ctrl-Z gives the shell its terminal back,
// cooked, and `fg` brings back the screen as it was, entry half typed.
TEST(Lifecycle, CtrlZSuspendsToTheShellAndFgBringsBackTheSameScreen) {
    PtySession session;
    SessionOptions options;
    options.shellScript = "set -m; \"$0\" \"$@\"; echo \"stopped: $?\"; read -r line; echo \"read: $line\"; fg";
    startSession(session, options);
    ASSERT_TRUE(fullScreenShown(session)) << screenText(session);
    type(session, "12");
    ASSERT_TRUE(waitForTextAnywhere(session, "input:   12")) << screenText(session);
    const std::string before = screenText(session);

    type(session, "\x1a");
    ASSERT_TRUE(waitForTextAnywhere(session, "stopped: 148")) << screenText(session);
    expectTerminalRestored(session);
    const std::size_t pasteOff = session.transcript.rfind(kBracketedPasteOff);
    ASSERT_NE(pasteOff, std::string::npos);
    EXPECT_GT(pasteOff, session.transcript.rfind(kBracketedPasteOn));
    type(session, "back\r");  // echoed and read as a line: the terminal is cooked again
    // From the transcript: `fg` may bring the screen back before it is read.
    ASSERT_TRUE(waitUntil(session, [&] { return session.transcript.find("read: back") != std::string::npos; }))
        << screenText(session);

    EXPECT_TRUE(waitUntil(session, [&] { return session.alternateScreen && screenText(session) == before; }))
        << screenText(session);
    type(session, "3\r");
    ASSERT_TRUE(waitForTextAnywhere(session, "123")) << screenText(session);
    type(session, "q");
    ASSERT_TRUE(waitForExit(session));
    EXPECT_TRUE(exitedWith(session, 0)) << session.waitStatus;
    expectTerminalRestored(session);
}

TEST(Lifecycle, ACrashStillRestoresTheTerminal) {
    PtySession session;
    startSession(session);
    ASSERT_TRUE(fullScreenShown(session)) << screenText(session);
    sendSignal(session, SIGSEGV);
    ASSERT_TRUE(waitForExit(session));
    EXPECT_TRUE(WIFSIGNALED(session.waitStatus) && WTERMSIG(session.waitStatus) == SIGSEGV) << session.waitStatus;
    expectTerminalRestored(session);
}

TEST(Lifecycle, ATooSmallTerminalShowsANoticeUntilItIsEnlarged) {
    PtySession session;
    SessionOptions small;
    small.columns = 60;
    small.rows = 20;
    startSession(session, small);
    ASSERT_TRUE(waitUntil(session, [&] {
        return words(session).find("TALMORIX needs a terminal of at least 80 × 25; this one is 60 × 20. Enlarge it, "
                                   "or press Q to quit.") != std::string::npos;
    })) << screenText(session);

    // A key pressed meanwhile is refused with the bell and not kept for later.
    type(session, "\x1bOP");
    ASSERT_TRUE(waitUntil(session, [&] { return session.bells == 1; }));

    resizeTerminal(session, 80, 25);
    ASSERT_TRUE(fullScreenShown(session)) << screenText(session);
    EXPECT_EQ(cellsText(session, 1, 29, 36), "TALMORIX");
    EXPECT_EQ(cellAt(session, 29, 1).foreground, kTermBrightWhite);

    // F10 comes after any key held back; the menu shows that F1 was not.
    type(session, "\x1b[21~");
    ASSERT_TRUE(waitForText(session, 1, 7, "  ╚")) << screenText(session);
    EXPECT_EQ(cellsText(session, 5, 61, 69), "MAIN MENU");

    // Shrinking again brings the notice back, enlarging the screen as it stands.
    resizeTerminal(session, 79, 25);
    ASSERT_TRUE(waitUntil(session, [&] { return words(session).find("this one is 79 × 25") != std::string::npos; }))
        << screenText(session);
    resizeTerminal(session, 100, 30);
    EXPECT_TRUE(waitUntil(session, [&] {
        return cellsText(session, 7, 1, 3) == "  ╚" && cellsText(session, 25, 1, 14) == kIdlePrompt;
    })) << screenText(session);
}

// A row short of what the screen needs at least: Q still quits, with the
// save, and the run ends as after Q.
TEST(Lifecycle, QAtTheSizeNoticeQuits) {
    for (const char* quit : {"q", "Q"}) {
        SCOPED_TRACE(quit);
        PtySession session;
        SessionOptions withFiles;
        withFiles.arguments = {};
        startSession(session, withFiles);
        ASSERT_TRUE(fullScreenShown(session)) << screenText(session);
        type(session, "7\r");
        ASSERT_TRUE(waitUntil(session, [&] { return cellsText(session, 6, 4, 58).find('7') != std::string::npos; }));
        const std::string xRow = rowText(session, 6);
        resizeTerminal(session, 80, 23);
        ASSERT_TRUE(waitUntil(session, [&] {
            return words(session).find("this one is 80 × 23. Enlarge it, or press Q to quit.") != std::string::npos;
        })) << screenText(session);
        type(session, "x");
        ASSERT_TRUE(waitUntil(session, [&] { return session.bells == 1; })) << "other keys are still dropped";
        type(session, quit);
        ASSERT_TRUE(waitForExit(session));
        EXPECT_TRUE(exitedWith(session, 0)) << session.waitStatus;
        expectTerminalRestored(session);

        PtySession again;
        SessionOptions sameDirectory = withFiles;
        sameDirectory.directory = session.directory;
        startSession(again, sameDirectory);
        ASSERT_TRUE(fullScreenShown(again)) << screenText(again);
        EXPECT_EQ(rowText(again, 6), xRow);
    }
}

// 80 × 24, the size most terminals open with: the screen without the blank
// row under the memory window, the hints and the prompt line one row up,
// questions answered there; a row less brings the notice, a row more the
// screen as it always was.
TEST(Lifecycle, EightyByTwentyFourShowsTheScreenWithoutOneBlankRow) {
    PtySession session;
    SessionOptions short24;
    short24.rows = 24;
    startSession(session, short24);
    ASSERT_TRUE(waitUntil(session, [&] {
        return cellsText(session, 24, 1, 14) == kIdlePrompt && cellsText(session, 22, 3, 3) == "└" &&
               cellsText(session, 23, 61, 79) == "F1-F5   change menu" &&
               cellsText(session, 24, 61, 79) == "F10  switch display";
    })) << screenText(session);
    EXPECT_EQ(cellsText(session, 5, 61, 69), "MAIN MENU");
    EXPECT_EQ(cellsText(session, 22, 61, 69), "ST  store");
    EXPECT_EQ(cellAt(session, 1, 23).background, kTermBlue);

    type(session, "7\rst");
    ASSERT_TRUE(waitUntil(session, [&] {
        return cellsText(session, 24, 1, 29) == "Store in which memory field ?" && cursorPosition(session).second == 24;
    })) << screenText(session);
    EXPECT_EQ(cellAt(session, 1, 24).background, kTermGreen);
    type(session, "4");
    ASSERT_TRUE(waitUntil(session, [&] {
        return cellsText(session, 24, 1, 14) == kIdlePrompt && cellsText(session, 19, 1, 58).find('7') != std::string::npos;
    })) << screenText(session);

    type(session, "\x1b[21~");  // F10: five fields, the last on row 21
    ASSERT_TRUE(waitUntil(session, [&] {
        return cellsText(session, 21, 1, 3) == "4 │" && cellsText(session, 21, 4, 58).find('7') != std::string::npos;
    })) << screenText(session);
    EXPECT_EQ(cellsText(session, 22, 1, 3), "  └");

    resizeTerminal(session, 80, 23);
    ASSERT_TRUE(waitUntil(session, [&] { return words(session).find("this one is 80 × 23") != std::string::npos; }))
        << screenText(session);
    resizeTerminal(session, 80, 25);
    ASSERT_TRUE(waitUntil(session, [&] {
        return cellsText(session, 25, 1, 14) == kIdlePrompt && cellsText(session, 24, 61, 79) == "F1-F5   change menu" &&
               cellsText(session, 23, 1, 80) == std::string(80, ' ') && cellsText(session, 21, 1, 3) == "4 │";
    })) << screenText(session);
    resizeTerminal(session, 80, 24);
    EXPECT_TRUE(waitUntil(session, [&] {
        return cellsText(session, 24, 1, 14) == kIdlePrompt && cellsText(session, 21, 1, 3) == "4 │" &&
               cellsText(session, 23, 61, 79) == "F1-F5   change menu";
    })) << screenText(session);
    type(session, "q");
    ASSERT_TRUE(waitForExit(session));
    EXPECT_TRUE(exitedWith(session, 0)) << session.waitStatus;
    expectTerminalRestored(session);
}

TEST(Lifecycle, OnTheLinuxConsoleTheBellSoundsAt1000HzFor150Ms) {
    PtySession session;
    SessionOptions console;
    console.columns = 60;
    console.rows = 20;
    console.environment = {{"TERM", "linux"}};
    startSession(session, console);
    ASSERT_TRUE(waitForTextAnywhere(session, "TALMORIX needs")) << screenText(session);
    type(session, "x");
    ASSERT_TRUE(waitUntil(session, [&] { return session.bells == 1; }));
    EXPECT_NE(session.transcript.find("\x1b[10;1000]\x1b[11;150]\a"), std::string::npos);
}

TEST(Lifecycle, RefusedWhenStandardInputIsNoTerminal) {
    const PlainRun run = runWithoutTerminal({"/n"});
    EXPECT_TRUE(WIFEXITED(run.waitStatus) && WEXITSTATUS(run.waitStatus) == 2) << run.waitStatus;
    EXPECT_NE(run.standardError.find("terminal"), std::string::npos) << run.standardError;
    EXPECT_EQ(run.standardOutput, "");
}

TEST(Lifecycle, RefusedWithoutAWordToATerminalThatCannotPlaceTheCursor) {
    PtySession session;
    SessionOptions dumb;
    dumb.environment = {{"TERM", "dumb"}};
    startSession(session, dumb);
    ASSERT_TRUE(waitForExit(session));
    EXPECT_TRUE(exitedWith(session, 2)) << session.waitStatus;
    EXPECT_NE(session.transcript.find("cannot place the cursor"), std::string::npos) << session.transcript;
    EXPECT_EQ(session.transcript.find('\x1b'), std::string::npos) << "no control sequence was sent";
}

}  // namespace
}  // namespace talmorix::e2e
