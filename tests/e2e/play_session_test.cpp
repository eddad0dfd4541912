// The headless --play mode runs the same program on the same cells: a key
// script must leave the screen that the same keys leave in a real terminal.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "calculator_session.h"

namespace talmorix::e2e {
namespace {

// A key script in a file of its own, removed at the end.
struct ScriptFile {
    std::string path;
    explicit ScriptFile(const std::string& keys) {
        char pattern[] = "/tmp/talmorix-script-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd >= 0) close(fd);
        path = pattern;
        std::ofstream(path, std::ios::binary) << keys;
    }
    ~ScriptFile() { unlink(path.c_str()); }
};

std::string withoutFinalBreaks(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::string playedScreen(const std::string& script) {
    const ScriptFile file(script);
    const PlainRun run = runWithoutTerminal({"/n", "--play", file.path});
    EXPECT_TRUE(WIFEXITED(run.waitStatus) && WEXITSTATUS(run.waitStatus) == 0) << run.standardError;
    return withoutFinalBreaks(run.standardOutput);
}

struct ParityCase {
    const char* name;
    const char* script;    // as --play reads it
    const char* terminal;  // the same keys as a terminal sends them
};

void PrintTo(const ParityCase& c, std::ostream* out) { *out << "keys «" << c.script << "»"; }

const ParityCase kSessions[] = {
    {"ArithmeticMenusAndLayout", "1;30\n2*P<F1><F10>", "1;30\r2*P\x1bOP\x1b[21~"},
    {"EntryInEveryNotationAndModeChange", "12D1,23,20F2R3S15;30\n1,30;15<Alt-M>s<Up>",
     "12D1,23,20F2R3S15;30\r1,30;15\x1bms\x1b[A"},
    {"DecimalEntryAndConversion", "12.5\n3/<Alt-V><F4>", "12.5\r3/\x1bv\x1bOS"},
    {"MessageLeftOpen", "1\n0/", "1\r0/"},
};

class PlayParity : public ::testing::TestWithParam<ParityCase> {};

TEST_P(PlayParity, ScriptAndTerminalShowTheSameScreen) {
    const std::string expected = playedScreen(GetParam().script);
    PtySession session;
    startSession(session);
    type(session, GetParam().terminal);
    EXPECT_TRUE(waitUntil(session, [&] { return withoutFinalBreaks(screenText(session)) == expected; }))
        << "terminal:\n" << screenText(session) << "\nscript:\n" << expected;
}

INSTANTIATE_TEST_SUITE_P(Sessions, PlayParity, ::testing::ValuesIn(kSessions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Play, AnUnknownKeyNameIsReportedWithItsPositionBeforeAnythingRuns) {
    const ScriptFile file("12\n3<Bogus>+");
    const PlainRun run = runWithoutTerminal({"/n", "--play", file.path});
    EXPECT_TRUE(WIFEXITED(run.waitStatus) && WEXITSTATUS(run.waitStatus) == 2) << run.waitStatus;
    EXPECT_NE(run.standardError.find("line 2, column 2"), std::string::npos) << run.standardError;
    EXPECT_NE(run.standardError.find("<Bogus>"), std::string::npos) << run.standardError;
    EXPECT_EQ(run.standardOutput, "");
}

}  // namespace
}  // namespace talmorix::e2e
