// `talmorix table` as scripts use it: data on standard output, messages on
// standard error, and exit statuses they can trust.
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

const std::string kDeclinations = std::string(TALMORIX_SOURCE_DIR) + "/examples/declinations.txt";
const std::vector<std::string> kDeclination = {"table",    "--keys", "si rc1 si * 60/ asi", "--radius", "60",
                                               "--places", "2",      "--compare",           kDeclinations};

std::vector<std::string> with(std::vector<std::string> words, std::initializer_list<std::string> more) {
    words.insert(words.end(), more);
    return words;
}

// The marked entries of a compared table in text form: argument and mark
// (a fit's column of values follows the mark).
std::vector<std::string> markedEntries(const std::string& output) {
    std::vector<std::string> marked;
    for (const std::string& line : linesOf(output)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::vector<std::string> columns;
        for (std::string w; words >> w;) columns.push_back(w);
        if (columns.size() >= 5 && columns[4][0] == '*') marked.push_back(columns[0] + " " + columns[4]);
    }
    return marked;
}

TEST(TableCommand, DeclinationsCompareMarksExactlyThePlantedErrors) {
    const PlainRun run = runWithoutTerminal(with(kDeclination, {"--set", "1=23;51,20"}));
    ASSERT_EQ(exitStatus(run), 0) << run.standardError;
    EXPECT_EQ(run.standardError, "");
    // The seconds of 42 and 63 are not read: the last place alone explains
    // any difference, and these do not stand out from the other two.
    EXPECT_EQ(markedEntries(run.standardOutput), (std::vector<std::string>{"17 **[1]", "42 **", "63 **"}));
    EXPECT_NE(run.standardOutput.find("\n17          6;47,27   6;41,27   -360  **[1]  minutes 47 for 41\n"),
              std::string::npos)
        << run.standardOutput;
    EXPECT_NE(run.standardOutput.find("# compared 90, missing 0\n# d = 0: 87, |d| = 1: 0, |d| >= 2: 3\n"),
              std::string::npos);
}

TEST(TableCommand, DeclinationsFitFindsTheObliquity) {
    const PlainRun run = runWithoutTerminal(with(kDeclination, {"--fit", "1=23;30..24;0/0;0,10"}));
    ASSERT_EQ(exitStatus(run), 0) << run.standardError;
    const std::vector<std::string> lines = linesOf(run.standardOutput);
    ASSERT_GT(lines.size(), 8u);
    EXPECT_EQ(lines[0].rfind("# fit of memory 1 over 23;30..24;0/0;0,10: 181 values", 0), 0u) << lines[0];
    EXPECT_EQ(lines[2].rfind("23;51,20  3 ", 0), 0u) << lines[2];
    EXPECT_EQ(markedEntries(run.standardOutput), (std::vector<std::string>{"17 **[1]", "42 **", "63 **"}));

    const PlainRun tsv = runWithoutTerminal(with(kDeclination, {"--fit=1=23;30..24;0/0;0,10", "--format=tsv", "--jobs=3"}));
    ASSERT_EQ(exitStatus(tsv), 0) << tsv.standardError;
    // For other programs every value of the grid, ranked, with its own count.
    const std::vector<std::string> ranked = linesOf(tsv.standardOutput);
    ASSERT_EQ(ranked.size(), 181u) << tsv.standardOutput;
    EXPECT_EQ(ranked[0], "23;51,20\t3\t131300\t360");
    EXPECT_EQ(ranked[1], "23;51,10\t87\t133950\t357");
    EXPECT_EQ(ranked[180].rfind("23;30\t90\t", 0), 0u) << ranked[180];
    EXPECT_NE(tsv.standardError.find("|d| >= 2 at: 17 (**[1]), 42 (**), 63 (**)"), std::string::npos)
        << tsv.standardError;

    // However many workers share the grid, the same ranking comes out, ties
    // in their grid order.
    const PlainRun alone = runWithoutTerminal(with(kDeclination, {"--fit=1=23;30..24;0/0;0,10", "--format=tsv", "--jobs=1"}));
    EXPECT_EQ(alone.standardOutput, tsv.standardOutput);
    EXPECT_EQ(alone.standardError, tsv.standardError);

    // The best five of the text, found by workers that give a value up once
    // it is worse than the fifth best, are the head of the whole ranking.
    const PlainRun text = runWithoutTerminal(with(kDeclination, {"--fit=1=23;30..24;0/0;0,10", "--jobs=4"}));
    const std::vector<std::string> shown = linesOf(text.standardOutput);
    ASSERT_GT(shown.size(), 7u);
    for (int i = 0; i < 5; ++i) {
        std::istringstream words(shown[static_cast<size_t>(i) + 2]);
        std::string value, count, sum, largest;
        words >> value >> count >> sum >> largest;
        EXPECT_EQ(value + "\t" + count + "\t" + sum + "\t" + largest, ranked[static_cast<size_t>(i)]);
    }
}

