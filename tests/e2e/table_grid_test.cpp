// `talmorix table` with two arguments: a computed grid, a grid file compared
// cell by cell, and what it says of a grid it cannot read.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pty_harness.h"

namespace talmorix::e2e {
namespace {

struct GridFile {
    std::string path;
    explicit GridFile(const std::string& text) {
        char pattern[] = "/tmp/talmorix-grid-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd >= 0) close(fd);
        path = pattern;
        std::ofstream(path, std::ios::binary) << text;
    }
    ~GridFile() { unlink(path.c_str()); }
};

std::vector<std::string> with(std::vector<std::string> words, std::initializer_list<std::string> more) {
    words.insert(words.end(), more);
    return words;
}

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A latitude-like grid: the sine of the first argument times the second.
const std::vector<std::string> kKeys = {"table", "--keys", "si *", "--places", "2"};
const std::vector<std::string> kRange = {"--from", "0", "--to", "90", "--step", "30"};
const std::vector<std::string> kRange2 = {"--from2", "0", "--to2", "5", "--step2", "2;30"};

const char* const kGrid =
    "x\\y      0    2;30        5\n"
    "0    0;0,0   0;0,0    0;0,0\n"
    "30   0;0,0  1;15,0   2;30,0\n"
    "60   0;0,0  2;9,54  4;19,48\n"
    "90   0;0,0  2;30,0    5;0,0\n";

std::vector<std::string> computed(std::initializer_list<std::string> more) {
    std::vector<std::string> words = kKeys;
    words.insert(words.end(), kRange.begin(), kRange.end());
    words.insert(words.end(), kRange2.begin(), kRange2.end());
    words.insert(words.end(), more);
    return words;
}

TEST(TableGrid, AComputedGridIsItsOwnFileAndReadsBackWithNoDifference) {
    const PlainRun run = runWithoutTerminal(computed({}));
    ASSERT_EQ(exitStatus(run), 0) << run.standardError;
    EXPECT_EQ(run.standardOutput, std::string("# keys \"si *\", mode G, radius 1, degrees, 2 places, rounded\n") + kGrid);
    // The second argument in a memory field gives the same grid.
    const PlainRun field = runWithoutTerminal(
        with({"table", "--places", "2"}, {"--keys", "si rc3 *", "--arg2", "3", "--from", "0", "--to", "90", "--step", "30", "--from2", "0",
                     "--to2", "5", "--step2", "2;30"}));
    ASSERT_EQ(exitStatus(field), 0) << field.standardError;
    EXPECT_TRUE(holds(field.standardOutput, kGrid)) << field.standardOutput;

    // Differences along each row and down each column.
    const PlainRun differences = runWithoutTerminal(computed({"--differences"}));
    EXPECT_TRUE(holds(differences.standardOutput,
                      "# first differences along each row:\n"
                      "# x\\y  0    2;30       5\n"
                      "# 0            0       0\n"
                      "# 30        1;15    1;15\n"
                      "# 60      2;9,54  2;9,54\n"
                      "# 90        2;30    2;30\n"))
        << differences.standardOutput;
    EXPECT_TRUE(holds(differences.standardOutput, "# second differences down each column:\n")) << differences.standardOutput;

    GridFile file(run.standardOutput);
    for (const char* option : {"--compare", "--compare-grid"}) {
        const PlainRun back = runWithoutTerminal(with(kKeys, {option, file.path}));
        ASSERT_EQ(exitStatus(back), 0) << back.standardError;
        EXPECT_TRUE(holds(back.standardOutput, "# compared 12, missing 0\n# d = 0: 12, |d| = 1: 0, |d| >= 2: 0\n"))
            << option << "\n" << back.standardOutput;
        EXPECT_TRUE(holds(back.standardOutput, "#  0  ...\n# 30  ...\n# 60  ...\n# 90  ...\n")) << back.standardOutput;
    }
}

TEST(TableGrid, PlantedCellsGiveExactlyTheirDifferences) {
    GridFile file(
        "# two cells miscopied, one missing\n"
        "x\\y      0    2;30        5\n"
        "0    0;0,0   0;0,0    0;0,0\n"
        "30   0;0,0  1;15,0   2;30,0\n"
        "60   0;0,0  2;9,56        -\n"
        "90   0;0,0  2;30,0    5;0,1\n");
    const PlainRun run = runWithoutTerminal(with(kKeys, {"--compare", file.path}));
    ASSERT_EQ(exitStatus(run), 0) << run.standardError;
    const std::string& out = run.standardOutput;
    // d = 2 in the last place stands out from nothing: no place is named.
    EXPECT_TRUE(holds(out, "\n60   0;0,0 0  2;9,54 2 **          -\n")) << out;
    EXPECT_TRUE(holds(out, "\n90   0;0,0 0     2;30,0 0  5;0,0 1 *\n")) << out;
    EXPECT_TRUE(holds(out, "# compared 11, missing 1\n# d = 0: 9, |d| = 1: 1, |d| >= 2: 1\n"
                           "# |d| >= 2 at: 60 | 2;30 (**)\n# largest |d|: 2 at 60 | 2;30\n"))
        << out;
    EXPECT_TRUE(holds(out, "# row 60: compared 2, missing 1; d = 0: 1, |d| = 1: 0, |d| >= 2: 1; largest |d|: 2\n"));
    EXPECT_TRUE(holds(out, "# column 5: compared 3, missing 1; d = 0: 2, |d| = 1: 1, |d| >= 2: 0; largest |d|: 1\n"));
    EXPECT_TRUE(holds(out, "#  0  ...\n# 30  ...\n# 60  .#?\n# 90  ..+\n")) << out;

    const PlainRun tsv = runWithoutTerminal(with(kKeys, {"--compare", file.path, "--format", "tsv"}));
    EXPECT_TRUE(holds(tsv.standardOutput, "60\t2;30\t2;9,54\t2;9,56\t2\t**\n60\t5\t4;19,48\t-\t\t\n")) << tsv.standardOutput;
    EXPECT_TRUE(holds(tsv.standardError, "# largest |d|: 2 at 60 | 2;30\n"));

    const PlainRun json = runWithoutTerminal(with(kKeys, {"--compare", file.path, "--format", "json"}));
    EXPECT_TRUE(holds(json.standardOutput,
                      "{\"argument\": \"90\", \"cells\": [{\"argument 2\": \"0\", \"computed\": \"0;0,0\", \"table\": "
                      "\"0;0,0\", \"d\": 0, \"mark\": \"\"}"))
        << json.standardOutput;

    const std::string plot = file.path + ".svg";
    const PlainRun plotted = runWithoutTerminal(with(kKeys, {"--compare", file.path, "--plot", plot}));
    EXPECT_EQ(exitStatus(plotted), 0) << plotted.standardError;
    std::ifstream svg(plot);
    const std::string picture((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
    unlink(plot.c_str());
    EXPECT_TRUE(holds(picture, "<title>90 | 5: computed 5;0,0, table 5;0,1, d = 1 *</title>")) << picture;

    const PlainRun map = runWithoutTerminal(with(kKeys, {"--compare", file.path, "--map-only"}));
    EXPECT_EQ(map.standardOutput.substr(map.standardOutput.find('\n') + 1), " 0  ...\n30  ...\n60  .#?\n90  ..+\n");
}

TEST(TableGrid, AGridItCannotReadIsToldLineByLineAndTheRestCompared) {
    GridFile file(
        "x\\y\t0\t2;30\t5\n"
        "0\t0;0,0\t0;0,0\t0;0,0\n"
        "30\t0;0,0\t1;15,0\n"
        "60\t0;0,0\t\t4;19,48\n"
        "90\t0;0,0\t2;3x\t5;0,0\n");
    const PlainRun run = runWithoutTerminal(with(kKeys, {"--compare-grid", file.path}));
    EXPECT_EQ(exitStatus(run), 1);
    EXPECT_EQ(run.standardError, file.path + ":3: 2 cells where the head has 3\n" + file.path +
                                     ":4: column 3 (2;30) is empty\n" + file.path +
                                     ":5: column 3 (2;30): the value 2;3x: \"x\" is not part of a number\n");
    EXPECT_TRUE(holds(run.standardOutput, "# compared 7, missing 0, unreadable 5\n")) << run.standardOutput;
    EXPECT_TRUE(holds(run.standardOutput, "#  0  ...\n# 30  ???\n# 60  .?.\n# 90  .?.\n")) << run.standardOutput;
}

TEST(TableGrid, UsageMistakesExitTwo) {
    GridFile one("0  0;0\n30  0;30\n");
    GridFile grid(kGrid);
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {with(kKeys, {"--from", "0", "--to", "1", "--step", "1", "--from2", "0"}), "--from2, --to2 and --step2 go together"},
        {with(kKeys, {"--compare", grid.path, "--from2", "0", "--to2", "1", "--step2", "1"}), "compute a grid"},
        {with(kKeys, {"--compare", one.path, "--arg2", "3"}), "--arg2 goes with two arguments: " + one.path + " has one"},
        {with(kKeys, {"--from", "0", "--to", "1", "--step", "1", "--arg2", "3"}), "--arg2 goes with two arguments"},
        {computed({"--arg2", "3", "--set", "3=1"}), "memory 3 is both --set and --arg2"},
        {with(kKeys, {"--compare-grid", grid.path, "--compare", one.path}), "--compare-grid takes one file"},
        {with(kKeys, {"--compare-grid", grid.path, "--differences", "--format", "tsv"}),
         "--differences of a grid is written in text alone"},
        {with(kKeys, {"--compare", grid.path, "--fit", "1=0..1/1"}), grid.path + " is a grid: --fit takes tables of one argument"},
        {computed({"--from2", "0", "--to2", "1000", "--step2", "0;0,1"}), "more than 1000000"},
    };
    for (const auto& [words, message] : cases) {
        const PlainRun run = runWithoutTerminal(words);
        EXPECT_EQ(exitStatus(run), 2) << message;
        EXPECT_TRUE(holds(run.standardError, message)) << run.standardError;
        EXPECT_EQ(run.standardOutput, "") << message;
    }
}

}  // namespace
}  // namespace talmorix::e2e
