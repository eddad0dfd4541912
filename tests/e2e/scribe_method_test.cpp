// How a table was made: `talmorix table` tests the scribe's nodes and the
// way the entries between them were filled, and ranks the hypotheses.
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

const std::string kFixtures = std::string(TALMORIX_SOURCE_DIR) + "/tests/fixtures/";

// Sines at radius 60, computed every 6 degrees and filled by each scheme:
// the scan names that spacing and scheme first, and its table matches in
// every entry; no other hypothesis does.
TEST(ScribeMethod, TheScanRecognisesTheSpacingAndSchemeATableWasFilledBy) {
    for (const char* scheme : {"linear", "distributed-first", "distributed-last", "quadratic"}) {
        const std::string file = kFixtures + "sines_every_6_" + scheme + ".txt";
        // In tsv the ranking goes to standard output and the "# best:" and difference remarks to
        // standard error, so the two are searched separately.
        const PlainRun run = runWithoutTerminal(
            {"table", "--keys", "si", "--radius", "60", "--compare", file, "--scan-nodes", "4,5,6,9,10,12", "--format", "tsv"});
        ASSERT_EQ(exitStatus(run), 0) << run.standardError;
        const std::vector<std::string> ranking = linesOf(run.standardOutput);
        ASSERT_GE(ranking.size(), 2u);
        // The fields are spacing, scheme, number of entries that differ, sum of the squared
        // differences and largest difference, so a perfect match ends in three zeros.
        EXPECT_EQ(ranking[0], std::string("6\t") + scheme + "\t0\t0\t0") << scheme;
        // The ranking is by errors, so a nonzero count in the second row rules out a perfect match
        // in the rows below it too. The first two fields are read only to get past them.
        std::istringstream second(ranking[1]);
        std::string spacing, other, mismatches;
        std::getline(second, spacing, '\t');
        std::getline(second, other, '\t');
        std::getline(second, mismatches, '\t');
        EXPECT_NE(mismatches, "0") << scheme << ": " << ranking[1];
        EXPECT_NE(run.standardError.find(std::string("# best: nodes 6, ") + scheme + "\n"), std::string::npos)
            << run.standardError;
        EXPECT_NE(run.standardError.find("# d = 0: 91, |d| = 1: 0, |d| >= 2: 0"), std::string::npos) << run.standardError;

        // The same hypothesis named outright, without a scan, must match as well. Without --format
        // the remarks come on standard output.
        const PlainRun alone = runWithoutTerminal(
            {"table", "--keys", "si", "--radius", "60", "--compare", file, "--nodes", "6", "--interpolate", scheme});
        EXPECT_NE(alone.standardOutput.find(std::string(", nodes 6, ") + scheme + "\n"), std::string::npos)
            << alone.standardOutput;
        EXPECT_NE(alone.standardOutput.find("# d = 0: 91,"), std::string::npos) << alone.standardOutput;
    }
}

// Nodes away from 0 are read with their offset, and the text form of the
// scan shows the best five above the best one's compared table.
TEST(ScribeMethod, AnOffsetMovesTheNodes) {
    const std::string file = kFixtures + "sines_every_6_linear.txt";
    // "6+3" puts the nodes at 3, 9, 15 and so on, where this table has filled entries instead of
    // computed ones, so the full match must be gone.
    const PlainRun shifted =
        runWithoutTerminal({"table", "--keys", "si", "--radius", "60", "--compare", file, "--nodes", "6+3"});
    EXPECT_EQ(shifted.standardOutput.find("# d = 0: 91,"), std::string::npos) << shifted.standardOutput;
    const PlainRun same =
        runWithoutTerminal({"table", "--keys", "si", "--radius", "60", "--compare", file, "--nodes", "6+12"});
    EXPECT_NE(same.standardOutput.find("# d = 0: 91,"), std::string::npos) << "12 is a node of spacing 6 from 0";
    const PlainRun text =
        runWithoutTerminal({"table", "--keys", "si", "--radius", "60", "--compare", file, "--scan-nodes", "6,3"});
    const std::vector<std::string> lines = linesOf(text.standardOutput);
    ASSERT_GE(lines.size(), 9u);
    // rfind from position 0 can match only at the start, so this is a prefix test and the rest of
    // the heading is left open. The 36 agrees with 6 + 3 = 9 offsets times the four schemes.
    EXPECT_EQ(lines[0].rfind("# scan of nodes 6,3: 36 hypotheses ranked by errors; keys \"si\"", 0), 0u) << lines[0];
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(lines[8].rfind("# keys \"si\"", 0), 0u);
    EXPECT_NE(lines[8].find(", nodes 6, linear"), std::string::npos) << lines[8];
}