// A table's last place moved by one at a few entries: small errors, which no
// estimator mistakes for the model.
std::string withPlantedUnits(const std::string& tsv, const std::vector<int>& lines) {
    std::vector<std::string> rows = linesOf(tsv);
    for (int line : lines) {
        std::string& row = rows[static_cast<size_t>(line - 1)];
        const size_t last = row.find_last_of(",;") + 1;
        const int place = std::stoi(row.substr(last));
        row = row.substr(0, last) + std::to_string(place < 59 ? place + 1 : place - 1);
    }
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

std::string fitLineAfter(const std::string& output, const std::string& start) {
    for (const std::string& line : linesOf(output))
        if (line.rfind(start, 0) == 0) return line;
    return "";
}

// One parameter: every estimator gives back the obliquity, the values that
// reproduce the table as well, and exactly the planted entries as outliers.
TEST(TableCommand, EachEstimatorFindsTheParameterItsIntervalAndThePlantedEntries) {
    const PlainRun made = runWithoutTerminal({"table", "--keys", "si rc1 si * 60/ asi", "--radius", "60", "--set",
                                              "1=23;51,20", "--places", "2", "--from", "1", "--to", "90", "--step", "1",
                                              "--format", "tsv"});
    const TableFile file(withPlantedUnits(made.standardOutput, {8, 50, 77}));
    for (const char* criterion : {"errors", "squares", "minimax"}) {
        SCOPED_TRACE(criterion);
        const PlainRun run = runWithoutTerminal({"table", "--keys", "si rc1 si * 60/ asi", "--radius", "60", "--compare",
                                                 file.path, "--fit", "1=23;50..23;53/0;0,1", "--criterion", criterion});
        ASSERT_EQ(exitStatus(run), 0) << run.standardError;
        const std::vector<std::string> lines = linesOf(run.standardOutput);
        ASSERT_GT(lines.size(), 12u);
        EXPECT_EQ(lines[2], "23;51,20  3       3                 1") << run.standardOutput;
        EXPECT_EQ(fitLineAfter(run.standardOutput, "# whole grid"),
                  std::string("# whole grid: 181 of 181 values computed; ranked by ") + criterion);
        EXPECT_EQ(fitLineAfter(run.standardOutput, "# memory 1 "), "# memory 1 reaches the best score for 23;51,20 (1 value)");
        EXPECT_EQ(fitLineAfter(run.standardOutput, "# outliers"), "# outliers: 8, 50, 77");
        // Each entry's own values: an early entry hardly moves with the
        // obliquity, the last one moves most; a planted one fits elsewhere.
        EXPECT_EQ(fitLineAfter(run.standardOutput, "1  "), "1           0;24,16   0;24,16   0        23;50,56..23;51,57");
        EXPECT_EQ(fitLineAfter(run.standardOutput, "90  "), "90          23;51,20  23;51,20  0        23;51,20");
    }
    const PlainRun json = runWithoutTerminal({"table", "--keys", "si rc1 si * 60/ asi", "--radius", "60", "--compare",
                                              file.path, "--fit", "1=23;50..23;53/0;0,1", "--format", "json"});
    ASSERT_EQ(exitStatus(json), 0) << json.standardError;
    EXPECT_NE(json.standardOutput.find("\"search\": \"whole grid\", \"candidates\": 181, \"computed\": 181, "
                                       "\"criterion\": \"errors\", \"best score for\": {\"1\": \"23;51,20\"}, "
                                       "\"outliers\": [\"8\", \"50\", \"77\"]"),
              std::string::npos)
        << json.standardOutput;
    EXPECT_NE(json.standardOutput.find("{\"argument\": \"90\", \"fits for\": \"23;51,20\"}"), std::string::npos);
    const PlainRun tsv = runWithoutTerminal({"table", "--keys", "si rc1 si * 60/ asi", "--radius", "60", "--compare",
                                             file.path, "--fit", "1=23;50..23;53/0;0,1", "--format", "tsv"});
    EXPECT_NE(tsv.standardError.find("\n# outliers: 8, 50, 77\n"), std::string::npos) << tsv.standardError;
    EXPECT_NE(tsv.standardError.find("\n# 1 fits for 23;50,56..23;51,57\n"), std::string::npos) << tsv.standardError;
}

// Two parameters of a solar equation, the eccentricity and the apogee,
// searched jointly; the grid small enough to be searched whole.
TEST(TableCommand, TwoParametersAreFoundJointlyByEachEstimator) {
    const std::string keys = "rc2 - st3 si rc1 * rc3 co rc1 * 60+ / ata";
    const PlainRun made = runWithoutTerminal({"table", "--keys", keys, "--set", "1=2;17,23", "--set", "2=71;13",
                                              "--places", "2", "--from", "0", "--to", "356", "--step", "4", "--format",
                                              "tsv"});
    const TableFile file(withPlantedUnits(made.standardOutput, {10, 33}));
    for (const char* criterion : {"errors", "squares", "minimax"}) {
        SCOPED_TRACE(criterion);
        const PlainRun run =
            runWithoutTerminal({"table", "--keys", keys, "--places", "2", "--compare", file.path, "--fit",
                                "1=2;17..2;18/0;0,1", "--fit", "2=71..71;30/0;1", "--criterion", criterion});
        ASSERT_EQ(exitStatus(run), 0) << run.standardError;
        const std::vector<std::string> lines = linesOf(run.standardOutput);
        ASSERT_GT(lines.size(), 12u);
        EXPECT_EQ(lines[0].rfind("# fit of memory 1 over 2;17..2;18/0;0,1 and memory 2 over 71..71;30/0;1: 1891 candidates; ", 0),
                  0u)
            << lines[0];
        EXPECT_EQ(lines[1], "# memory 1  memory 2  d != 0  sum of d squared  largest |d|");
        EXPECT_EQ(lines[2], "2;17,23     71;13     2       2                 1");
        EXPECT_EQ(lines[7], std::string("# whole grid: 1891 of 1891 candidates computed; ranked by ") + criterion);
        EXPECT_EQ(lines[8], "# memory 1 reaches the best score for 2;17,23 (1 value)");
        EXPECT_EQ(lines[9], "# memory 2 reaches the best score for 71;13 (1 value)");
        EXPECT_EQ(markedEntries(run.standardOutput), (std::vector<std::string>{"36 *", "128 *"}));
    }
    // For other programs every candidate, once, with both values.
    const PlainRun tsv = runWithoutTerminal({"table", "--keys", keys, "--places", "2", "--compare", file.path, "--fit",
                                             "1=2;17..2;18/0;0,10", "--fit", "2=71;10..71;15/0;1", "--format", "tsv"});
    ASSERT_EQ(exitStatus(tsv), 0) << tsv.standardError;
    const std::vector<std::string> ranked = linesOf(tsv.standardOutput);
    ASSERT_EQ(ranked.size(), 7u * 6u);
    EXPECT_EQ(ranked[0], "2;17,20\t71;14\t80\t629\t4");  // off the planted values, the nearest the grid has
    EXPECT_NE(tsv.standardError.find("# best values: memory 1 = 2;17,20, memory 2 = 71;14\n"), std::string::npos)
        << tsv.standardError;
}

// A table long enough to be shared among worker processes comes out as it
// does from one, in order, and reads back without a difference.
TEST(TableCommand, ALongTableIsTheSameOnOneProcessOrSeveral) {
    const std::vector<std::string> chords = {"table", "--keys", "ch", "--radius", "60", "--from", "0;1",
                                             "--to", "83;21", "--step", "0;1", "--format", "tsv"};
    const PlainRun alone = runWithoutTerminal(with(chords, {"--jobs", "1"}));
    const PlainRun shared = runWithoutTerminal(with(chords, {"--jobs", "3"}));
    ASSERT_EQ(exitStatus(shared), 0) << shared.standardError;
    EXPECT_EQ(linesOf(shared.standardOutput).size(), 5001u);
    EXPECT_EQ(shared.standardOutput, alone.standardOutput);
    const TableFile file(shared.standardOutput);
    const PlainRun compared = runWithoutTerminal(
        {"table", "--keys", "ch", "--radius", "60", "--compare", file.path, "--jobs", "3", "--format", "tsv"});
    ASSERT_EQ(exitStatus(compared), 0) << compared.standardError;
    EXPECT_NE(compared.standardError.find("# d = 0: 5001, |d| = 1: 0, |d| >= 2: 0"), std::string::npos)
        << compared.standardError;

    // Aligned text, with the arcsines past the radius errors, whose texts
    // the workers make as well.
    const std::vector<std::string> arcs = {"table", "--keys", "asi", "--radius", "60", "--from", "0;1",
                                           "--to", "83;21", "--step", "0;1"};
    const PlainRun textAlone = runWithoutTerminal(with(arcs, {"--jobs", "1"}));
    const PlainRun textShared = runWithoutTerminal(with(arcs, {"--jobs", "3"}));
    ASSERT_EQ(exitStatus(textShared), 0) << textShared.standardError;
    EXPECT_EQ(textShared.standardOutput, textAlone.standardOutput);
    const std::vector<std::string> rows = linesOf(textShared.standardOutput);
    ASSERT_EQ(rows.size(), 5003u);
    EXPECT_EQ(rows[3601].rfind("60          90;0,0,", 0), 0u) << rows[3601];
    EXPECT_EQ(rows[3602], "60;1        error: ILLEGAL ARGUMENT of ARC SINE");
}

// A comparison is written as it is computed, unless --plot wants every row
// held: both give the same bytes, on one process or several, with unreadable
// lines, a missing value and a miscopied one about the chunks' edges (256
// rows), where the differences' columns reach back into the chunk before.
TEST(TableCommand, ALongComparisonStreamedIsTheOneHeldForAPlot) {
    const PlainRun made = runWithoutTerminal({"table", "--keys", "ch", "--radius", "60", "--places", "3", "--from", "0;1",
                                              "--to", "83;21", "--step", "0;1", "--format", "tsv"});
    ASSERT_EQ(exitStatus(made), 0) << made.standardError;
    std::vector<std::string> lines = linesOf(made.standardOutput);
    lines[254] = "unreadable line";
    lines[255] = "# a comment between";
    lines[256] = lines[256].substr(0, lines[256].find('\t')) + "\t-";
    lines[511] = "4;16\t1;2,3,4\t5";
    lines[512] = lines[512].substr(0, lines[512].size() - 1) + "9";
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    const TableFile file(text);
    const TableFile plot("");
    for (const char* format : {"text", "json"}) {
        const std::vector<std::string> compare = {"table", "--keys", "ch", "--radius", "60", "--compare", file.path,
                                                  "--differences", "--format", format};
        const PlainRun held = runWithoutTerminal(with(compare, {"--jobs", "3", "--plot", plot.path}));
        ASSERT_EQ(exitStatus(held), 1) << held.standardError;
        for (const char* jobs : {"1", "3"}) {
            const PlainRun streamed = runWithoutTerminal(with(compare, {"--jobs", jobs}));
            EXPECT_EQ(exitStatus(streamed), 1) << format << " " << jobs;
            EXPECT_TRUE(streamed.standardOutput == held.standardOutput) << format << " on " << jobs;
            EXPECT_EQ(streamed.standardError, held.standardError) << format << " on " << jobs;
        }
    }
    const std::vector<std::string> map = {"table", "--keys", "ch", "--radius", "60", "--compare", file.path, "--map-only"};
    const PlainRun mapHeld = runWithoutTerminal(with(map, {"--plot", plot.path}));
    const PlainRun mapStreamed = runWithoutTerminal(with(map, {"--jobs", "3"}));
    EXPECT_NE(mapStreamed.standardOutput.find("??"), std::string::npos) << mapStreamed.standardOutput.substr(0, 800);
    EXPECT_NE(mapStreamed.standardOutput.find("?#"), std::string::npos) << mapStreamed.standardOutput.substr(0, 800);
    EXPECT_EQ(mapStreamed.standardOutput, mapHeld.standardOutput);
}

// What the command writes, --compare reads back: the same settings find no
// difference, in every format that keeps the columns.
TEST(TableCommand, ComputedTextReadsBackAsACompareFile) {
    for (const char* mode : {"G", "S", "Z", "C", "D"}) {
        const std::vector<std::string> compute = {"table", "--keys", "ch", "--radius", "60", "--mode", mode, "--places", "3"};
        const PlainRun computed = runWithoutTerminal(with(compute, {"--from", "1", "--to", "179", "--step", "7"}));
        ASSERT_EQ(exitStatus(computed), 0) << computed.standardError;
        const TableFile file(computed.standardOutput);
        const PlainRun compared = runWithoutTerminal(with(compute, {"--compare", file.path}));
        ASSERT_EQ(exitStatus(compared), 0) << mode << compared.standardError;
        EXPECT_NE(compared.standardOutput.find("# d = 0: 26, |d| = 1: 0, |d| >= 2: 0"), std::string::npos)
            << mode << "\n" << compared.standardOutput;
    }
}

// The declinations written in Greek numerals by --numerals and compared
// again give the same d at every entry, the planted copying errors included.
TEST(TableCommand, AComparedTableInGreekNumeralsGivesTheSameD) {
    const std::vector<std::string> compare = {"table",    "--keys", "si rc1 si * 60/ asi", "--radius", "60",
                                              "--set",    "1=23;51,20", "--format", "tsv", "--compare"};
    const auto columnsOf = [](const std::string& tsv) {
        std::vector<std::vector<std::string>> rows;
        for (const std::string& line : linesOf(tsv)) {
            std::vector<std::string> cells;
            std::istringstream in(line);
            for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
            rows.push_back(cells);
        }
        return rows;
    };
    const PlainRun digits = runWithoutTerminal(with(compare, {kDeclinations}));
    ASSERT_EQ(exitStatus(digits), 0) << digits.standardError;
    const PlainRun written = runWithoutTerminal(with(compare, {kDeclinations, "--numerals", "greek"}));
    ASSERT_EQ(exitStatus(written), 0) << written.standardError;
    std::string greekTable;
    for (const auto& cells : columnsOf(written.standardOutput)) {
        ASSERT_GE(cells.size(), 3u);
        greekTable += cells[0] + "\t" + cells[2] + "\n";
    }
    EXPECT_EQ(greekTable.substr(0, greekTable.find('\n')), "\u03B1\t\u014D \u03BA\u03B4 \u03B9\u03DB");  // 1  0;24,16
    const TableFile file(greekTable);
    const PlainRun greek = runWithoutTerminal(with(compare, {file.path}));
    ASSERT_EQ(exitStatus(greek), 0) << greek.standardError;
    const auto expected = columnsOf(digits.standardOutput);
    const auto got = columnsOf(greek.standardOutput);
    ASSERT_EQ(got.size(), expected.size());
    ASSERT_EQ(got.size(), 90u);
    int nonzero = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_GE(got[i].size(), 4u);
        EXPECT_EQ(got[i][3], expected[i][3]) << "entry " << i + 1;
        nonzero += expected[i][3] != "0";
    }
    EXPECT_EQ(nonzero, 3);
    EXPECT_NE(greek.standardError.find("# d = 0: 87, |d| = 1: 0, |d| >= 2: 3"), std::string::npos) << greek.standardError;
}

