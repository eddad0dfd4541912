// Standard output that cannot take the data: a full disk is an error the run
// reports and ends with, a reader that went away a quiet end.
#include <sys/wait.h>

#include <string>

#include <gtest/gtest.h>

#include "pty_harness.h"

namespace talmorix::e2e {
namespace {

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

const std::string kTable = "talmorix table --keys ch --radius 60 --from 1 --to 3 --step '0;30'";
const std::string kDeclinations = "'" + std::string(TALMORIX_SOURCE_DIR) + "/examples/declinations.txt'";
const std::string kCompare = "talmorix table --keys 'si rc1 si * 60/ asi' --radius 60 --set '1=23;51,20' --compare " +
                             kDeclinations;

struct FullDiskCase {
    std::string command;
    const char* who;
};

TEST(StandardOutput, AFullDiskFailsEveryKindOfOutputWithItsReason) {
    const FullDiskCase cases[] = {
        {kTable, "talmorix table"},
        {kTable + " --format tsv", "talmorix table"},
        {kTable + " --format json", "talmorix table"},
        {kCompare + " --format csv", "talmorix table"},
        {"talmorix table --keys 'si rc1 si * 60/ asi' --radius 60 --compare " + kDeclinations +
             " --fit '1=23;51..23;52/0;0,10' --jobs 2",
         "talmorix table"},
        {"talmorix table --help", "talmorix table"},
        {"printf '1;30\\n' | talmorix --play - /n", "talmorix"},
        {"printf '1;30\\nQ' | talmorix --play - /n --colours", "talmorix"},
        {"talmorix --help", "talmorix"},
        {"talmorix --version", "talmorix"},
    };
    for (const FullDiskCase& c : cases) {
        const PlainRun run = runInShell(c.command + " >/dev/full");
        EXPECT_EQ(exitStatus(run), 3) << c.command << "\n" << run.standardError;
        EXPECT_TRUE(endsWith(run.standardError,
                             std::string(c.who) + ": write error on standard output: No space left on device\n"))
            << c.command << "\n" << run.standardError;
    }
}

// A table of some 300 kB, more than a pipe holds, so the writer meets the
// closed end whether the signal ends it or, ignored, the write fails.
TEST(StandardOutput, AReaderThatStopsEarlyEndsTheRunQuietly) {
    const std::string table = "talmorix table --keys ch --radius 60 --from 0 --to 90 --step '0;0,30' --format tsv";
    const PlainRun killed = runInShell(table + " | head -c 10 >/dev/null; echo \"${PIPESTATUS[0]}\"");
    EXPECT_EQ(killed.standardOutput, "141\n");
    EXPECT_EQ(killed.standardError, "# keys \"ch\", mode G, radius 60, degrees, all places, rounded\n");
    const PlainRun ignored = runInShell("trap '' PIPE; " + table + " | head -c 10 >/dev/null; echo \"${PIPESTATUS[0]}\"");
    EXPECT_EQ(ignored.standardOutput, "0\n");
    EXPECT_EQ(ignored.standardError, "# keys \"ch\", mode G, radius 60, degrees, all places, rounded\n");
}

}  // namespace
}  // namespace talmorix::e2e