// Declinations made with every step of the keys rounded to two places:
// matched in every entry with --round-each 2, in a comparison and in a fit
// of the obliquity, and not without it.
TEST(ScribeMethod, TwoPlaceWorkingStepsAreMatchedWithRoundEach) {
    // At radius 60 the keys multiply the argument's sine by the sine of field 1, divide by 60 and
    // take the arc sine. At argument 90 the sine is 60, the division cancels it and field 1 itself
    // comes out. --set is not among the shared words because the fit below supplies field 1.
    const std::vector<std::string> declinations = {"table", "--keys", "si rc1 si * 60/ asi", "--radius", "60",
                                                   "--compare", kFixtures + "declinations_two_place_steps.txt"};
    std::vector<std::string> compare = declinations;
    compare.insert(compare.end(), {"--set", "1=23;51,20"});
    // Without rounding the same inputs must miss somewhere, or the match further down would prove
    // nothing about the rounding.
    const PlainRun exact = runWithoutTerminal(compare);
    EXPECT_EQ(exact.standardOutput.find("# d = 0: 90,"), std::string::npos) << exact.standardOutput;
    // `compare` grows here and keeps its --set. Its last word is now "2", which the later change
    // to one place relies on.
    compare.insert(compare.end(), {"--round-each", "2"});
    const PlainRun stepped = runWithoutTerminal(compare);
    EXPECT_NE(stepped.standardOutput.find("each step rounded after place 2\n"), std::string::npos) << stepped.standardOutput;
    EXPECT_NE(stepped.standardOutput.find("# d = 0: 90, |d| = 1: 0, |d| >= 2: 0"), std::string::npos)
        << stepped.standardOutput;
    compare.back() = "1";
    const PlainRun one = runWithoutTerminal(compare);
    EXPECT_EQ(one.standardOutput.find("# d = 0: 90,"), std::string::npos) << "one place is not the scribe's";

    std::vector<std::string> fit = declinations;
    // The range starts at 23;50 and moves by 0;0,10, so 23;51,20 is reached exactly after eight
    // steps (80 seconds over 10). A step that jumped over it could not give the row of zeros
    // expected below.
    fit.insert(fit.end(), {"--round-each", "2", "--fit", "1=23;50..23;53/0;0,10", "--format", "tsv"});
    const PlainRun fitted = runWithoutTerminal(fit);
    ASSERT_EQ(exitStatus(fitted), 0) << fitted.standardError;
    EXPECT_EQ(linesOf(fitted.standardOutput).front(), "23;51,20\t0\t0\t0");
}

