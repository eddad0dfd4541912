// The save file in a real run: what one run leaves, the next one shows,
// whether it ended through Q or through its terminal going away.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "calculator_session.h"
#include "pty_harness.h"

namespace talmorix::e2e {
namespace {

const std::string kAltD = "\x1b" "d";
const std::string kLeaveAlternateScreen = "\x1b[?1049l";
const std::string kAltM = "\x1bm";

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool firstScreenComplete(PtySession& session) {
    return cellsText(session, 25, 1, 14) == kIdlePrompt && cellsText(session, 22, 3, 3) == "└" &&
           cellsText(session, 25, 61, 79) == "F10  switch display";
}

// A sexagesimal stack, a described field, a decimal value and a new mode:
// a little of every kind of state.
void typeSomeWork(PtySession& session) {
    type(session, "1;30\r");
    type(session, "2\r");
    type(session, "ST4");
    type(session, kAltD + "4Moon\r");
    type(session, kAltM + "S");
    ASSERT_TRUE(waitForTextAnywhere(session, "Moon")) << screenText(session);
    ASSERT_TRUE(waitForText(session, 1, 1, "Sexagesimal mode")) << screenText(session);
    ASSERT_TRUE(waitForText(session, 1, 25, kIdlePrompt + "  ")) << screenText(session);
}

std::string screenOfASecondRun(const std::string& directory) {
    PtySession again;
    SessionOptions options;
    options.arguments = {};
    options.directory = directory;
    startSession(again, options);
    EXPECT_TRUE(waitUntil(again, [&] { return firstScreenComplete(again); })) << screenText(again);
    return screenText(again);
}

TEST(SavedSession, QuitThenStartAgainShowsTheSameScreen) {
    PtySession first;
    SessionOptions options;
    options.arguments = {};
    startSession(first, options);
    ASSERT_TRUE(waitUntil(first, [&] { return firstScreenComplete(first); })) << screenText(first);
    typeSomeWork(first);
    const std::string left = screenText(first);
    type(first, "Q");
    ASSERT_TRUE(waitForExit(first));
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(first.directory) / "save.qv"));
    EXPECT_EQ(screenOfASecondRun(first.directory), left);
}

// The window closed or the program told to stop: the state is saved as by Q.
TEST(SavedSession, HangUpAndStopSignalsSaveTheSession) {
    for (const int signal : {SIGHUP, SIGTERM, SIGUSR1}) {
        SCOPED_TRACE(signal);
        PtySession first;
        SessionOptions options;
        options.arguments = {};
        startSession(first, options);
        ASSERT_TRUE(waitUntil(first, [&] { return firstScreenComplete(first); })) << screenText(first);
        typeSomeWork(first);
        const std::string left = screenText(first);
        if (signal == SIGHUP) {
            hangUp(first);
        } else {
            sendSignal(first, signal);
        }
        ASSERT_TRUE(waitForExit(first));
        EXPECT_TRUE(WIFSIGNALED(first.waitStatus) && WTERMSIG(first.waitStatus) == signal) << first.waitStatus;
        EXPECT_EQ(screenOfASecondRun(first.directory), left);
    }
}

