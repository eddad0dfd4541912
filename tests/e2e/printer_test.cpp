// Alt-P in a real run against printers that do not behave: a command that
// never ends, a stop signal while the calculator waits for one, a FIFO
// nobody reads. The calculator never hangs on them and leaves no zombie.
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "calculator_session.h"
#include "pty_harness.h"
#include "test_texts.h"

namespace talmorix::e2e {
namespace {

using Clock = std::chrono::steady_clock;

const std::string kAltP = "\x1bp";
using test_texts::kPrinterNotReady;
constexpr int kXRow = 6;
constexpr Milliseconds kPrinterPatience{5000};
constexpr Milliseconds kLongerThanThePatience{9000};

bool firstScreenComplete(PtySession& session) {
    return cellsText(session, 25, 1, 14) == kIdlePrompt && cellsText(session, 22, 3, 3) == "└" &&
           cellsText(session, 25, 61, 79) == "F10  switch display";
}

std::string newDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "talmorix-printer-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// Started with file access, so that Alt-P prints and Q saves.
void startWithPrinter(PtySession& session, const std::string& printer, const std::string& directory = {}) {
    SessionOptions options;
    options.arguments = {};
    options.environment = {{"TALMORIX_PRINTER", printer}};
    options.directory = directory;
    startSession(session, options);
}

// Alt-P, S for the stack, and the key the printer question waits for.
void printStack(PtySession& session) {
    type(session, kAltP);
    ASSERT_TRUE(waitForTextAnywhere(session, "Print Stack")) << screenText(session);
    type(session, "S");
    ASSERT_TRUE(waitForTextAnywhere(session, "Turn the printer on")) << screenText(session);
    type(session, " ");
    ASSERT_TRUE(waitForText(session, 1, 25, kIdlePrompt)) << screenText(session);
}

// Children of `parent` that have ended and were never waited for.
int zombiesOf(pid_t parent) {
    int zombies = 0;
    DIR* processes = opendir("/proc");
    if (!processes) return -1;
    while (const dirent* entry = readdir(processes)) {
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const std::size_t close = line.rfind(')');  // the command name may hold blanks
        if (close == std::string::npos) continue;
        char state = 0;
        long parentId = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parentId) == 2 && state == 'Z' &&
            parentId == parent)
            ++zombies;
    }
    closedir(processes);
    return zombies;
}

// A job that outlives the wait is a printer not ready after about five
// seconds; the calculator takes keys again, and reaps the job once it ends.
TEST(Printer, ACommandThatDoesNotEndIsNotReadyAfterFiveSeconds) {
    PtySession session;
    startWithPrinter(session, "|sleep 7");
    ASSERT_TRUE(waitUntil(session, [&] { return firstScreenComplete(session); })) << screenText(session);
    const Clock::time_point asked = Clock::now();
    printStack(session);
    ASSERT_TRUE(waitForText(session, 4, kXRow, kPrinterNotReady, kLongerThanThePatience)) << screenText(session);
    const auto waited = std::chrono::duration_cast<Milliseconds>(Clock::now() - asked);
    EXPECT_GE(waited, kPrinterPatience - Milliseconds{500});
    EXPECT_LE(waited, kPrinterPatience + Milliseconds{2000});

    type(session, "x");
    ASSERT_TRUE(waitUntil(session, [&] { return rowText(session, kXRow).find("PRINTER") == std::string::npos; }))
        << screenText(session);
    type(session, "7\r");
    ASSERT_TRUE(waitUntil(session, [&] { return cellsText(session, kXRow, 4, 58).find('7') != std::string::npos; }))
        << screenText(session);

    // The job ends two seconds later on its own, and is reaped without a key.
    std::this_thread::sleep_until(asked + Milliseconds{8500});
    EXPECT_EQ(zombiesOf(session.child), 0);
    type(session, "Q");
    ASSERT_TRUE(waitForExit(session));
    EXPECT_TRUE(WIFEXITED(session.waitStatus) && WEXITSTATUS(session.waitStatus) == 0) << session.waitStatus;
}

// A stop signal while the calculator waits for the job runs the quit
// sequence at once, and the run ends of that signal.
TEST(Printer, AStopSignalDuringTheWaitQuitsAtOnce) {
    PtySession session;
    startWithPrinter(session, "|sleep 1000");
    ASSERT_TRUE(waitUntil(session, [&] { return firstScreenComplete(session); })) << screenText(session);
    type(session, "7\r");
    ASSERT_TRUE(waitUntil(session, [&] { return cellsText(session, kXRow, 4, 58).find('7') != std::string::npos; }));
    printStack(session);
    std::this_thread::sleep_for(Milliseconds{300});
    const Clock::time_point stopped = Clock::now();
    sendSignal(session, SIGTERM);
    ASSERT_TRUE(waitForExit(session, kPrinterPatience));
    EXPECT_LT(std::chrono::duration_cast<Milliseconds>(Clock::now() - stopped), Milliseconds{2000});
    EXPECT_TRUE(WIFSIGNALED(session.waitStatus) && WTERMSIG(session.waitStatus) == SIGTERM) << session.waitStatus;
    EXPECT_FALSE(session.alternateScreen);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(session.directory) / "save.qv"));
}

// Nobody reads the FIFO: the calculator starts all the same, and the report
// is a printer not ready at once.
TEST(Printer, AFifoWithoutAReaderNeitherBlocksStartUpNorPrinting) {
    const std::string directory = newDirectory();
    ASSERT_FALSE(directory.empty());
    const std::string fifo = directory + "/lp.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    PtySession session;
    startWithPrinter(session, fifo, directory);
    ASSERT_TRUE(waitUntil(session, [&] { return firstScreenComplete(session); })) << screenText(session);
    const Clock::time_point asked = Clock::now();
    printStack(session);
    ASSERT_TRUE(waitForText(session, 4, kXRow, kPrinterNotReady)) << screenText(session);
    EXPECT_LT(std::chrono::duration_cast<Milliseconds>(Clock::now() - asked), Milliseconds{2000});
    type(session, "xQ");
    ASSERT_TRUE(waitForExit(session));
    EXPECT_TRUE(WIFEXITED(session.waitStatus) && WEXITSTATUS(session.waitStatus) == 0) << session.waitStatus;
    std::filesystem::remove_all(directory);
}

// A print command that died leaves SIGPIPE to the writer; so does kill.
// Neither ends the calculator, with a printer or without one.
TEST(Printer, SigpipeNeverEndsTheCalculator) {
    struct Run {
        const char* what;
        bool withPrinter;
    };
    for (const Run run : {Run{"file printer", true}, Run{"/n", false}}) {
        SCOPED_TRACE(run.what);
        PtySession session;
        if (run.withPrinter) {
            startWithPrinter(session, "paper.txt");
        } else {
            startSession(session);
        }
        ASSERT_TRUE(waitUntil(session, [&] { return firstScreenComplete(session); })) << screenText(session);
        sendSignal(session, SIGPIPE);
        type(session, "7\r");
        ASSERT_TRUE(waitUntil(session, [&] { return cellsText(session, kXRow, 4, 58).find('7') != std::string::npos; }))
            << screenText(session);
        type(session, "Q");
        ASSERT_TRUE(waitForExit(session));
        EXPECT_TRUE(WIFEXITED(session.waitStatus) && WEXITSTATUS(session.waitStatus) == 0) << session.waitStatus;
    }
}

}  // namespace
}  // namespace talmorix::e2e
