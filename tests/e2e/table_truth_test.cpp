// `talmorix table --true` on tables whose making is known: the sun's
// declination at radius 60 with ε = 23;51,20, made correctly rounded,
// truncated, and with ε one second larger (values from an independent
// computation to sixty digits). e must tell the three apart.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pty_harness.h"

namespace talmorix::e2e {
namespace {

constexpr const char* kRounded =
    "5\t2;1,12\n10\t4;1,38\n15\t6;0,30\n20\t7;57,3\n25\t9;50,29\n30\t11;40,0\n35\t13;24,48\n40\t15;4,5\n"
    "45\t16;37,2\n50\t18;2,53\n55\t19;20,50\n60\t20;30,9\n65\t21;30,9\n70\t22;20,11\n75\t22;59,42\n"
    "80\t23;28,16\n85\t23;45,33\n90\t23;51,20\n";
// At 90 the true value is 23;51,20 exactly, and truncating leaves it so.
constexpr const char* kTruncated =
    "5\t2;1,12\n10\t4;1,37\n15\t6;0,30\n20\t7;57,3\n25\t9;50,28\n30\t11;39,59\n35\t13;24,47\n40\t15;4,4\n"
    "45\t16;37,2\n50\t18;2,52\n55\t19;20,49\n60\t20;30,9\n65\t21;30,8\n70\t22;20,10\n75\t22;59,42\n"
    "80\t23;28,16\n85\t23;45,33\n90\t23;51,20\n";
// ε = 23;51,21: the table runs ahead of the true values as λ grows.
constexpr const char* kOtherObliquity =
    "5\t2;1,12\n10\t4;1,38\n15\t6;0,31\n20\t7;57,3\n25\t9;50,29\n30\t11;40,0\n35\t13;24,48\n40\t15;4,5\n"
    "45\t16;37,3\n50\t18;2,53\n55\t19;20,51\n60\t20;30,10\n65\t21;30,10\n70\t22;20,12\n75\t22;59,43\n"
    "80\t23;28,17\n85\t23;45,34\n90\t23;51,21\n";

std::vector<std::string> fields(const std::string& line, char separator) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, separator);) out.push_back(f);
    return out;
}

// The e column of a tsv comparison (argument, computed, table, d, mark, true, e).
std::vector<double> errorsOf(const std::string& tsv) {
    std::vector<double> e;
    std::istringstream in(tsv);
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> f = fields(line, '\t');
        if (f.size() == 7 && !f[6].empty()) e.push_back(std::stod(f[6]));
    }
    return e;
}

PlainRun declinations(const std::string& table, std::initializer_list<std::string> more) {
    const TableFile file(table);
    std::vector<std::string> words = {"table",     "--keys", "si rc1 si * 60/ asi", "--radius", "60", "--set",
                                      "1=23;51,20", "--compare", file.path, "--true"};
    words.insert(words.end(), more);
    return runWithoutTerminal(words);
}

double mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return sum / static_cast<double>(v.size());
}

TEST(TableTruth, CorrectlyRoundedTruncatedAndOffByAParameterAreToldApart) {
    const PlainRun rounded = declinations(kRounded, {"--format", "tsv"});
    ASSERT_EQ(exitStatus(rounded), 0) << rounded.standardError;
    const std::vector<double> e = errorsOf(rounded.standardOutput);
    ASSERT_EQ(e.size(), 18u) << rounded.standardOutput;
    for (double x : e) EXPECT_LE(std::abs(x), 0.5);
    EXPECT_LT(std::abs(mean(e)), 0.2);
    EXPECT_NE(rounded.standardError.find("# inside -1/2 ... +1/2 (correctly rounded): 18 of 18, 100.0%\n"),
              std::string::npos)
        << rounded.standardError;

    const std::vector<double> truncated = errorsOf(declinations(kTruncated, {"--format", "tsv"}).standardOutput);
    ASSERT_EQ(truncated.size(), 18u);
    for (double x : truncated) {
        EXPECT_GT(x, -1);
        EXPECT_LE(x, 0);
    }
    EXPECT_LT(mean(truncated), -0.2);
    EXPECT_GT(mean(truncated), -0.8);

    // One second more of ε: e grows with λ, and the ranges show it.
    const PlainRun drift = declinations(kOtherObliquity, {"--ranges", "3"});
    ASSERT_EQ(exitStatus(drift), 0) << drift.standardError;
    std::vector<double> rangeMeans;
    std::istringstream in(drift.standardOutput);
    bool inRanges = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "# by ranges of the argument:") inRanges = true;
        else if (line.rfind("# histogram", 0) == 0) inRanges = false;
        else if (inRanges && line.find(" .. ") != std::string::npos) {
            std::istringstream words(line.substr(line.find(" .. ") + 4));
            std::string last, count, m;
            words >> last >> count >> m;
            rangeMeans.push_back(std::stod(m));
        }
    }
    ASSERT_EQ(rangeMeans.size(), 3u) << drift.standardOutput;
    EXPECT_GT(rangeMeans[2] - rangeMeans[0], 0.5) << drift.standardOutput;
}

