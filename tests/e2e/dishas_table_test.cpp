// DISHAS table contents through `talmorix table`: read as compare tables,
// written with --format dishas and read back.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pty_harness.h"

namespace talmorix::e2e {
namespace {

// Plain substring search in which blanks, tabs and newlines count. A caller that wants a whole
// line has to put the newlines into `part`, as the tsv checks below do.
bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Whether a line of `text` holds these words, however aligned.
bool hasRow(const std::string& text, const std::string& words) {
    // Each line is cut at white space and rejoined with single blanks, so `words` must be
    // single-spaced with no blank at either end. The whole line has to match: a row expected
    // without a mark such as {f} fails if the program prints one.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string joined;
        for (std::string w; in >> w;) joined += (joined.empty() ? "" : " ") + w;
        if (joined == words) return true;
    }
    return false;
}

// `words` comes in by value, so a caller's list stays as it was and can serve as the base of
// several runs. The additions go at the end, which keeps "table" the first word when calls are
// nested.
std::vector<std::string> with(std::vector<std::string> words, const std::vector<std::string>& more) {
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

// The Parisian Alfonsine solar equation (BSD licence, notice beside it).
const std::string kSample = std::string(TALMORIX_SOURCE_DIR) + "/examples/dishas_table_content_180.json";

// The differences count units of the last place, here seconds. For argument 1, -0;02,10 less 1;0,0
// is -1;02,10, or -(3600 + 130) = -3730; for 20, 0;38,30 less 20;0,0 is 2310 - 72000 = -69690.
TEST(DishasTable, TheRealSampleIsComparedWithItsMirroredEntriesMarked) {
    // "0 +" leaves the argument, so d is the table's value less the argument.
    const std::vector<std::string> words = {"table", "--keys", "0 +", "--compare", kSample};
    const PlainRun run = runWithoutTerminal(words);
    ASSERT_EQ(exitStatus(run), 0) << run.standardError;
    const std::string& out = run.standardOutput;
    EXPECT_TRUE(hasRow(out, "01 1;0,0 -0;02,10 -3730 **")) << out;
    EXPECT_TRUE(hasRow(out, "20 20;0,0 0;38,30 -69690 ** {f}")) << "20 mirrors 18, the sign turned\n" << out;
    // Filled entries count as compared: the 18 listed on the next line, 20 to 37, and the 19 that
    // are not filled make 37.
    EXPECT_TRUE(holds(out, "# compared 37, missing 0\n"));
    EXPECT_TRUE(holds(out, "\n# filled by symmetry: 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37\n"));

    // Json has the cell's member instead of the mark, tsv the mark.
    const PlainRun json = runWithoutTerminal(with(words, {"--format", "json"}));
    EXPECT_TRUE(holds(json.standardOutput, R"("d": -69690, "mark": "**", "cell": {"comment":"","critical_apparatus":["","",""],"filled":true,"suggested":false}, "emendation": ""})"))
        << json.standardOutput;
    // The same member on an entry that was not filled: it is there with "filled":false, not left
    // out. The expected text stops after that field, so "suggested" is left open here.
    EXPECT_TRUE(holds(json.standardOutput, R"("mark": "**", "cell": {"comment":"","critical_apparatus":["","",""],"filled":false,)"));
    const PlainRun tsv = runWithoutTerminal(with(words, {"--format", "tsv"}));
    // The tabs are part of the expectation. The value and mark columns are followed by one more
    // tab, so the last field is present but empty.
    EXPECT_TRUE(holds(tsv.standardOutput, "\n20\t20;0,0\t0;38,30\t-69690\t** {f}\t\n")) << tsv.standardOutput;

    // Written back, it is the same table content: the filled entries left to its mirror.
    const PlainRun written = runWithoutTerminal(with(words, {"--format", "dishas"}));
    ASSERT_EQ(exitStatus(written), 0) << written.standardError;
    // The content goes back in through a file of its own, under another path than the sample's.
    // The equality below therefore also requires that the printed comparison does not depend on
    // the path.
    TableFile again(written.standardOutput);
    EXPECT_TRUE(holds(written.standardOutput, R"("target": [)")) << written.standardOutput;
    const PlainRun second = runWithoutTerminal({"table", "--keys", "0 +", "--compare", again.path});
    // Comparing the whole output covers the {f} marks and the "filled by symmetry" line too. Had
    // the mirrored values been written as ordinary entries, the numbers would agree but these
    // would be gone.
    EXPECT_EQ(second.standardOutput, out);
}

// Table contents of each kind: read, written and read again they give the
// same comparison, entries, marks and apparatus.
const char* const kOneArgument = R"({"source_value_original": {
    "args": {"argument1": [{"value": ["1"]}, {"value": ["2"]}, {"value": ["3"]}]},
    "entry": [{"value": ["1", "02", "50"], "comment": "worn", "suggested": false, "critical_apparatus": ["", "03 B", ""]},
              {"value": [], "comment": "", "suggested": false, "critical_apparatus": []},
              {"value": ["3", "08", "29"], "comment": "", "suggested": true, "critical_apparatus": ["", "", ""]}]},
  "entry_type_of_number": "sexagesimal", "entry_significant_fractional_place": "2",
  "argument1_type_of_number": "integer and sexagesimal", "argument1_significant_fractional_place": "0"})";