// A planted miscopied argument and a repeated one are listed in the summary
// with the arguments their places suggest, whether the comparison is held
// for a plot or streamed; lines whose values cannot be read (4 and 6) keep
// their arguments in the check, so that 5 between them is not out of step.
TEST(ScribeMethod, ArgumentsOutOfStepAreListed) {
    const std::string file = "/tmp/talmorix-arguments-" + std::to_string(getpid()) + ".txt";
    const std::string plot = file + ".svg";
    {
        // The inner block closes the stream, and so flushes it, before the program opens the file.
        std::ofstream out(file);
        int written = 0;
        for (const char* argument : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "21", "13", "14", "14", "16"})
            out << argument << (++written == 4 || written == 6 ? "\t0;x" : "\t0;" + std::to_string(written)) << "\n";
    }
    // The newline right after the second item matters: it shows that the list ends there, so 5,
    // between the two unreadable lines, is not reported.
    const char* listed = "# arguments out of step: 21 (12 by its place), 14 repeated (15 by its place)\n";
    const PlainRun streamed = runWithoutTerminal({"table", "--keys", "60/", "--compare", file});
    EXPECT_NE(streamed.standardOutput.find(listed), std::string::npos) << streamed.standardOutput;
    const PlainRun held = runWithoutTerminal({"table", "--keys", "60/", "--compare", file, "--plot", plot});
    EXPECT_NE(held.standardOutput.find(listed), std::string::npos) << held.standardOutput;
    // The checks above are EXPECT, which do not return on failure, so both files are removed even
    // then.
    unlink(file.c_str());
    unlink(plot.c_str());
}

// Of two formulas the one the table was made with ranks first, whichever
// order they are given in, and its table follows.
TEST(ScribeMethod, RivalFormulasAreRankedWithTheOneUsedFirst) {
    const std::string declinations = std::string(TALMORIX_SOURCE_DIR) + "/examples/declinations.txt";
    // The text before "=" names a formula. The other one has no name and is told by its place on
    // the command line, "formula 2" or "formula 1".
    const std::vector<std::string> arcsine = {"--keys", "arcsine=si rc1 si * 60/ asi"};
    const std::vector<std::string> approximation = {"--keys", "si rc1 * 60/"};
    for (bool arcsineFirst : {true, false}) {
        std::vector<std::string> words = {"table", "--radius", "60", "--set", "1=23;51,20", "--compare", declinations,
                                          "--format", "tsv"};
        const auto& first = arcsineFirst ? arcsine : approximation;
        const auto& second = arcsineFirst ? approximation : arcsine;
        words.insert(words.end(), first.begin(), first.end());
        words.insert(words.end(), second.begin(), second.end());
        const PlainRun run = runWithoutTerminal(words);
        ASSERT_EQ(exitStatus(run), 0) << run.standardError;
        const std::vector<std::string> lines = linesOf(run.standardOutput);
        ASSERT_EQ(lines.size(), 2u) << run.standardOutput;
        // Three entries differ, the largest by 360. Its square, 129600, makes up most of the sum
        // 131300 and leaves 1700 for the other two.
        EXPECT_EQ(lines[0], "arcsine\tsi rc1 si * 60/ asi\t3\t131300\t360");
        EXPECT_EQ(lines[1].rfind(arcsineFirst ? "formula 2\tsi rc1 * 60/\t89\t" : "formula 1\tsi rc1 * 60/\t89\t", 0), 0u)
            << lines[1];
        EXPECT_NE(run.standardError.find("# best: arcsine\n# compared 90"), std::string::npos) << run.standardError;
    }
}