TEST(TableCommand, TsvAndCsvCarryOnlyData) {
    const std::vector<std::string> chords = {"table", "--keys", "ch", "--radius", "60", "--places", "2",
                                             "--from", "0",     "--to",   "2",  "--step",   "1"};
    const PlainRun tsv = runWithoutTerminal(with(chords, {"--format", "tsv"}));
    EXPECT_EQ(tsv.standardOutput, "0\t0;0,0\n1\t1;2,50\n2\t2;5,39\n");
    EXPECT_EQ(tsv.standardError, "# keys \"ch\", mode G, radius 60, degrees, 2 places, rounded\n");
    const PlainRun csv = runWithoutTerminal(with(chords, {"--format", "csv"}));
    EXPECT_EQ(csv.standardOutput, "0,\"0;0,0\"\n1,\"1;2,50\"\n2,\"2;5,39\"\n");
    const PlainRun json = runWithoutTerminal(with(chords, {"--format", "json"}));
    EXPECT_NE(json.standardOutput.find("{\"argument\": \"1\", \"value\": \"1;2,50\"}"), std::string::npos)
        << json.standardOutput;
}

TEST(TableCommand, ComputeShowsFailedEntriesAndGoesOn) {
    const PlainRun run = runWithoutTerminal(
        {"table", "--keys", "asi", "--radius", "60", "--places", "1", "--from", "59", "--to", "61", "--step", "1"});
    EXPECT_EQ(exitStatus(run), 0);
    EXPECT_NE(run.standardOutput.find("61          error: ILLEGAL ARGUMENT of ARC SINE\n"), std::string::npos)
        << run.standardOutput;
    EXPECT_NE(run.standardOutput.find("60          90;0\n"), std::string::npos) << run.standardOutput;
}

