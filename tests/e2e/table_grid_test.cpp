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

// Keeps a text in a temporary file for as long as the object lives, so that the program under test
// can be given its path. Hold it as a local that outlasts the last run reading it, and do not copy
// it: a copy has the same path, and the first of the two to go removes the file for both.
struct GridFile {
    std::string path;
    explicit GridFile(const std::string& text) {
        // An array rather than a pointer to a literal, because mkstemp writes the chosen name over
        // the X's in place.
        char pattern[] = "/tmp/talmorix-grid-XXXXXX";
        const int fd = mkstemp(pattern);
        // The descriptor is not needed once the name is taken: the stream below opens the file
        // again by its path.
        if (fd >= 0) close(fd);
        path = pattern;
        // The stream is a temporary, flushed and closed at the end of this statement, so the text
        // is on disk before a run can open it. Binary mode keeps tabs and line ends as the test
        // wrote them.
        std::ofstream(path, std::ios::binary) << text;
    }
    ~GridFile() { unlink(path.c_str()); }
};

// Takes the words by value, so appending leaves shared lists such as kKeys as they were for the
// next test.
std::vector<std::string> with(std::vector<std::string> words, std::initializer_list<std::string> more) {
    words.insert(words.end(), more);
    return words;
}

// The same for a list that already has a name, such as kTwoFields, which cannot be passed as an
// initializer list.
std::vector<std::string> joined(std::vector<std::string> words, const std::vector<std::string>& more) {
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

// A plain substring search: an expected text pins a whole line only where it carries the line end
// before it as well as its own.
bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A latitude-like grid: the sine of the first argument times the second.
const std::vector<std::string> kKeys = {"table", "--keys", "si *", "--places", "2"};
// Four rows, 0, 30, 60 and 90; with the three columns 0, 2;30 and 5 of kRange2 they make the 12
// cells that the summaries below add up to.
const std::vector<std::string> kRange = {"--from", "0", "--to", "90", "--step", "30"};
const std::vector<std::string> kRange2 = {"--from2", "0", "--to2", "5", "--step2", "2;30"};

// Worked by hand to check the program against: at 60 and 2;30 the sine 0.86603 times 2.5 is
// 2.16506, which is 2;9,54 to two places; at 30 and 5 half of 5 is 2;30,0.
const char* const kGrid =
    "x\\y      0    2;30        5\n"
    "0    0;0,0   0;0,0    0;0,0\n"
    "30   0;0,0  1;15,0   2;30,0\n"
    "60   0;0,0  2;9,54  4;19,48\n"
    "90   0;0,0  2;30,0    5;0,0\n";

// The extra words come last, after both full ranges. The usage test relies on this when it gives
// --from2, --to2 and --step2 a second time to ask for too many columns.
std::vector<std::string> computed(std::initializer_list<std::string> more) {
    std::vector<std::string> words = kKeys;
    words.insert(words.end(), kRange.begin(), kRange.end());
    words.insert(words.end(), kRange2.begin(), kRange2.end());
    words.insert(words.end(), more);
    return words;
}

// A round trip: the grid is computed, checked against kGrid, saved just as it was printed and
// compared with the same keys, which must leave d = 0 in all 12 cells.
TEST(TableGrid, AComputedGridIsItsOwnFileAndReadsBackWithNoDifference) {
    const PlainRun run = runWithoutTerminal(computed({}));
    ASSERT_EQ(exitStatus(run), 0) << run.standardError;
    EXPECT_EQ(run.standardOutput, std::string("# keys \"si *\", mode G, radius 1, degrees, 2 places, rounded\n") + kGrid);
    // The second argument in a memory field gives the same grid.
    const PlainRun field = runWithoutTerminal(
        with({"table", "--places", "2"}, {"--keys", "si rc3 *", "--arg2", "3", "--from", "0", "--to", "90", "--step", "30", "--from2", "0",
                     "--to2", "5", "--step2", "2;30"}));
    // A search and not an equality from here on, since the settings line above the grid differs
    // while the grid itself must not.
    ASSERT_EQ(exitStatus(field), 0) << field.standardError;
    EXPECT_TRUE(holds(field.standardOutput, kGrid)) << field.standardOutput;
    // The settings line says where the second argument went, so that a saved grid can be made again.
    EXPECT_EQ(linesOf(field.standardOutput).front(),
              "# keys \"si rc3 *\", mode G, radius 1, degrees, second argument in memory 3, 2 places, rounded");

    // Differences along each row and down each column.
    const PlainRun differences = runWithoutTerminal(computed({"--differences"}));
    // The differences are of neighbouring cells, so the first column stays blank. In row 60,
    // 2;9,54 less 0 and 4;19,48 less 2;9,54 both give 2;9,54.
    EXPECT_TRUE(holds(differences.standardOutput,
                      "# first differences along each row:\n"
                      "# x\\y  0    2;30       5\n"
                      "# 0            0       0\n"
                      "# 30        1;15    1;15\n"
                      "# 60      2;9,54  2;9,54\n"
                      "# 90        2;30    2;30\n"))
        << differences.standardOutput;
    EXPECT_TRUE(holds(differences.standardOutput, "# second differences down each column:\n")) << differences.standardOutput;

    // The settings line goes into the file with the grid, so the reader must also pass over a line
    // that begins with #.
    GridFile file(run.standardOutput);
    // Either option has to read the file as a grid: --compare is not told that it is one,
    // --compare-grid is.
    for (const char* option : {"--compare", "--compare-grid"}) {
        const PlainRun back = runWithoutTerminal(with(kKeys, {option, file.path}));
        ASSERT_EQ(exitStatus(back), 0) << back.standardError;
        EXPECT_TRUE(holds(back.standardOutput, "# compared 12, missing 0\n# d = 0: 12, |d| = 1: 0, |d| >= 2: 0\n"))
            << option << "\n" << back.standardOutput;
        // The map has one sign a cell, and a dot stands for d = 0.
        EXPECT_TRUE(holds(back.standardOutput, "#  0  ...\n# 30  ...\n# 60  ...\n# 90  ...\n")) << back.standardOutput;
    }
}

// One cell is off by two units of the last place, one by one unit, and one is lost. The three are
// followed through the text, the summaries, the map, tsv, json, the plot and the map alone, where
// each must show up and no other cell may.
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
    // The sign of d is table less computed, in units of the last place: 5;0,1 less 5;0,0 is 1. One
    // unit earns one star, two or more earn two.
    EXPECT_TRUE(holds(out, "\n90   0;0,0 0     2;30,0 0  5;0,0 1 *\n")) << out;
    // The lost cell is counted apart and enters none of the classes of d: 11 compared and 1
    // missing make the 12 cells, and 9 + 1 + 1 make the 11. A cell is named by its row, then its
    // column.
    EXPECT_TRUE(holds(out, "# compared 11, missing 1\n# d = 0: 9, |d| = 1: 1, |d| >= 2: 1\n"
                           "# |d| >= 2 at: 60 | 2;30 (**)\n# largest |d|: 2 at 60 | 2;30\n"))
        << out;
    // Of the three cells in row 60 one is lost, one agrees and one is 2 off; the column below is
    // counted by the same rule.
    EXPECT_TRUE(holds(out, "# row 60: compared 2, missing 1; d = 0: 1, |d| = 1: 0, |d| >= 2: 1; largest |d|: 2\n"));
    EXPECT_TRUE(holds(out, "# column 5: compared 3, missing 1; d = 0: 2, |d| = 1: 1, |d| >= 2: 0; largest |d|: 1\n"));
    // A plus marks |d| = 1, a hash |d| of 2 or more, and a question mark a cell that could not be
    // compared.
    EXPECT_TRUE(holds(out, "#  0  ...\n# 30  ...\n# 60  .#?\n# 90  ..+\n")) << out;

    // In tsv each cell has its own line with both arguments first. The lost cell keeps its
    // computed value and leaves d and the mark empty, so the number of fields stays the same. The
    // summary goes to standard error, apart from the rows.
    const PlainRun tsv = runWithoutTerminal(with(kKeys, {"--compare", file.path, "--format", "tsv"}));
    EXPECT_TRUE(holds(tsv.standardOutput, "60\t2;30\t2;9,54\t2;9,56\t2\t**\n60\t5\t4;19,48\t-\t\t\n")) << tsv.standardOutput;
    EXPECT_TRUE(holds(tsv.standardError, "# largest |d|: 2 at 60 | 2;30\n"));

    const PlainRun json = runWithoutTerminal(with(kKeys, {"--compare", file.path, "--format", "json"}));
    // Json groups the cells under their first argument, so a cell itself names only the second.
    EXPECT_TRUE(holds(json.standardOutput,
                      "{\"argument\": \"90\", \"cells\": [{\"argument 2\": \"0\", \"computed\": \"0;0,0\", \"table\": "
                      "\"0;0,0\", \"d\": 0, \"mark\": \"\"}"))
        << json.standardOutput;

    // The plot lies beside the grid file, whose destructor removes its own path alone; hence the
    // separate unlink once the picture has been read.
    const std::string plot = file.path + ".svg";
    const PlainRun plotted = runWithoutTerminal(with(kKeys, {"--compare", file.path, "--plot", plot}));
    EXPECT_EQ(exitStatus(plotted), 0) << plotted.standardError;
    std::ifstream svg(plot);
    const std::string picture((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
    unlink(plot.c_str());
    EXPECT_TRUE(holds(picture, "<title>90 | 5: computed 5;0,0, table 5;0,1, d = 1 *</title>")) << picture;

    const PlainRun map = runWithoutTerminal(with(kKeys, {"--compare", file.path, "--map-only"}));
    // Cuts off the first line, which is not checked here, and compares the rest exactly: the rows
    // have no # before them, unlike the map in the full output. Had the output no line end at all,
    // npos + 1 would wrap to 0 and the whole of it would be compared.
    EXPECT_EQ(map.standardOutput.substr(map.standardOutput.find('\n') + 1), " 0  ...\n30  ...\n60  .#?\n90  ..+\n");
}

// Three unreadable spots of different kinds: a row too short, an empty cell and a value with a
// stray letter. Tabs part the cells here, so that an empty one can be seen at all.
TEST(TableGrid, AGridItCannotReadIsToldLineByLineAndTheRestCompared) {
    GridFile file(
        "x\\y\t0\t2;30\t5\n"
        "0\t0;0,0\t0;0,0\t0;0,0\n"
        "30\t0;0,0\t1;15,0\n"
        "60\t0;0,0\t\t4;19,48\n"
        "90\t0;0,0\t2;3x\t5;0,0\n");
    const PlainRun run = runWithoutTerminal(with(kKeys, {"--compare-grid", file.path}));
    // Status 1 says that something could not be read although the rest was compared; the usage
    // mistakes below give 2.
    EXPECT_EQ(exitStatus(run), 1);
    // An equality, so a further or repeated message fails too. Lines count from the head as 1, and
    // columns from the argument as 1, which makes 2;30 column 3.
    EXPECT_EQ(run.standardError, file.path + ":3: 2 cells where the head has 3\n" + file.path +
                                     ":4: column 3 (2;30) is empty\n" + file.path +
                                     ":5: column 3 (2;30): the value 2;3x: \"x\" is not part of a number\n");
    // The short row is given up whole, since nothing tells which of its cells is absent: 3 cells,
    // and one each in rows 60 and 90, make 5 of the 12. They are not counted as missing, which is
    // for cells written as a dash.
    EXPECT_TRUE(holds(run.standardOutput, "# compared 7, missing 0, unreadable 5\n")) << run.standardOutput;
    EXPECT_TRUE(holds(run.standardOutput, "#  0  ...\n# 30  ???\n# 60  .?.\n# 90  .?.\n")) << run.standardOutput;
}

// ---- --fit over a grid -------------------------------------------------------

// A latitude-like grid m1 sin(x - m2) y, made with m1 = 4;30 and m2 = 20.
const std::vector<std::string> kLatitudes = {"table", "--keys", "rc2 - si rc1 * *", "--places", "2"};
// Steps of 0;6 from 4 to 5 and of 2 from 10 to 30 give 11 values each, so 121 pairs. Both true
// values, 4;30 and 20, lie on these steps; a fit could not reach d = 0 throughout otherwise.
const std::vector<std::string> kTwoFields = {"--fit", "1=4..5/0;6", "--fit", "2=10..30/2"};

// Makes the grid from the very keys that the fit will use, with the sought values set by hand: 7
// rows by 4 columns, 28 cells. The status is checked with EXPECT because ASSERT cannot be used in
// a function that returns a value.
std::string madeLatitudes() {
    const PlainRun made = runWithoutTerminal(with(kLatitudes, {"--set", "1=4;30", "--set", "2=20", "--from", "0", "--to", "360",
                                                               "--step", "60", "--from2", "0", "--to2", "6", "--step2", "2"}));
    EXPECT_EQ(exitStatus(made), 0) << made.standardError;
    return made.standardOutput;
}

// Fits both fields together, then with one worker, then one field with the other set, and expects
// the values given to madeLatitudes each time.
TEST(TableGrid, AFitOfOneFieldOrOfTwoJointlyFindsTheValuesTheGridWasMadeWith) {
    GridFile file(madeLatitudes());
    const std::string exact = "# compared 28, missing 0\n# d = 0: 28, |d| = 1: 0, |d| >= 2: 0\n";
    const std::string clean = "#   0  ....\n#  60  ....\n# 120  ....\n# 180  ....\n# 240  ....\n# 300  ....\n# 360  ....\n";

    const PlainRun two = runWithoutTerminal(joined(with(kLatitudes, {"--compare-grid", file.path}), kTwoFields));
    ASSERT_EQ(exitStatus(two), 0) << two.standardError;
    const std::string& out = two.standardOutput;
    EXPECT_TRUE(holds(out, "# fit of memory 1 over 4..5/0;6 and memory 2 over 10..30/2: 121 candidates;")) << out;
    // The best pair stands first under the heading, with no cell off. The text stops before the
    // padding of the last column.
    EXPECT_TRUE(holds(out, "# memory 1  memory 2  d != 0  sum of d squared  largest |d|\n4;30        20        0       0 ")) << out;
    // After the ranking comes an ordinary comparison made with the best values, and its settings
    // line has to name them.
    EXPECT_TRUE(holds(out, "# memory 1 reaches the best score for 4;30 (1 value)\n"
                           "# memory 2 reaches the best score for 20 (1 value)\n\n"
                           "# keys \"rc2 - si rc1 * *\", mode G, radius 1, degrees, memory 1 = 4;30, memory 2 = 20,"))
        << out;
    // By hand: the sine of 120 - 20 is 0.98481, times 4.5 and times 2 is 8.8633, or 8;51,48.
    EXPECT_TRUE(holds(out, "\n120  0;0,0 0   8;51,48 0   17;43,36 0   26;35,23 0\n")) << out;
    EXPECT_TRUE(holds(out, exact)) << out;
    EXPECT_TRUE(holds(out, "# column 6: compared 7; d = 0: 7, |d| = 1: 0, |d| >= 2: 0; largest |d|: 0\n")) << out;
    EXPECT_TRUE(holds(out, clean)) << out;
    // However many workers score the candidates.
    const PlainRun oneWorker = runWithoutTerminal(joined(with(kLatitudes, {"--compare", file.path, "--jobs", "1"}), kTwoFields));
    // The whole output must match, so the order of the ranking may not hang on which worker
    // finishes first. This run also gives the file by --compare instead of --compare-grid.
    EXPECT_EQ(oneWorker.standardOutput, out);

    // One field, the second argument in a memory field rather than Y.
    const PlainRun one = runWithoutTerminal({"table", "--keys", "rc2 - si rc1 * rc3 *", "--places", "2", "--arg2", "3",
                                             "--set", "2=20", "--compare", file.path, "--fit", "1=4..5/0;6"});
    ASSERT_EQ(exitStatus(one), 0) << one.standardError;
    EXPECT_TRUE(holds(one.standardOutput, "# value  d != 0  sum of d squared  largest |d|\n4;30     0 ")) << one.standardOutput;
    // With a fit that leaves d = 0 everywhere, the list of outliers says none rather than being
    // left out.
    EXPECT_TRUE(holds(one.standardOutput, "# memory 1 reaches the best score for 4;30 (1 value)\n# outliers: none\n"))
        << one.standardOutput;
    EXPECT_TRUE(holds(one.standardOutput, exact)) << one.standardOutput;
    EXPECT_TRUE(holds(one.standardOutput, clean)) << one.standardOutput;
}

// kGrid with two cells miscopied and one lost.
const char* const kPlantedGrid =
    "x\\y      0    2;30        5\n"
    "0    0;0,0   0;0,0    0;0,0\n"
    "30   0;0,0  1;15,0   2;30,0\n"
    "60   0;0,0  2;9,56        -\n"
    "90   0;0,0  2;30,0    5;0,1\n";

// Copying errors must not draw the fit away from the true shift, 0. A shift of 0;10 already moves
// the cell at 0 and 5 by 5 times the sine of 0;10, some 52 units of the last place, far more than
// the planted 2 and 1.
TEST(TableGrid, AFitOverPlantedCellsStillFindsTheValueAndShowsExactlyTheirDifferences) {
    GridFile file(kPlantedGrid);
    // No --places is given, yet the values are expected to two places, as the file has them.
    const std::vector<std::string> shifted = {"table", "--keys", "rc1 - si *", "--compare", file.path, "--fit", "1=-1..1/0;10"};
    const std::string plot = file.path + ".svg";
    const PlainRun run = runWithoutTerminal(with(shifted, {"--plot", plot}));
    ASSERT_EQ(exitStatus(run), 0) << run.standardError;
    const std::string& out = run.standardOutput;
    // The score at 0 comes from the two planted cells alone: 2 of them differ, 2 squared and 1
    // squared make 5, and the largest is 2. The lost cell adds nothing.
    EXPECT_TRUE(holds(out, "# value  d != 0  sum of d squared  largest |d|\n0        2       5                 2\n")) << out;
    // A cell one unit off is an outlier as well, though it has but one star; the lost cell is not
    // listed.
    EXPECT_TRUE(holds(out, "# outliers: 60 | 2;30, 90 | 5\n")) << out;
    EXPECT_TRUE(holds(out, "\n60   0;0,0 0  2;9,54 2 **          -\n")) << out;
    EXPECT_TRUE(holds(out, "\n90   0;0,0 0     2;30,0 0  5;0,0 1 *\n")) << out;
    EXPECT_TRUE(holds(out, "# compared 11, missing 1\n# d = 0: 9, |d| = 1: 1, |d| >= 2: 1\n")) << out;
    EXPECT_TRUE(holds(out, "#  0  ...\n# 30  ...\n# 60  .#?\n# 90  ..+\n")) << out;
    std::ifstream svg(plot);
    const std::string picture((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
    unlink(plot.c_str());
    EXPECT_TRUE(holds(picture, "<title>90 | 5: computed 5;0,0, table 5;0,1, d = 1 *</title>")) << picture;

    // Each cell's own values: in json, and beside the summary in tsv.
    const PlainRun json = runWithoutTerminal(with(shifted, {"--format", "json"}));
    EXPECT_TRUE(holds(json.standardOutput, "\"outliers\": [\"60 | 2;30\", \"90 | 5\"]")) << json.standardOutput;
    EXPECT_TRUE(holds(json.standardOutput, "{\"argument\": \"60 | 2;30\", \"fits for\": \"none\"}")) << json.standardOutput;
    const PlainRun tsv = runWithoutTerminal(with(shifted, {"--format", "tsv"}));
    // The first eight characters are the whole first line: value, cells that differ, sum of
    // squares, largest |d|. The ranking has no heading in tsv and begins with the best.
    EXPECT_EQ(tsv.standardOutput.substr(0, 8), "0\t2\t5\t2\n") << tsv.standardOutput;
    EXPECT_TRUE(holds(tsv.standardError, "# best value: memory 1 = 0\n# compared 11, missing 1\n")) << tsv.standardError;
    EXPECT_TRUE(holds(tsv.standardError, "# row 60: compared 2, missing 1;")) << tsv.standardError;
    EXPECT_TRUE(holds(tsv.standardError, "# 90 | 5 fits for none\n")) << tsv.standardError;

    // Two fields, every candidate ranked in tsv: the factor and the shift together.
    const PlainRun two = runWithoutTerminal({"table", "--keys", "rc1 - si * rc2 *", "--compare", file.path, "--fit",
                                             "1=-1..1/0;10", "--fit", "2=0;59..1;1/0;0,10", "--format", "tsv"});
    ASSERT_EQ(exitStatus(two), 0) << two.standardError;
    // Two values now lead the line. One step of the factor, 0;0,10, would move the cell at 90 and
    // 5 by 50 units, so 1 wins as clearly as the shift 0.
    EXPECT_EQ(two.standardOutput.substr(0, 10), "0\t1\t2\t5\t2\n") << two.standardOutput;
    EXPECT_TRUE(holds(two.standardError, "# best values: memory 1 = 0, memory 2 = 1\n")) << two.standardError;
}

// The fit scores the grid for 13 shifts, but the reading errors must be told once and not once for
// each candidate.
TEST(TableGrid, AFitOverAGridItCannotReadTellsEachLineOnceAndGoesOn) {
    GridFile file(
        "x\\y\t0\t2;30\t5\n"
        "0\t0;0,0\t0;0,0\t0;0,0\n"
        "30\t0;0,0\t1;15,0\n"
        "60\t0;0,0\t\t4;19,48\n"
        "90\t0;0,0\t2;3x\t5;0,0\n");
    const PlainRun run = runWithoutTerminal({"table", "--keys", "rc1 - si *", "--places", "2", "--compare-grid", file.path,
                                             "--fit", "1=-1..1/0;10"});
    EXPECT_EQ(exitStatus(run), 1);
    EXPECT_EQ(run.standardError, file.path + ":3: 2 cells where the head has 3\n" + file.path +
                                     ":4: column 3 (2;30) is empty\n" + file.path +
                                     ":5: column 3 (2;30): the value 2;3x: \"x\" is not part of a number\n");
    // The zeros are over the 7 readable cells; unreadable ones count neither for nor against a
    // candidate.
    EXPECT_TRUE(holds(run.standardOutput, "\n0        0       0                 0\n")) << run.standardOutput;
    EXPECT_TRUE(holds(run.standardOutput, "# compared 7, missing 0, unreadable 5\n")) << run.standardOutput;
    EXPECT_TRUE(holds(run.standardOutput, "#  0  ...\n# 30  ???\n# 60  .?.\n# 90  .?.\n")) << run.standardOutput;
}

// Each case pairs a command line with the part of the message that tells its mistake from the
// others. The two files are a table of one argument and a grid, as several options are refused for
// one kind only.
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
        {with(kKeys, {"--compare", grid.path, "--fit", "1=0..1/1", "--criterion", "true-squares"}),
         grid.path + " is a grid: --criterion true-squares takes tables of one argument"},
        {with(kKeys, {"--compare-grid", grid.path, "--fit", "1=0..1/1", "--true"}), "--true takes tables of one argument"},
        {with(kKeys, {"--compare-grid", grid.path, "--fit", "3=0..1/1", "--arg2", "3"}), "memory 3 is both --fit and --arg2"},
        {computed({"--fit", "1=0..1/1"}), "--fit needs --compare FILE"},
        {with(kKeys, {"--compare-grid", grid.path, "--fit", "1=0..1"}), "the grid is written N=LOW..HIGH/STEP"},
        {computed({"--from2", "0", "--to2", "1000", "--step2", "0;0,1"}), "more than 1000000"},
        // A grid is written in digits: asked for letters, it says so rather than ignore them.
        {computed({"--numerals", "greek"}), "--numerals takes tables of one argument"},
        {with(kKeys, {"--compare", grid.path, "--numerals", "abjad"}), grid.path + " is a grid: --numerals takes tables of one argument"},
    };
    for (const auto& [words, message] : cases) {
        const PlainRun run = runWithoutTerminal(words);
        EXPECT_EQ(exitStatus(run), 2) << message;
        EXPECT_TRUE(holds(run.standardError, message)) << run.standardError;
        // Nothing may reach standard output, so that a refused command cannot leave part of a grid
        // in a file or pipe.
        EXPECT_EQ(run.standardOutput, "") << message;
    }
}

}  // namespace
}  // namespace talmorix::e2e