// Rival formulas fitted: each formula's best obliquity ranks it, the one the
// table was made with first at the value used, in either order and on any
// number of workers; the fit of the best one follows as its fit alone writes it.
TEST(ScribeMethod, RivalFormulasFittedRankTheOneUsedFirstAtItsValue) {
    const std::string declinations = std::string(TALMORIX_SOURCE_DIR) + "/examples/declinations.txt";
    const std::vector<std::string> arcsine = {"--keys", "arcsine=si rc1 si * 60/ asi"};
    const std::vector<std::string> linear = {"--keys", "linear=si rc1 * 60/"};
    // From 23;45 to 23;55 is 600 seconds, and steps of 10 seconds give 60 intervals, hence the 61
    // values looked for below.
    const std::vector<std::string> fit = {"table", "--radius", "60", "--compare", declinations, "--fit", "1=23;45..23;55/0;0,10"};
    // Builds each command from the shared `fit` words and changes just the formula order, the
    // worker count and the format, so that the runs can be compared with each other.
    const auto rivals = [&](bool arcsineFirst, const char* jobs, const char* format) {
        std::vector<std::string> words = fit;
        for (const auto* keys : {arcsineFirst ? &arcsine : &linear, arcsineFirst ? &linear : &arcsine})
            words.insert(words.end(), keys->begin(), keys->end());
        words.insert(words.end(), {"--jobs", jobs, "--format", format});
        return runWithoutTerminal(words);
    };
    const PlainRun first = rivals(true, "1", "tsv");
    ASSERT_EQ(exitStatus(first), 0) << first.standardError;
    const std::vector<std::string> lines = linesOf(first.standardOutput);
    ASSERT_EQ(lines.size(), 2u) << first.standardOutput;
    // The two values after the keys are those the JSON form calls "value" and "best score for".
    // The linear formula settles on another one, 23;46,40, and still misses 89 entries.
    EXPECT_EQ(lines[0], "arcsine\tsi rc1 si * 60/ asi\t23;51,20\t23;51,20\t3\t131300\t360");
    EXPECT_EQ(lines[1], "linear\tsi rc1 * 60/\t23;46,40\t23;46,40\t89\t24043657\t940");
    EXPECT_NE(first.standardError.find("# best: arcsine\n# fit of memory 1 over 23;45..23;55/0;0,10: 61 values;"),
              std::string::npos)
        << first.standardError;
    EXPECT_NE(first.standardError.find("# outliers: 17, 42, 63\n# best value: memory 1 = 23;51,20\n# compared 90"),
              std::string::npos)
        << first.standardError;
    // Each round changes the formula order, the worker count or both against the first run. Both
    // streams are compared whole, so output that depended on which worker finished first would
    // show here.
    for (const auto& [arcsineFirst, jobs] : {std::pair{false, "1"}, std::pair{true, "3"}, std::pair{false, "4"}}) {
        const PlainRun again = rivals(arcsineFirst, jobs, "tsv");
        EXPECT_EQ(again.standardOutput, first.standardOutput) << arcsineFirst << " " << jobs;
        EXPECT_EQ(again.standardError, first.standardError) << arcsineFirst << " " << jobs;
    }

    // In text the ranking, a blank line, then the arcsine's fit alone.
    const PlainRun text = rivals(false, "2", "text");
    std::vector<std::string> alone = fit;
    alone.insert(alone.end(), {"--keys", "si rc1 si * 60/ asi"});
    const PlainRun fitted = runWithoutTerminal(alone);
    ASSERT_EQ(exitStatus(fitted), 0) << fitted.standardError;
    // The first blank line ends the ranking. Adding 2 steps over both newlines, so the remainder
    // starts at the first character of the fit's report.
    const std::size_t gap = text.standardOutput.find("\n\n");
    ASSERT_NE(gap, std::string::npos) << text.standardOutput;
    EXPECT_EQ(text.standardOutput.substr(gap + 2), fitted.standardOutput);
    EXPECT_EQ(text.standardOutput.rfind("# 2 formulas ranked by errors, each fitted: memory 1 over 23;45..23;55/0;0,10; "
                                        "keys \"si rc1 si * 60/ asi\"", 0),
              0u)
        << text.standardOutput;

    const PlainRun json = rivals(true, "2", "json");
    ASSERT_EQ(exitStatus(json), 0) << json.standardError;
    EXPECT_NE(json.standardOutput.find("\n \"entries\": [\n  {\"formula\": \"arcsine\", \"keys\": \"si rc1 si * 60/ asi\", "
                                       "\"value\": \"23;51,20\", \"best score for\": \"23;51,20\", \"d != 0\": 3, "
                                       "\"sum of d squared\": 131300, \"largest |d|\": 360},\n  {\"formula\": \"linear\""),
              std::string::npos)
        << json.standardOutput;
    EXPECT_EQ(json.standardOutput.find("\"search\""), std::string::npos) << "the fit's report stays off standard output";
}