TEST(TableCommand, UnreadableLinesAreToldWithTheirLineAndExitOne) {
    const TableFile file(
        "# a table\n"
        "1\t1;2,50\n"
        "2\t2;5,x\n"
        "3\t-\n"
        "zz\t3;8,28\n"
        "4\n");
    const PlainRun run = runWithoutTerminal({"table", "--keys", "ch", "--radius", "60", "--compare", file.path});
    EXPECT_EQ(exitStatus(run), 1);
    const std::vector<std::string> errors = linesOf(run.standardError);
    ASSERT_EQ(errors.size(), 3u) << run.standardError;
    EXPECT_EQ(errors[0].rfind(file.path + ":3: the value 2;5,x: ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind(file.path + ":5: the argument zz: ", 0), 0u) << errors[1];
    EXPECT_EQ(errors[2], file.path + ":6: no table value after the argument");
    EXPECT_NE(run.standardOutput.find("# compared 1, missing 1, unreadable 3\n"), std::string::npos)
        << run.standardOutput;
}

// The forms editions print, each beside the argument as a transcriber would
// write it: the computed value is cut to each one's own places (with its
// decimals), and the table value is shown as written.
TEST(TableCommand, EditionFormsAreComparedAtTheirOwnPlaces) {
    const TableFile file(
        "1  1,2,49,51,48\n"
        "2\t2:5:39:26:22\n"
        "3\t3 8 28 26 30\n"
        "4   4\u00B011\u203216\u2033\n"
        "5  5;14,3,34.5\n"
        "6\t6;16,49,7,59\n"
        "7  ?\n");
    const PlainRun run = runWithoutTerminal({"table", "--keys", "ch", "--radius", "60", "--compare", file.path});
    ASSERT_EQ(exitStatus(run), 0) << run.standardError;
    const std::vector<std::string> lines = linesOf(run.standardOutput);
    ASSERT_EQ(lines.size(), 15u) << run.standardOutput;  // the map of d follows the summary
    EXPECT_EQ(lines[2], "1           1;2,49,51,48                               1,2,49,51,48  0");
    EXPECT_EQ(lines[4], "3           3;8,28,26,30                               3 8 28 26 30  0");
    EXPECT_EQ(lines[5], "4           4;11,17                                    4\u00B011\u203216\u2033      -1  *");
    EXPECT_EQ(lines[6], "5           5;14,3,34.5                                5;14,3,34.5   0");
    EXPECT_EQ(lines[9], "# compared 6, missing 1");
    EXPECT_EQ(lines[10], "# d = 0: 5, |d| = 1: 1, |d| >= 2: 0");
    EXPECT_EQ(lines[14], "# 1  ...-..?");

    const TableFile groups("100\t1 31 55 31\n100  1,31,55,31\n");
    const PlainRun two = runWithoutTerminal(
        {"table", "--keys", "ch", "--radius", "60", "--compare", groups.path, "--int-groups", "2", "--format", "tsv"});
    EXPECT_EQ(two.standardOutput, "100\t91;55,31\t1 31 55 31\t0\t\t\n100\t91;55,31\t1,31,55,31\t0\t\t\n");
}

// d and the computed column are exact where they outgrow 64 bits, and a
// Chinese value is cut after its own places of the ten-thousandth, as R O
// does in mode C; beyond eleven such places it is refused.
TEST(TableCommand, ComparedValuesAreCountedExactlyAtTheirOwnPlaces) {
    struct Case {
        const char* mode;
        const char* keys;
        const char* line;
        const char* row;  // argument, computed, table, d, mark and emendation
    };
    const Case cases[] = {
        {"C", "sr", "1\t1D1,23,19F\n", "1\t1D0F\t1D1,23,19F\t4999\t**\t"},
        {"C", "sr", "2\t1D1,9,2F8,9\n", "2\t1D1,9,2F8,8\t1D1,9,2F8,9\t1\t*\t"},
        {"C", "sr", "2\t1;24,51\n", "2\t1D1,9,1F40\t1;24,51\t0\t\t"},  // places of the unit
        {"G", "cs cs", "1\t2;0,0,0,0,0,0,0,0,0,0,0\n", "1\t1;0,0,0,0,0,0,0,0,0,0,0\t2;0,0,0,0,0,0,0,0,0,0,0\t36279705600000000000\t**[0]\tdegrees 1 for 2"},
        {"G", "cs cs", "585299839\t585299839;0,0,0,0,0.000\n",
         "585299839\t585299839;0,0,0,0,0.000\t585299839;0,0,0,0,0.000\t0\t\t"},
        {"D", "cs cs", "1\t1000000000000000000.00\n", "1\t1.00\t1000000000000000000.00\t99999999999999999900\t**\t"},
        // fifteen places are every place there is, and are compared
        {"G", "cs cs", "1\t1;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1\n",
         "1\t1;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\t1;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1\t1\t*\t"},
    };
    for (const Case& c : cases) {
        const TableFile file(c.line);
        const PlainRun run = runWithoutTerminal(
            {"table", "--mode", c.mode, "--keys", c.keys, "--compare", file.path, "--format", "tsv"});
        EXPECT_EQ(exitStatus(run), 0) << c.line << run.standardError;
        EXPECT_EQ(run.standardOutput, std::string(c.row) + "\n") << c.line;
    }
    const TableFile deep("1\t1D0F0,0,0,0,0,0,0,0,0,0,0,1\n1\t1;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1\n");
    const PlainRun refused = runWithoutTerminal({"table", "--mode", "C", "--keys", "sr", "--compare", deep.path});
    EXPECT_EQ(exitStatus(refused), 1);
    EXPECT_EQ(refused.standardError,
              deep.path + ":1: the value 1D0F0,0,0,0,0,0,0,0,0,0,0,1 has more than 11 places after f\n" + deep.path +
                  ":2: the value 1;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1 has more than 15 places\n");
}

// One text is one number wherever the command reads it: in mode S groups
// separated by commas alone are integer places, as the settings line and the
// results write them; a decimal beyond the 80-bit range is too large, as
// 1e19 is; and a decimal range steps the texts' own decimals.
TEST(TableCommand, OneTextIsOneNumberWhereverItIsRead) {
    const TableFile arguments("1,30\n");
    const PlainRun sexagesimal = runWithoutTerminal(
        {"table", "--mode", "S", "--keys", "rc1", "--set", "1=1,0", "--args", arguments.path, "--format", "tsv"});
    EXPECT_EQ(sexagesimal.standardOutput, "1,30;\t1,0;\n") << sexagesimal.standardError;

    const TableFile huge("1e5000\n1e19\n");
    const PlainRun refused = runWithoutTerminal({"table", "--mode", "D", "--keys", "0+", "--args", huge.path});
    EXPECT_EQ(exitStatus(refused), 1);
    EXPECT_EQ(refused.standardError, huge.path + ":1: argument 1e5000: too large for a decimal register (above 10^18)\n" +
                                         huge.path + ":2: argument 1e19: too large for a decimal register (above 10^18)\n");

    const PlainRun tenths = runWithoutTerminal(
        {"table", "--mode", "D", "--keys", "0+", "--from", "0", "--to", "1", "--step", "0.1", "--format", "tsv"});
    const std::vector<std::string> rows = linesOf(tenths.standardOutput);
    ASSERT_EQ(rows.size(), 11u) << tenths.standardOutput;
    EXPECT_EQ(rows[9], "0.9\t0.9");
    EXPECT_EQ(linesOf(runWithoutTerminal({"table", "--mode", "D", "--keys", "0+", "--from", "0", "--to", "0.9", "--step",
                                          "0.3", "--format", "tsv"})
                          .standardOutput),
              (std::vector<std::string>{"0.\t0.", "0.3\t0.3", "0.6\t0.6", "0.9\t0.9"}));
}

// On a terminal a run of more than a second shows its progress on standard
// error and clears it at the end; piped, as in every other test here, it
// writes nothing there.
TEST(TableCommand, ALongFitShowsItsProgressOnATerminal) {
    PtySession session;
    SessionOptions options;
    // Some four seconds of work on one process: well over the second that shows the bar.
    options.arguments = with(kDeclination, {"--fit", "1=23;0..24;0/0;0,1", "--jobs", "1", "--format", "tsv"});
    options.arguments.erase(options.arguments.begin() + 5, options.arguments.begin() + 7);  // all places
    startSession(session, options);
    ASSERT_TRUE(waitForExit(session, Milliseconds(120000)));
    EXPECT_NE(session.transcript.find(" values, "), std::string::npos) << session.transcript.substr(0, 400);
    EXPECT_NE(session.transcript.find("/3601 values"), std::string::npos);
    EXPECT_NE(session.transcript.find(" left\x1b[K"), std::string::npos);
    EXPECT_NE(session.transcript.find("\r\x1b[K"), std::string::npos) << "the bar is cleared at the end";
    EXPECT_NE(session.transcript.find("23;51,20\t3\t131300"), std::string::npos);
}

// A long table written to the terminal that shows its progress: the bar is
// cleared before each chunk of rows and drawn again below it, so no row of
// the table is broken by it.
TEST(TableCommand, ALongTableOnATerminalKeepsItsProgressBelowTheRows) {
    // Some two seconds on one process, well over the second that shows the bar.
    const std::vector<std::string> chords = {"table", "--keys", "ch ch ch ch ch ch ch ch ch ch ch ch",
                                             "--radius", "60", "--from", "0;1", "--to", "90", "--step", "0;0,10",
                                             "--jobs", "1"};
    PtySession session;
    SessionOptions options;
    options.arguments = chords;
    startSession(session, options);
    ASSERT_TRUE(waitForExit(session, Milliseconds(120000)));
    ASSERT_NE(session.transcript.find(" entries, "), std::string::npos) << "a run long enough for the bar";
    // Without each bar ("\r[" to "\x1b[K") and its clearing ("\r\x1b[K"), the rows as a pipe gets them.
    const std::string& t = session.transcript;
    std::string rows;
    for (size_t at = 0; at < t.size();) {
        if (t.compare(at, 2, "\r[") == 0) {
            const size_t end = t.find("\x1b[K", at);
            ASSERT_NE(end, std::string::npos);
            at = end + 3;
            EXPECT_TRUE(t.compare(at, 4, "\r\x1b[K") == 0 || t.compare(at, 2, "\r[") == 0)
                << "a row written after the bar: " << t.substr(at, 40);
        } else if (t.compare(at, 4, "\r\x1b[K") == 0) {
            at += 4;
        } else if (t.compare(at, 2, "\r\n") == 0) {
            rows += '\n';
            at += 2;
        } else {
            rows += t[at++];
        }
    }
    const PlainRun piped = runWithoutTerminal(chords);
    ASSERT_EQ(linesOf(piped.standardOutput).size(), 32397u);
    EXPECT_TRUE(rows == piped.standardOutput) << rows.size() << " bytes against " << piped.standardOutput.size();
}

struct UsageCase {
    std::vector<std::string> words;
    const char* told;
};

TEST(TableCommand, UsageMistakesExitTwoBeforeAnyOutput) {
    const TableFile file("1\t1\n");
    const UsageCase cases[] = {
        {{"table"}, "--keys is needed"},
        {{"table", "--keys", "ch"}, "the arguments are needed"},
        {{"table", "--keys", "ch", "--from", "1", "--to", "2"}, "--from, --to and --step go together"},
        {{"table", "--keys", "ch", "--frm", "1"}, "unknown option --frm"},
        {{"table", "--keys", "ch", "--from", "1", "--to", "2", "--step", "1", "--compare", file.path}, "choose one source"},
        {{"table", "--keys", "ch", "--from", "1", "--to", "2", "--step", "1", "--fit", "1=0..1/1"}, "--fit needs --compare"},
        {{"table", "--keys", "ch", "--radius", "0", "--args", file.path}, "--radius: cannot use \"0\""},
        {{"table", "--keys", "ch", "--mode", "Q", "--args", file.path}, "--mode: cannot use \"Q\""},
        {{"table", "--keys", "ch", "--places", "15", "--args", file.path}, "--places takes 0 to 14"},
        {{"table", "--keys", "ch", "--mode", "C", "--places", "12", "--args", file.path}, "--places takes 0 to 11"},
        {{"table", "--keys", "ch", "--mode", "C", "--places", "14", "--args", file.path}, "--places takes 0 to 11"},
        {{"table", "--keys", "ch", "--places", "-0", "--args", file.path}, "--places: cannot use \"-0\""},
        {{"table", "--keys", "ch", "--radians=yes", "--args", file.path}, "--radians takes no value"},
        {{"table", "--keys", "ch", "--places"}, "--places needs a value"},
        {{"table", "--keys", "si <Bogus> x", "--args", file.path}, "--keys si <Bogus> x, column 4: unknown key name <Bogus>"},
        {{"table", "--keys", "rc", "--args", file.path}, "the keys end inside a command"},
        {{"table", "--keys", "ch", "--from", "0", "--to", "1000000", "--step", "1"}, "more than 1000000 values"},
        {{"table", "--keys", "ch", "--from", "0", "--to", "1", "--step", "0"}, "the step is zero"},
        {{"table", "--keys", "ch", "--from", "0;0,0,0,0,0,1", "--to", "59,59,59,59;0", "--step", "0;0,0,0,0,0,1"},
         "more than 1000000 values"},
        {{"table", "--keys", "ch", "--compare", file.path, "--fit", "1=0..1000000/1"}, "more than 1000000 values"},
        {{"table", "--keys", "ch", "--compare", file.path, "--fit", "1=0-1"}, "N=LOW..HIGH/STEP"},
        {{"table", "--keys", "ch", "--compare", file.path, "--fit", "1=0..1/1", "--fit", "1=0..2/1"},
         "--fit 1 is given twice"},
        {{"table", "--keys", "ch", "--compare", file.path, "--fit", "1=0..1/1", "--fit", "2=0..1/1", "--fit", "3=0..1/1",
          "--fit", "4=0..1/1", "--fit", "5=0..1/1"},
         "at most 4 memory fields"},
        {{"table", "--keys", "ch", "--compare", file.path, "--fit", "2=0..1/1", "--set", "2=1"},
         "memory 2 is both --set and --fit"},
        {{"table", "--keys", "ch", "--compare", file.path, "--fit", "1=0..1/1", "--criterion", "median"},
         "--criterion: cannot use \"median\""},
        {{"table", "--keys", "ch", "--set", "1=2;x", "--args", file.path}, "--set 1="},
        {{"table", "--keys", "ch", "--compare", "/nonexistent/table"}, "cannot open /nonexistent/table"},
    };
    for (const UsageCase& c : cases) {
        const PlainRun run = runWithoutTerminal(c.words);
        std::string words;
        for (const std::string& w : c.words) words += w + " ";
        EXPECT_EQ(exitStatus(run), 2) << words;
        EXPECT_EQ(run.standardOutput, "") << words;
        EXPECT_EQ(run.standardError.rfind("talmorix table: ", 0), 0u) << words << run.standardError;
        EXPECT_NE(run.standardError.find(c.told), std::string::npos) << words << run.standardError;
    }
}

TEST(TableCommand, HelpListsEveryOption) {
    const PlainRun run = runWithoutTerminal({"table", "--help"});
    EXPECT_EQ(exitStatus(run), 0);
    for (const char* option : {"--keys", "--mode", "--radius", "--radians", "--set", "--from", "--to", "--step", "--args",
                               "--compare", "--places", "--truncate", "--format", "--differences", "--int-groups",
                               "--fit", "--criterion", "--jobs", "--true", "--ranges"})
        EXPECT_NE(run.standardOutput.find(option), std::string::npos) << option;
}

TEST(TableCommand, DifferencesShowLinearInterpolation) {
    const TableFile file("1\t0;10\n2\t0;20\n3\t0;30\n4\t0;41\n");
    const PlainRun run = runWithoutTerminal(
        {"table", "--keys", "10/", "--mode", "S", "--compare", file.path, "--differences", "--format", "tsv"});
    EXPECT_EQ(run.standardOutput,
              "1\t0;6\t0;10\t4\t**\t\t\t\n"
              "2\t0;12\t0;20\t8\t**\t0;10\t\t\n"
              "3\t0;18\t0;30\t12\t**\t0;10\t0\t\n"
              "4\t0;24\t0;41\t17\t**\t0;11\t0;1\t\n")
        << run.standardError;
}

}  // namespace
}  // namespace talmorix