// Closing a window sends stop signals within milliseconds of each other, to
// the program and to the shell it was typed at: the later ones must not cut
// the save the first one started short.
TEST(SavedSession, StopSignalsCloseTogetherStillSaveTheSession) {
    struct Pair {
        int first, second;
        bool throughShell;  // both to the process group of a shell running the program
    };
    const Pair pairs[] = {{SIGHUP, SIGTERM, false}, {SIGINT, SIGQUIT, false}, {SIGTERM, SIGTERM, false},
                          {SIGHUP, SIGHUP, true},   {SIGHUP, SIGTERM, true}};
    for (const Pair& pair : pairs) {
        for (const int gap : {0, 1, 10}) {
            SCOPED_TRACE(std::string(strsignal(pair.first)) + " then " + strsignal(pair.second) + " " +
                         std::to_string(gap) + " ms later" + (pair.throughShell ? ", through a shell" : ""));
            PtySession first;
            SessionOptions options;
            options.arguments = {};
            options.throughShell = pair.throughShell;
            startSession(first, options);
            ASSERT_TRUE(waitUntil(first, [&] { return firstScreenComplete(first); })) << screenText(first);
            typeSomeWork(first);
            const std::string left = screenText(first);
            const auto send = pair.throughShell ? signalProcessGroup : sendSignal;
            send(first, pair.first);
            if (gap > 0) std::this_thread::sleep_for(std::chrono::milliseconds(gap));
            send(first, pair.second);
            ASSERT_TRUE(waitForTerminalClosed(first));
            ASSERT_TRUE(waitForExit(first));
            EXPECT_TRUE(WIFSIGNALED(first.waitStatus)) << first.waitStatus;
            EXPECT_EQ(screenOfASecondRun(first.directory), left);
        }
    }
}

// A quit sequence that cannot finish (here its output to a terminal that
// was told to stop, Ctrl-S) still ends some seconds after a second signal;
// the save it did before stays.
TEST(SavedSession, AQuitSequenceStuckInItsOutputEndsAfterASecondSignal) {
    PtySession first;
    SessionOptions options;
    options.arguments = {};
    startSession(first, options);
    ASSERT_TRUE(waitUntil(first, [&] { return firstScreenComplete(first); })) << screenText(first);
    typeSomeWork(first);
    const std::string left = screenText(first);
    termios modes{};
    ASSERT_EQ(tcgetattr(first.master, &modes), 0);
    modes.c_iflag |= IXON;
    ASSERT_EQ(tcsetattr(first.master, TCSANOW, &modes), 0);
    type(first, "\x13");
    sendSignal(first, SIGHUP);
    sendSignal(first, SIGTERM);
    ASSERT_TRUE(waitForExit(first, Milliseconds(10000)));
    EXPECT_TRUE(WIFSIGNALED(first.waitStatus)) << first.waitStatus;
    EXPECT_EQ(screenOfASecondRun(first.directory), left);
}

TEST(SavedSession, SlashNNeitherReadsNorWrites) {
    PtySession first;
    SessionOptions options;
    options.arguments = {};
    startSession(first, options);
    ASSERT_TRUE(waitUntil(first, [&] { return firstScreenComplete(first); })) << screenText(first);
    typeSomeWork(first);
    type(first, "Q");
    ASSERT_TRUE(waitForExit(first));
    const std::string saveFile = (std::filesystem::path(first.directory) / "save.qv").string();
    const std::string written = contents(saveFile);

    PtySession plain;
    SessionOptions withoutFiles;
    withoutFiles.directory = first.directory;  // "/n" is the default
    startSession(plain, withoutFiles);
    ASSERT_TRUE(waitUntil(plain, [&] { return firstScreenComplete(plain); })) << screenText(plain);
    EXPECT_TRUE(waitForText(plain, 1, 1, "Greek mode")) << screenText(plain);
    type(plain, "7\rQ");
    ASSERT_TRUE(waitForExit(plain));
    EXPECT_EQ(contents(saveFile), written);
}