// A formula that reads no fitted field (it stores into the field first, or
// has its value typed in) is ranked on its one comparison, "-" for its
// values; when it ranks first its compared table follows, as without --fit.
TEST(ScribeMethod, AFormulaReadingNoFittedFieldIsRankedOnItsComparison) {
    const std::string declinations = std::string(TALMORIX_SOURCE_DIR) + "/examples/declinations.txt";
    // "typed" has the obliquity in its keys, and "stored" overwrites field 1 with the argument
    // before recalling it, so neither changes as the fit moves field 1.
    const PlainRun run = runWithoutTerminal({"table", "--radius", "60", "--compare", declinations, "--fit",
                                             "1=23;45..23;55/0;0,10", "--keys", "typed=si 23;51,20 si * 60/ asi", "--keys",
                                             "stored=st1 si rc1 si * 60/ asi", "--keys", "linear=si rc1 * 60/"});
    ASSERT_EQ(exitStatus(run), 0) << run.standardError;
    const std::vector<std::string> lines = linesOf(run.standardOutput);
    ASSERT_GE(lines.size(), 9u) << run.standardOutput;
    // The typed number is the value the arcsine is best at, so the same 3, 131300 and 360 come
    // out.
    EXPECT_EQ(lines[2], "typed      si 23;51,20 si * 60/ asi  -         -               3       131300            360");
    EXPECT_EQ(lines[3].rfind("linear     si rc1 * 60/              23;46,40  23;46,40        89", 0), 0u) << lines[3];
    // With field 1 overwritten, the argument's sine is multiplied by itself and 90 entries miss.
    // That puts it below linear's 89, though it was given first.
    EXPECT_EQ(lines[4].rfind("stored     st1 si rc1 si * 60/ asi   -         -               90", 0), 0u) << lines[4];
    EXPECT_EQ(lines[5], "# typed reads no fitted field: ranked on its one comparison");
    EXPECT_EQ(lines[6], "# stored reads no fitted field: ranked on its one comparison");
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(lines[8].rfind("# keys \"si 23;51,20 si * 60/ asi\", mode G", 0), 0u) << lines[8];
    EXPECT_EQ(run.standardOutput.find("# fit of"), std::string::npos) << run.standardOutput;
}

// A sine table from 0 to 360 with two planted copying errors: its mirror
// and half-turn relations are found, each broken by the pairs holding them.
TEST(ScribeMethod, SymmetryIsFoundWithThePlantedExceptions) {
    // From 0 to 360 by 5 there are 73 rows, and row i holds the argument 5i: row 4 is 20 and row
    // 39 is 195.
    const PlainRun made = runWithoutTerminal(
        {"table", "--keys", "si", "--radius", "60", "--places", "2", "--from", "0", "--to", "360", "--step", "5", "--format", "tsv"});
    std::vector<std::string> lines = linesOf(made.standardOutput);
    ASSERT_EQ(lines.size(), 73u);
    // Both rows are confirmed before they are overwritten; otherwise a changed layout would plant
    // the errors at other arguments.
    ASSERT_EQ(lines[4], "20\t20;31,16");
    ASSERT_EQ(lines[39], "195\t-15;31,45");
    // Turning 31 into 13 takes away 18 sixtieths, or 18 * 60 = 1080 in the last place, the largest
    // |d| expected below. The other error, 45 to 7, is only 38.
    lines[4] = "20\t20;13,16";
    lines[39] = "195\t-15;31,7";
    const std::string file = "/tmp/talmorix-symmetry-" + std::to_string(getpid()) + ".txt";
    {
        std::ofstream out(file);
        for (const std::string& line : lines) out << line << "\n";
    }
    const PlainRun run = runWithoutTerminal({"table", "--keys", "si", "--radius", "60", "--compare", file, "--symmetry"});
    unlink(file.c_str());
    // From 0 to 180 there are 37 arguments; 90 mirrors itself, which leaves 18 pairs. Over all 73,
    // 180 mirrors itself, which leaves 36. The half turn pairs each of the 37 with a later one.
    // The error at 195 is missing from the first relation because 180 - 195 lies outside the
    // table.
    EXPECT_NE(run.standardOutput.find("# largest |d|: 1080 at 20\n"
                                      "# symmetry: f(180 - x) = f(x) for 17 of 18 pairs; not 20 with 160\n"
                                      "# symmetry: f(360 - x) = -f(x) for 34 of 36 pairs; not 20 with 340, 165 with 195\n"
                                      "# symmetry: f(x + 180) = -f(x) for 35 of 37 pairs; not 15 with 195, 20 with 200\n"),
              std::string::npos)
        << run.standardOutput;
}