// Without --compare e is the computed value's own error: 1/3 is exact in
// fifteen places, 1/7 is rounded there, and the chord's fifteen-place
// constants show in units of place 15.
TEST(TableTruth, ComputedValuesShowWhereTheyStopBeingExact) {
    const PlainRun thirds = runWithoutTerminal(
        {"table", "--keys", "3/", "--from", "1", "--to", "1", "--step", "1", "--true", "--format", "tsv"});
    ASSERT_EQ(exitStatus(thirds), 0) << thirds.standardError;
    EXPECT_EQ(thirds.standardOutput, "1\t0;20\t0;20,0,0,0,0,0,0,0,0,0,0,0,0,0,0\t+0.00\n");
    const PlainRun sevenths = runWithoutTerminal(
        {"table", "--keys", "7/", "--from", "4", "--to", "4", "--step", "1", "--true", "--format", "tsv"});
    const std::vector<std::string> f = fields(sevenths.standardOutput.substr(0, sevenths.standardOutput.find('\n')), '\t');
    ASSERT_EQ(f.size(), 4u) << sevenths.standardOutput;
    EXPECT_GT(std::stod(f[3]), 0);  // 4/7 rounds up at place 15
    EXPECT_LE(std::stod(f[3]), 0.5);
    const PlainRun chords = runWithoutTerminal(
        {"table", "--keys", "ch", "--radius", "60", "--from", "90", "--to", "90", "--step", "1", "--true"});
    EXPECT_NE(chords.standardOutput.find("# e = computed - true value in units of the last place: 1 entry\n"),
              std::string::npos)
        << chords.standardOutput;
}

TEST(TableTruth, KeysWithoutARealMeaningAndFailuresAreTold) {
    const PlainRun refused = runWithoutTerminal(
        {"table", "--keys", "1+L", "--from", "1", "--to", "2", "--step", "1", "--true"});
    EXPECT_EQ(exitStatus(refused), 2);
    EXPECT_EQ(refused.standardOutput, "");
    EXPECT_NE(refused.standardError.find("L (LAST X)"), std::string::npos) << refused.standardError;
    // The arc sine of more than the radius is an error in both evaluators;
    // of the radius it is 90, which the calculator reaches 26 units high.
    const PlainRun failed = runWithoutTerminal(
        {"table", "--keys", "asi", "--from", "1", "--to", "2", "--step", "1", "--true", "--format", "tsv"});
    EXPECT_EQ(exitStatus(failed), 0);
    EXPECT_EQ(failed.standardOutput,
              "1\t90;0,0,0,0,0,0,0,0,0,0,0,0,0,0,26\t90;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\t+26.00\n"
              "2\terror: ILLEGAL ARGUMENT of ARC SINE\terror: ILLEGAL ARGUMENT of ARC SINE\t\n")
        << failed.standardOutput;
    EXPECT_NE(failed.standardError.find("# true value not computed: 1\n"), std::string::npos) << failed.standardError;
    const PlainRun ranges = runWithoutTerminal({"table", "--keys", "ch", "--from", "1", "--to", "2", "--step", "1",
                                                "--ranges", "3"});
    EXPECT_EQ(exitStatus(ranges), 2);
    const PlainRun witnesses = runWithoutTerminal({"table", "--keys", "ch", "--compare", "a.txt", "--compare", "b.txt",
                                                   "--true"});
    EXPECT_EQ(exitStatus(witnesses), 2);
    EXPECT_NE(witnesses.standardError.find("--true takes one table"), std::string::npos) << witnesses.standardError;
}