// A FIFO or a terminal in the save file's place is no save file: the run
// starts from the defaults without waiting for anyone to write to it, and
// the save at Q fails, and says so, rather than replace it.
TEST(SavedSession, AFifoOrATerminalAsTheSaveFileNeitherBlocksNorIsReplaced) {
    struct Stand {
        const char* what;
        void (*make)(const std::string& path);
    };
    const Stand stands[] = {
        {"FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"link to /dev/tty", [](const std::string& path) { std::filesystem::create_symlink("/dev/tty", path); }},
    };
    for (const Stand& stand : stands) {
        SCOPED_TRACE(stand.what);
        std::string directory = (std::filesystem::temp_directory_path() / "talmorix-e2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(directory.data()), nullptr);
        const std::filesystem::path saveFile = std::filesystem::path(directory) / "save.qv";
        stand.make(saveFile.string());
        {
            PtySession session;
            SessionOptions options;
            options.arguments = {};
            options.directory = directory;
            startSession(session, options);
            ASSERT_TRUE(waitUntil(session, [&] { return firstScreenComplete(session); })) << screenText(session);
            EXPECT_TRUE(waitForText(session, 1, 1, "Greek mode")) << screenText(session);
            type(session, "7\rQ");
            ASSERT_TRUE(waitForExit(session));
            EXPECT_TRUE(WIFEXITED(session.waitStatus) && WEXITSTATUS(session.waitStatus) == 1) << session.waitStatus;
            EXPECT_NE(session.transcript.find("talmorix: the state could not be saved: save.qv is not a regular file"),
                      std::string::npos);
        }
        const auto kind = std::filesystem::symlink_status(saveFile).type();
        EXPECT_TRUE(kind == std::filesystem::file_type::fifo || kind == std::filesystem::file_type::symlink);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory), {}), 1) << "nothing beside it";
        std::filesystem::remove_all(directory);
    }
}

// A save that fails at Q or at a stop signal is said on standard error once
// the terminal is given back, and Q then ends with status 1. A file size
// limit stands in for a full disk: the write fails half way as it would.
TEST(SavedSession, ASaveThatFailsIsReportedAfterTheTerminalIsGivenBack) {
    struct Failure {
        const char* what;
        bool readOnly;  // else a file size limit below the save file's size
        bool byQ;       // else by SIGTERM
        const char* reason;
    };
    const Failure failures[] = {
        {"read-only save.qv, Q", true, true, "save.qv is read-only"},
        {"read-only save.qv, SIGTERM", true, false, "save.qv is read-only"},
        {"a full disk, Q", false, true, "cannot write save.qv: File too large"},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        PtySession first;
        SessionOptions options;
        options.arguments = {};
        startSession(first, options);
        ASSERT_TRUE(waitUntil(first, [&] { return firstScreenComplete(first); })) << screenText(first);
        type(first, "Q");
        ASSERT_TRUE(waitForExit(first));
        const std::string saveFile = (std::filesystem::path(first.directory) / "save.qv").string();
        const std::string before = contents(saveFile);
        if (failure.readOnly) {
            ASSERT_EQ(chmod(saveFile.c_str(), 0444), 0);
        }

        PtySession second;
        options.directory = first.directory;
        rlimit size{};
        getrlimit(RLIMIT_FSIZE, &size);
        const rlimit small{1000, size.rlim_max};
        if (!failure.readOnly) setrlimit(RLIMIT_FSIZE, &small);
        startSession(second, options);
        if (!failure.readOnly) setrlimit(RLIMIT_FSIZE, &size);
        ASSERT_TRUE(waitUntil(second, [&] { return firstScreenComplete(second); })) << screenText(second);
        typeSomeWork(second);
        if (failure.byQ) {
            type(second, "Q");
        } else {
            sendSignal(second, SIGTERM);
        }
        ASSERT_TRUE(waitForExit(second));
        if (failure.byQ) {
            EXPECT_TRUE(WIFEXITED(second.waitStatus) && WEXITSTATUS(second.waitStatus) == 1) << second.waitStatus;
        } else {
            EXPECT_TRUE(WIFSIGNALED(second.waitStatus) && WTERMSIG(second.waitStatus) == SIGTERM) << second.waitStatus;
        }
        const std::string message = std::string("talmorix: the state could not be saved: ") + failure.reason + "\r\n";
        const std::size_t said = second.transcript.find(message);
        ASSERT_NE(said, std::string::npos) << second.transcript.substr(second.transcript.size() - 200);
        EXPECT_GT(said, second.transcript.rfind(kLeaveAlternateScreen)) << "said after the terminal is given back";
        EXPECT_EQ(contents(saveFile), before);
        std::filesystem::directory_iterator left(first.directory);
        EXPECT_EQ(std::distance(left, {}), 1) << "no temporary file left";
    }
}

}  // namespace
}  // namespace talmorix::e2e