TEST(ScribeMethod, MistakenNodesExitTwo) {
    const std::string file = kFixtures + "sines_every_6_linear.txt";
    // The cases are added to a command that already has --keys si and --compare, so one more
    // --keys makes two formulas.
    const std::vector<std::string> compare = {"table", "--keys", "si", "--compare", file};
    struct Case {
        std::vector<std::string> more;
        const char* told;
    };
    // The table steps by 1, so a spacing of 6;30 is not a whole number of steps and an offset of
    // 0;30 lands between two arguments. The numbers 15 and 12 are each one above the limit told.
    const Case cases[] = {
        {{"--interpolate", "linear"}, "--interpolate goes with --nodes"},
        {{"--nodes", "6", "--interpolate", "cubic"}, "--interpolate: cannot use \"cubic\""},
        {{"--nodes", "6", "--scan-nodes", "6"}, "choose --nodes or --scan-nodes"},
        {{"--nodes", "0"}, "the spacing must be above 0"},
        {{"--nodes", "6;30"}, "not a whole number of the table's steps"},
        {{"--nodes", "6+0;30"}, "fall between the table's arguments"},
        {{"--scan-nodes", "6,x"}, "--scan-nodes x"},
        {{"--nodes", "6", "--fit", "1=0..1/1"}, "not with --fit"},
        {{"--round-each", "15"}, "--round-each takes 0 to 14"},
        {{"--keys", "co", "--nodes", "6"}, "several --keys go with one --compare alone, or with --fit"},
        {{"--keys", "co", "--fit", "1=0..1/1", "--criterion", "true-squares"}, "formulas are ranked by errors"},
        {{"--keys", "a=co", "--keys", "a=ta"}, "two formulas are named a"},
        {{"--symmetry", "--witness", "B=" + file}, "--symmetry takes one table"},
        {{"--scan-nodes", "6", "--criterion", "true-squares"}, "ranks a fit's candidates"},
        {{"--mode", "C", "--truncate-each", "12"}, "--truncate-each takes 0 to 11"},
        {{"--scan-nodes", "6", "--witness", "B=" + file}, "take one table"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = compare;
        words.insert(words.end(), c.more.begin(), c.more.end());
        const PlainRun run = runWithoutTerminal(words);
        EXPECT_EQ(exitStatus(run), 2) << c.told;
        EXPECT_EQ(run.standardOutput, "") << c.told;
        EXPECT_NE(run.standardError.find(c.told), std::string::npos) << run.standardError;
    }
    // The last two commands cannot start from `compare`: their mistake is that --compare is
    // absent, and they give a range of arguments in its place.
    const PlainRun several = runWithoutTerminal({"table", "--keys", "si", "--keys", "co", "--from", "0", "--to", "6", "--step", "1"});
    EXPECT_EQ(exitStatus(several), 2);
    EXPECT_NE(several.standardError.find("several --keys need --compare"), std::string::npos) << several.standardError;
    const PlainRun range = runWithoutTerminal({"table", "--keys", "si", "--from", "0", "--to", "6", "--step", "1", "--nodes", "6"});
    EXPECT_EQ(exitStatus(range), 2);
    EXPECT_NE(range.standardError.find("need --compare"), std::string::npos) << range.standardError;
}

}  // namespace
}  // namespace talmorix