// Two values of ε a tenth of a second apart both reproduce the rounded
// table to the second: the whole units tie them, e does not.
TEST(TableTruth, TrueSquaresSeparatesWhatTheWholeUnitsLeaveTied) {
    const TableFile file(kRounded);
    const auto fit = [&](const char* criterion) {
        return runWithoutTerminal({"table", "--keys", "si rc1 si * 60/ asi", "--radius", "60", "--compare", file.path,
                                   "--fit", "1=23;51,19..23;51,21/0;0,0,6", "--criterion", criterion});
    };
    const PlainRun errors = fit("errors");
    ASSERT_EQ(exitStatus(errors), 0) << errors.standardError;
    EXPECT_NE(errors.standardOutput.find("# memory 1 reaches the best score for 23;51,20..23;51,20,6 (2 values)\n"),
              std::string::npos)
        << errors.standardOutput;
    const PlainRun squares = fit("true-squares");
    ASSERT_EQ(exitStatus(squares), 0) << squares.standardError;
    std::istringstream in(squares.standardOutput);
    std::string head, columns, best;
    std::getline(in, head);
    std::getline(in, columns);
    std::getline(in, best);
    EXPECT_NE(columns.find("sum of e squared"), std::string::npos) << squares.standardOutput;
    EXPECT_TRUE(best.rfind("23;51,20 ", 0) == 0 || best.rfind("23;51,20,6 ", 0) == 0) << squares.standardOutput;
    EXPECT_NE(squares.standardOutput.find("ranked by true-squares\n"), std::string::npos);
    EXPECT_NE(squares.standardOutput.find(" (1 value)\n"), std::string::npos) << squares.standardOutput;
    EXPECT_NE(squares.standardOutput.find("# e = table - true value"), std::string::npos);
}

TEST(TableTruth, ThePlotGainsAPanelOfE) {
    const TableFile file(kTruncated);
    char pattern[] = "/tmp/talmorix-truth-plot-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd >= 0) close(fd);
    const std::string svg = std::string(pattern) + ".svg";
    unlink(pattern);
    const PlainRun run = runWithoutTerminal({"table", "--keys", "si rc1 si * 60/ asi", "--radius", "60", "--set",
                                             "1=23;51,20", "--compare", file.path, "--true", "--plot", svg});
    ASSERT_EQ(exitStatus(run), 0) << run.standardError;
    std::ifstream in(svg);
    std::stringstream text;
    text << in.rdbuf();
    unlink(svg.c_str());
    const std::string plot = text.str();
    ASSERT_NE(plot.find("<g class=\"true-errors\">"), std::string::npos);
    std::size_t markers = 0;
    for (std::size_t at = plot.find("class=\"e-"); at != std::string::npos; at = plot.find("class=\"e-", at + 1))
        ++markers;
    EXPECT_EQ(markers, 18u);
    EXPECT_EQ(plot.find("class=\"e-beyond\""), std::string::npos);  // every e of a truncated table is within -1 ... 0
    EXPECT_NE(plot.find("\ne = -"), std::string::npos);
}


// The true value stands at the table value's own precision: decimals on the
// last place, the places of a ten-thousandth in mode C.
TEST(TableTruth, TrueValuesAreWrittenAtTheTableValuesPrecision) {
    const TableFile file("1\t1;2,49.8\n");
    const PlainRun decimals = runWithoutTerminal(
        {"table", "--keys", "ch", "--radius", "60", "--compare", file.path, "--true", "--format", "tsv"});
    EXPECT_EQ(decimals.standardOutput, "1\t1;2,49.9\t1;2,49.8\t-1\t*\t1;2,49.9\t-0.63\t\n") << decimals.standardError;
    const PlainRun chinese = runWithoutTerminal({"table", "--mode", "C", "--keys", "sr", "--places", "3", "--from", "2",
                                                 "--to", "2", "--step", "1", "--true", "--format", "tsv"});
    EXPECT_EQ(chinese.standardOutput, "2D\t1D1,9,2F8,8,15\t1D1,9,2F8,8,15\t+0.27\n") << chinese.standardError;
}

}  // namespace
}  // namespace talmorix::e2e