// Values in signs and degrees (0s 1;02,50 ...), and a mirror that fills 5
// and 6 with 180 less the values at 3 and 2: 176;51,32 is 5s 26;51,32.
const char* const kHistorical = R"({"source_value_original": {
    "args": {"argument1": [{"value": ["1"]}, {"value": ["2"]}, {"value": ["3"]}, {"value": ["4"]}]},
    "entry": [{"value": ["0", "01", "02", "50"]}, {"value": ["0", "02", "05", "40"], "critical_apparatus": ["", "", "", "39 A"]},
              {"value": ["0", "03", "08", "28"]}, {"value": ["0", "04", "11", "16"]}]},
  "entry_type_of_number": "historical", "entry_significant_fractional_place": "2",
  "argument1_type_of_number": "integer and sexagesimal", "argument1_significant_fractional_place": "0",
  "symmetries": [{"argument": 1, "symtype": "mirror", "sign": -1, "offset": 180, "source": [["2"], ["3"]], "target": [["5"]]}]})";

// Two arguments, a column filled by a mirror of the second.
const char* const kGrid = R"({"source_value_original": {
    "args": {"argument1": [{"value": ["10"]}, {"value": ["20"]}], "argument2": [{"value": ["1"]}, {"value": ["2"]}]},
    "entry": [[{"value": ["11"]}, {"value": ["12"], "comment": "blurred"}], [{"value": ["21"]}, {"value": ["22"]}]]},
  "entry_type_of_number": "integer and sexagesimal", "entry_significant_fractional_place": "0",
  "argument1_type_of_number": "integer and sexagesimal", "argument2_type_of_number": "integer and sexagesimal",
  "symmetries": [{"argument": 2, "symtype": "mirror"}]})";

