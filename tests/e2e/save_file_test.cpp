// The save file in a real run: what one run leaves, the next one shows,
// whether it ended through Q or through its terminal going away.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "calculator_session.h"
#include "pty_harness.h"

namespace talmorix::e2e {
namespace {

const std::string kAltD = "\x1b" "d";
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
TEST(SavedSession, HangUpAndTerminateSaveTheSession) {
    for (const int signal : {SIGHUP, SIGTERM}) {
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
        EXPECT_TRUE(WIFEXITED(first.waitStatus) && WEXITSTATUS(first.waitStatus) == 0) << first.waitStatus;
        EXPECT_EQ(screenOfASecondRun(first.directory), left);
    }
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

}  // namespace
}  // namespace talmorix::e2e
