// DISHAS table contents through `talmorix table`: read as compare tables,
// written with --format dishas and read back.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pty_harness.h"

namespace talmorix::e2e {
namespace {

struct ContentFile {
    std::string path;
    explicit ContentFile(const std::string& text) {
        char pattern[] = "/tmp/talmorix-dishas-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd >= 0) close(fd);
        path = pattern;
        std::ofstream(path, std::ios::binary) << text;
    }
    ~ContentFile() { unlink(path.c_str()); }
};

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Whether a line of `text` holds these words, however aligned.
bool hasRow(const std::string& text, const std::string& words) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string joined;
        for (std::string w; in >> w;) joined += (joined.empty() ? "" : " ") + w;
        if (joined == words) return true;
    }
    return false;
}

// The Parisian Alfonsine solar equation (BSD licence, notice beside it).
const std::string kSample = std::string(TALMORIX_SOURCE_DIR) + "/examples/dishas_table_content_180.json";

TEST(DishasTable, TheRealSampleIsComparedWithItsMirroredEntries) {
    // "0 +" leaves the argument, so d is the table's value less the argument.
    const PlainRun run = runWithoutTerminal({"table", "--keys", "0 +", "--compare", kSample});
    ASSERT_EQ(exitStatus(run), 0) << run.standardError;
    const std::string& out = run.standardOutput;
    EXPECT_TRUE(hasRow(out, "01 1;0,0 -0;02,10 -3730 **")) << out;
    EXPECT_TRUE(hasRow(out, "20 20;0,0 0;38,30 -69690 **")) << "20 mirrors 18, the sign turned\n" << out;
    EXPECT_TRUE(holds(out, "# compared 37, missing 0\n"));
    EXPECT_TRUE(holds(out, "\n# filled by symmetry: 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37\n"));
}

TEST(DishasTable, ReadWrittenAndReadAgainGivesTheSameEntriesAndApparatus) {
    ContentFile content(R"({"source_value_original": {
        "args": {"argument1": [{"value": ["1"]}, {"value": ["2"]}, {"value": ["3"]}]},
        "entry": [{"value": ["1", "02", "50"], "comment": "worn", "suggested": false, "critical_apparatus": ["", "03 B", ""]},
                  {"value": [], "comment": "", "suggested": false, "critical_apparatus": []},
                  {"value": ["3", "08", "29"], "comment": "", "suggested": true, "critical_apparatus": ["", "", ""]}]},
      "entry_type_of_number": "sexagesimal", "entry_significant_fractional_place": "2",
      "argument1_type_of_number": "integer and sexagesimal", "argument1_significant_fractional_place": "0"})");
    const std::vector<std::string> chords = {"table", "--keys", "ch", "--radius", "60", "--compare"};
    auto words = chords;
    words.push_back(content.path);
    const PlainRun first = runWithoutTerminal(words);
    ASSERT_EQ(exitStatus(first), 0) << first.standardError;
    EXPECT_TRUE(hasRow(first.standardOutput, "3 3;8,28 3;08,29 1 *")) << first.standardOutput;
    EXPECT_TRUE(holds(first.standardOutput, "\n# suggested at 3\n# comment at 1: worn\n# apparatus at 1, place 2: 03 B\n")
                || holds(first.standardOutput, "\n# comment at 1: worn\n# apparatus at 1, place 2: 03 B\n# suggested at 3\n"))
        << first.standardOutput;

    words.insert(words.end(), {"--format", "dishas"});
    const PlainRun written = runWithoutTerminal(words);
    ASSERT_EQ(exitStatus(written), 0) << written.standardError;
    ContentFile again(written.standardOutput);
    auto back = chords;
    back.push_back(again.path);
    const PlainRun second = runWithoutTerminal(back);
    ASSERT_EQ(exitStatus(second), 0) << second.standardError;
    EXPECT_EQ(second.standardOutput, first.standardOutput);

    // A computed table written so reads back with d = 0 everywhere.
    const PlainRun computed =
        runWithoutTerminal({"table", "--keys", "ch", "--radius", "60", "--places", "2", "--from", "1", "--to", "30",
                            "--step", "0;30", "--format", "dishas"});
    ASSERT_EQ(exitStatus(computed), 0) << computed.standardError;
    ContentFile table(computed.standardOutput);
    const PlainRun compared = runWithoutTerminal({"table", "--keys", "ch", "--radius", "60", "--compare", table.path});
    EXPECT_TRUE(holds(compared.standardOutput, "# compared 59, missing 0\n# d = 0: 59,")) << compared.standardOutput;
}

TEST(DishasTable, TwoArgumentsAreAGridAndFaultsAreTold) {
    ContentFile grid(R"({"source_value_original": {
        "args": {"argument1": [{"value": ["10"]}, {"value": ["20"]}], "argument2": [{"value": ["1"]}, {"value": ["2"]}]},
        "entry": [[{"value": ["11"]}, {"value": ["13"]}], [{"value": ["20"]}, {"value": ["2x"]}]]},
      "entry_type_of_number": "integer and sexagesimal", "entry_significant_fractional_place": "0"})");
    const PlainRun run = runWithoutTerminal({"table", "--keys", "+", "--compare", grid.path});
    EXPECT_EQ(exitStatus(run), 1);
    EXPECT_EQ(run.standardError, grid.path + ":3: column 3 (2): the value 2x (the place \"2x\" is not a number): \"x\" is "
                                             "not part of a number\n");
    EXPECT_TRUE(holds(run.standardOutput, "# 10  .+\n# 20  -?\n")) << run.standardOutput;

    ContentFile broken("{\"source_value_original\": {\"args\": ");
    const PlainRun bad = runWithoutTerminal({"table", "--keys", "+", "--compare", broken.path});
    EXPECT_EQ(exitStatus(bad), 2);
    EXPECT_EQ(bad.standardError, "talmorix table: " + broken.path + ": not a JSON object\n");

    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"table", "--keys", "+", "--compare-grid", grid.path, "--format", "dishas"},
          std::vector<std::string>{"table", "--keys", "+", "--mode", "D", "--from", "1", "--to", "2", "--step", "1",
                                   "--format", "dishas"}}) {
        const PlainRun refused = runWithoutTerminal(words);
        EXPECT_EQ(exitStatus(refused), 2);
        EXPECT_TRUE(holds(refused.standardError, "--format dishas writes")) << refused.standardError;
    }
}

}  // namespace
}  // namespace talmorix::e2e