// For each content the path is compare, write as dishas, compare what was written. The listed rows
// pin down the first comparison; the last check then holds the second to it as a whole, so a fault
// common to both readings would have to show in the rows.
TEST(DishasTable, ReadWrittenAndReadAgainGivesTheSameEntriesAndApparatus) {
    struct Case {
        const char* content;
        std::vector<std::string> keys;
        std::vector<std::string> rows;  // of the first comparison, however aligned
    };
    // The letters in braces follow the cell's data: a for apparatus, c for a comment, s for
    // suggested, f for filled. Entry 1 of kOneArgument has both a comment and an apparatus note,
    // hence {ac}. In the historical case 176;51,32 less 5;14,4 is 171;37,28, which is 617848
    // seconds. Grid rows print the computed value and the difference: at 10 and 3 the sum is 13,
    // the mirrored entry is 11, so -2.
    const Case cases[] = {
        {kOneArgument, {"--keys", "ch", "--radius", "60"}, {"1 1;2,50 1;02,50 0 {ac}", "3 3;8,28 3;08,29 1 * {s}"}},
        {kHistorical, {"--keys", "ch", "--radius", "60"},
         {"2 2;5,39 2;05,40 1 * {a}", "5 5;14,4 176;51,32 617848 ** {f}", "6 6;16,49 177;54,20 617851 ** {f}"}},
        // Column 3 mirrors column 1 on column 2.
        {kGrid, {"--keys", "+"}, {"10 11 0 12 0 {c} 13 -2 ** {f}", "20 21 0 22 0 23 -2 ** {f}"}},
    };
    for (const Case& c : cases) {
        TableFile content(c.content);
        const PlainRun first = runWithoutTerminal(with(with({"table"}, c.keys), {"--compare", content.path}));
        ASSERT_EQ(exitStatus(first), 0) << first.standardError;
        for (const std::string& row : c.rows) EXPECT_TRUE(hasRow(first.standardOutput, row)) << row << "\n" << first.standardOutput;
        const PlainRun written = runWithoutTerminal(with(with({"table"}, c.keys), {"--compare", content.path, "--format", "dishas"}));
        ASSERT_EQ(exitStatus(written), 0) << written.standardError;
        TableFile again(written.standardOutput);
        const PlainRun second = runWithoutTerminal(with(with({"table"}, c.keys), {"--compare", again.path}));
        ASSERT_EQ(exitStatus(second), 0) << second.standardError;
        EXPECT_EQ(second.standardOutput, first.standardOutput) << written.standardOutput;
    }
    // Entry 2 has an empty value list, so its row ends in "-" with no difference, and the computed
    // chord stands with fourteen fractional places where its neighbours have two. The temporary
    // TableFile lives until the end of the full expression, so it still exists while the program
    // runs.
    EXPECT_TRUE(hasRow(runWithoutTerminal({"table", "--keys", "ch", "--radius", "60", "--compare",
                                           TableFile(kOneArgument).path})
                           .standardOutput,
                       "2 2;5,39,26,22,29,28,32,52,36,57,38,40,53,40 -"));
}

// Tables the program computes itself must compare with no difference under the same keys. The
// second half does the same round trip for values that come from a grid file.
TEST(DishasTable, ComputedAndComparedTablesAndGridsWrittenReadBackWithNoDifference) {
    struct Case {
        std::vector<std::string> made;     // the run that writes a table content
        std::vector<std::string> compare;  // the keys that compare it
        const char* summary;
    };
    const std::vector<std::string> chords = {"--keys", "ch", "--radius", "60"};
    // The compare keys leave out the range and the places, so these can reach the second run
    // through the written content alone. From 1 to 30 by 0;30 gives 29 * 2 + 1 = 59 entries; the
    // grid has 7 rows (0 to 90 by 15) and 5 columns (4 to 6 by 0;30), so 35. The count at d = 0
    // equals the count compared, which leaves no entry that differs.
    const Case cases[] = {
        {with(chords, {"--places", "2", "--from", "1", "--to", "30", "--step", "0;30"}), chords, "# compared 59, missing 0\n# d = 0: 59,"},
        {{"--keys", "si *", "--places", "2", "--from", "0", "--to", "90", "--step", "15", "--from2", "4", "--to2", "6",
          "--step2", "0;30"},
         {"--keys", "si *"},
         "# compared 35, missing 0\n# d = 0: 35,"},
    };
    for (const Case& c : cases) {
        const PlainRun made = runWithoutTerminal(with(with({"table"}, c.made), {"--format", "dishas"}));
        ASSERT_EQ(exitStatus(made), 0) << made.standardError;
        TableFile content(made.standardOutput);
        const PlainRun compared = runWithoutTerminal(with(with({"table"}, c.compare), {"--compare", content.path}));
        EXPECT_EQ(exitStatus(compared), 0) << compared.standardError;
        EXPECT_TRUE(holds(compared.standardOutput, c.summary)) << compared.standardOutput;
    }
    // A grid file's own values, with a missing cell, written as a table content: the same grid.
    TableFile grid("x\\y  1       2\n10   0;11,00  0;12,30\n20   -        1;22,00\n");
    // The keys here are "+", yet the file's values are to be written, not the sums. At 10 and 2
    // the sum would be 12, and the check below would then see 43200 instead of 750.
    const PlainRun written = runWithoutTerminal({"table", "--keys", "+", "--compare", grid.path, "--format", "dishas"});
    ASSERT_EQ(exitStatus(written), 0) << written.standardError;
    EXPECT_TRUE(holds(written.standardOutput, R"("argument2_type_of_number": "integer and sexagesimal")"));
    TableFile content(written.standardOutput);
    // "0 *" makes each computed value zero, so d is the table's value itself: 0;12,30 is 12 * 60 +
    // 30 = 750. The missing cell at 20 and 1 must come back as "-" with empty difference and mark,
    // not as a zero.
    const PlainRun first = runWithoutTerminal({"table", "--keys", "0 *", "--compare", grid.path, "--format", "tsv"});
    const PlainRun second = runWithoutTerminal({"table", "--keys", "0 *", "--compare", content.path, "--format", "tsv"});
    EXPECT_EQ(second.standardOutput, first.standardOutput);
    EXPECT_TRUE(holds(second.standardOutput, "10\t2\t0;0,0\t0;12,30\t750\t**\n20\t1\t0\t-\t\t\n")) << second.standardOutput;
}

// Two grades of failure are told apart by exit status: 1 when one cell cannot be read but the rest
// is still compared, 2 when the run is refused or the file is no JSON object.
TEST(DishasTable, TwoArgumentsAreAGridAndFaultsAreTold) {
    TableFile grid(R"({"source_value_original": {
        "args": {"argument1": [{"value": ["10"]}, {"value": ["20"]}], "argument2": [{"value": ["1"]}, {"value": ["2"]}]},
        "entry": [[{"value": ["11"]}, {"value": ["13"]}], [{"value": ["20"]}, {"value": ["2x"]}]]},
      "entry_type_of_number": "integer and sexagesimal", "entry_significant_fractional_place": "0",
      "symmetries": [{"argument": 3, "symtype": "mirror"}]})");
    const PlainRun run = runWithoutTerminal({"table", "--keys", "+", "--compare", grid.path});
    EXPECT_EQ(exitStatus(run), 1);
    // The row of entries is the third line of the raw string, hence ":3:". Column 3 is the one for
    // second argument 2, since the first argument takes column 1.
    EXPECT_EQ(run.standardError, grid.path + ":3: column 3 (2): the value 2x (the place \"2x\" is not a number): \"x\" is "
                                             "not part of a number\n");
    // One sign for each cell, by the difference from the sum: 11 against 11 is ".", 13 against 12
    // is "+", 20 against 21 is "-", and the unreadable 2x is "?".
    EXPECT_TRUE(holds(run.standardOutput, "# 10  .+\n# 20  -?\n")) << run.standardOutput;
    EXPECT_TRUE(holds(run.standardOutput, "\n# a symmetry ({\"argument\":3,\"symtype\":\"mirror\"}) is not applied: it "
                                          "names neither argument\n"))
        << run.standardOutput;

    // Cut off in the middle of an object. The message names the file but no line or column, and is
    // compared in full.
    TableFile broken("{\"source_value_original\": {\"args\": ");
    const PlainRun bad = runWithoutTerminal({"table", "--keys", "+", "--compare", broken.path});
    EXPECT_EQ(exitStatus(bad), 2);
    EXPECT_EQ(bad.standardError, "talmorix table: " + broken.path + ": not a JSON object\n");

    // Each command line joins --format dishas with options it does not go with. The first still
    // reads `grid`, whose bad cell by itself gave status 1, so a 2 shows that the refusal takes
    // precedence. The vectors are spelled out because the loop cannot deduce an element type from
    // bare nested braces.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"table", "--keys", "+", "--compare-grid", grid.path, "--format", "dishas", "--map-only"},
          std::vector<std::string>{"table", "--keys", "+", "--mode", "D", "--from", "1", "--to", "2", "--step", "1",
                                   "--format", "dishas"},
          std::vector<std::string>{"table", "--keys", "+", "--from", "1", "--to", "2", "--step", "1", "--format", "dishas",
                                   "--numerals", "greek"}}) {
        const PlainRun refused = runWithoutTerminal(words);
        EXPECT_EQ(exitStatus(refused), 2);
        EXPECT_TRUE(holds(refused.standardError, "--format dishas writes")) << refused.standardError;
    }
}

}  // namespace
}  // namespace talmorix::e2e
