// `talmorix table` collating several witnesses of one table: witnesses made
// from a computed table with planted shared, singular and one-unit variants,
// and a real one, Toomer's edition of Ptolemy's chords, against a copy.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pty_harness.h"

namespace talmorix::e2e {
namespace {

// TALMORIX_SOURCE_DIR must be defined by the build. Being a string joined at start-up, it lets the
// test find the example whatever the working directory, as long as the macro holds an absolute
// path.
const std::string kToomer = std::string(TALMORIX_SOURCE_DIR) + "/examples/chords_toomer.txt";
// The argument's sine times the sine of memory 1, over 60, turned back into an arc: the
// declination for an obliquity kept in memory 1. That memory has to come from --set or --fit,
// which each test adds.
const std::vector<std::string> kDeclinationKeys = {"table", "--keys", "si rc1 si * 60/ asi", "--radius", "60"};

// Takes the words by value, so the shared constants stay as they are and each caller gets its own
// command line, with the additions at the end.
std::vector<std::string> with(std::vector<std::string> words, std::initializer_list<std::string> more) {
    words.insert(words.end(), more);
    return words;
}

// A table as argument -> value, in the order of its lines.
using Table = std::vector<std::pair<std::string, std::string>>;

// Reads both the program's TSV output and the example file. The split is at the first tab, so any
// further columns stay inside the value. Each data line needs a tab: without one, npos + 1 wraps
// to 0 and the whole line becomes argument and value alike.
Table tableOf(const std::string& tsv) {
    Table table;
    for (const std::string& line : linesOf(tsv)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        table.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    return table;
}

// Writes what tableOf reads, so a table can be computed, altered and handed back to the program as
// a witness. Comment lines of the source are not carried over.
std::string textOf(const Table& table) {
    std::string text;
    for (const auto& [argument, value] : table) text += argument + "\t" + value + "\n";
    return text;
}

// Gives a reference into the table, so assigning to the result plants a reading in place. It holds
// only while the table's entries stay where they are. With a repeated argument the first entry is
// the one found.
std::string& valueAt(Table& table, const std::string& argument) {
    for (auto& entry : table)
        if (entry.first == argument) return entry.second;
    // The failure is recorded but does not stop the test, so something must still be returned. The
    // static string gives the caller a reference that outlives this call.
    ADD_FAILURE() << "no argument " << argument;
    static std::string none;
    return none;
}

// One unit of the last place off: its last digit moved by one.
std::string oneUnitOff(std::string value) {
    char& last = value.back();
    // A 9 goes down rather than up, so that nothing carries into the digit before: 0;24,16 becomes
    // 0;24,17, while 0;24,19 becomes 0;24,18. The difference can therefore be +1 or -1, and the
    // checks allow for both. The value must not be empty.
    last = last == '9' ? '8' : static_cast<char>(last + 1);
    return value;
}

// A copying error far beyond the last place: a ten put before the degrees.
std::string miscopied(const std::string& value) { return "1" + value; }

// The declination table, 1 to 90 degrees, two places.
Table declinations(const char* obliquity) {
    // Arguments 1 to 90 in steps of 1 put argument n at index n - 1, which the tests rely on when
    // they write base[16] for 17.
    const PlainRun made = runWithoutTerminal(with(kDeclinationKeys, {"--set", std::string("1=") + obliquity, "--places",
                                                                     "2", "--from", "1", "--to", "90", "--step", "1",
                                                                     "--format", "tsv"}));
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function returning
    // void. After a failed run the caller goes on with whatever was printed.
    EXPECT_EQ(exitStatus(made), 0) << made.standardError;
    return tableOf(made.standardOutput);
}

// The cells of a text table's data lines, split at runs of two blanks.
std::vector<std::vector<std::string>> textRows(const std::string& output) {
    // Lines starting with # are the summary and headings, so what is left is one row per argument.
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : linesOf(output)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        size_t start = 0;
        while (start < line.size()) {
            // Only two blanks or more end a cell, so "A B C" and "1 *" each stay whole. A line
            // such as "42  0;1  A B" gives the three cells 42, 0;1 and A B.
            size_t end = line.find("  ", start);
            if (end == std::string::npos) end = line.size();
            cells.push_back(line.substr(start, end - start));
            start = line.find_first_not_of(' ', end);
            // Blanks at the end of a line end the loop here instead of adding an empty cell.
            if (start == std::string::npos) break;
        }
        rows.push_back(cells);
    }
    return rows;
}

// Four witnesses of one computed table. Planted: at 17 a reading A and B
// share; at 42 D one unit off alone; at 63 C alone; at 70 the same error in
// all four; C lacks 80.
struct PlantedWitnesses {
    // A and B get the same text, so they must agree everywhere. Since all four share the error at
    // 70, that argument is no variant, yet no witness agrees with the computation there.
    TableFile a, b, c, d;
    static Table planted(Table table, const std::map<std::string, std::string>& readings, bool lacks80) {
        for (const auto& [argument, value] : readings) valueAt(table, argument) = value;
        // Index 79 is argument 80, given a table that starts at 1 and has no gaps. The readings
        // are planted first, and by argument, so the removal cannot shift them.
        if (lacks80) table.erase(table.begin() + 79);
        return table;
    }
    // The base must reach argument 80 at least: the entries are taken by index without a check,
    // and C has its eightieth removed.
    explicit PlantedWitnesses(const Table& base)
        : a(textOf(planted(base, {{"17", miscopied(base[16].second)}, {"70", miscopied(base[69].second)}}, false))),
          b(textOf(planted(base, {{"17", miscopied(base[16].second)}, {"70", miscopied(base[69].second)}}, false))),
          c(textOf(planted(base, {{"63", miscopied(base[62].second)}, {"70", miscopied(base[69].second)}}, true))),
          d(textOf(planted(base, {{"42", oneUnitOff(base[41].second)}, {"70", miscopied(base[69].second)}}, false))) {}
};

TEST(WitnessCollation, PlantedVariantsAreFoundExactlyWithTheirAgreementAndSingularReadings) {
    const Table base = declinations("23;51,20");
    // Guards the indexing below and in PlantedWitnesses, which would run past the end of a shorter
    // table.
    ASSERT_EQ(base.size(), 90u);
    const PlantedWitnesses w(base);
    const std::vector<std::string> words =
        with(kDeclinationKeys, {"--set", "1=23;51,20", "--witness", "A=" + w.a.path, "--witness", "B=" + w.b.path,
                                "--witness", "C=" + w.c.path, "--witness", "D=" + w.d.path, "--variants"});
    const PlainRun run = runWithoutTerminal(words);
    ASSERT_EQ(exitStatus(run), 0) << run.standardError;
    EXPECT_EQ(run.standardError, "");
    const auto rows = textRows(run.standardOutput);
    ASSERT_EQ(rows.size(), 3u) << run.standardOutput;
    // argument, computed, then reading and d of A B C D, then the agreeing witnesses
    const std::vector<std::pair<std::string, std::string>> want = {{"17", "C D"}, {"42", "A B C"}, {"63", "A B D"}};
    for (size_t i = 0; i < 3; ++i) {
        // Eleven cells: argument, computed value, a reading and a d for each of four witnesses,
        // and the agreeing names. D's pair is thus at 8 and 9, and the names are at 10.
        ASSERT_EQ(rows[i].size(), 11u) << run.standardOutput;
        EXPECT_EQ(rows[i][0], want[i].first);
        EXPECT_EQ(rows[i][1], base[std::stoul(want[i].first) - 1].second);
        EXPECT_EQ(rows[i][10], want[i].second) << rows[i][0];
    }
    EXPECT_EQ(rows[1][8], oneUnitOff(base[41].second));
    // The expected sign follows the way oneUnitOff moved the digit: up gives 1, and a 9 lowered to
    // 8 gives -1.
    EXPECT_EQ(rows[1][9], oneUnitOff(base[41].second).back() > base[41].second.back() ? "1 *" : "-1 *");
    // The matrix counts agreement over 17, 42 and 63 only. A and B match at all three. A and C
    // match at 42 alone, A and D at 63 alone, C and D at 17 alone, which gives the ones. Neither
    // 70, where all share the error, nor 80, which C lacks, counts as a variant.
    const std::string summary =
        "# variant arguments: 3\n"
        "# the same reading at the variant arguments:\n"
        "#    A  B  C  D\n"
        "# A  -  3  1  1\n"
        "# B  3  -  1  1\n"
        "# C  1  1  -  1\n"
        "# D  1  1  1  -\n"
        "# singular readings: D at 42 (" + oneUnitOff(base[41].second) + "), C at 63 (" + miscopied(base[62].second) +
        ")\n"
        "# no witness agrees with the computation at: 70\n";
    EXPECT_NE(run.standardOutput.find(summary), std::string::npos) << run.standardOutput;
    // 89 and not 90 because C has no line for 80; that gap is not counted as missing.
    EXPECT_NE(run.standardOutput.find("# witness C: " + w.c.path + "\n#   compared 89, missing 0\n"), std::string::npos);
    // The map: one line per witness, the shared error at 17 in the same column.
    EXPECT_NE(run.standardOutput.find("#  A  ................#"), std::string::npos) << run.standardOutput;
    // The table starts at 1 and goes by ones, so sixteen dots come before the mark for 17. C,
    // which has the computed reading there, shows a dot in that column.
    EXPECT_NE(run.standardOutput.find("#  B  ................#"), std::string::npos);
    EXPECT_NE(run.standardOutput.find("#  C  ................."), std::string::npos);

    // The long forms: one line per reading, the summary aside.
    const PlainRun tsv = runWithoutTerminal(with(words, {"--format", "tsv"}));
    ASSERT_EQ(exitStatus(tsv), 0) << tsv.standardError;
    const std::vector<std::string> lines = linesOf(tsv.standardOutput);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[7], "42\tD\t" + oneUnitOff(base[41].second) + "\t" + base[41].second + "\t" +
                            (lines[7].find("\t-1\t") != std::string::npos ? "-1" : "1") + "\t*");
    EXPECT_NE(tsv.standardError.find("# singular readings: D at 42"), std::string::npos);
    const PlainRun json = runWithoutTerminal(with(words, {"--format", "json"}));
    ASSERT_EQ(exitStatus(json), 0) << json.standardError;
    // At 63 C stands alone, so the other three are listed as agreeing and C is named as the
    // singular reading.
    EXPECT_NE(json.standardOutput.find("{\"argument\": \"63\", \"computed\": \"" + base[62].second +
                                       "\", \"variant\": true, \"agreeing\": [\"A\", \"B\", \"D\"], \"singular\": \"C\""),
              std::string::npos)
        << json.standardOutput;
}

// Counts of `what` in text.
size_t countOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    // The search resumes one character after each hit, so overlapping occurrences would each
    // count. The fragments looked for here cannot overlap themselves.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Reads the SVG as text: each witness's group is cut out by its title, then the markers, shapes
// and unfilled markers in it are counted. D is left out, so three shapes and three colours are
// expected.
TEST(WitnessCollation, ThePlotShowsEachWitnessInItsOwnShapeAndColour) {
    const Table base = declinations("23;51,20");
    const PlantedWitnesses w(base);
    // Created empty only to have a path; the run writes the plot over it.
    const TableFile plot("");
    const PlainRun run = runWithoutTerminal(
        with(kDeclinationKeys, {"--set", "1=23;51,20", "--witness", "A=" + w.a.path, "--witness", "B=" + w.b.path,
                                "--witness", "C=" + w.c.path, "--plot", plot.path}));
    ASSERT_EQ(exitStatus(run), 0) << run.standardError;
    std::ifstream in(plot.path);
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Group {
        const char* name;
        const char* shape;
        size_t markers;
        size_t filled;  // |d| >= 2: the planted errors
    };
    // C has 89 markers for want of 80. Each has two filled ones: 17 and 70 for A and B, 63 and 70
    // for C.
    for (const Group& g : {Group{"A", "<circle", 90, 2}, Group{"B", "<rect", 90, 2}, Group{"C", "<polygon", 89, 2}}) {
        const std::string head = "<g class=\"witness\"><title>" + std::string(g.name) + "</title>\n";
        const size_t start = svg.find(head);
        ASSERT_NE(start, std::string::npos) << g.name;
        // The group is taken to end at the first closing tag, so this holds only while no group is
        // nested inside a witness's.
        const std::string group = svg.substr(start, svg.find("</g>", start) - start);
        EXPECT_EQ(countOf(group, "<title>witness " + std::string(g.name) + "\nargument "), g.markers) << g.name;
        EXPECT_EQ(countOf(group, g.shape), g.markers) << g.name;
        // Markers with |d| below 2 are drawn hollow, so A must have 90 - 2 = 88 of them and C 87.
        EXPECT_EQ(countOf(group, "fill=\"none\""), g.markers - g.filled) << g.name;
    }
    EXPECT_NE(svg.find("<title>witness A\nargument 17\ntable " + miscopied(base[16].second)), std::string::npos);
    // The colours differ: each witness's first marker.
    std::set<std::string> colours;
    for (const char* name : {"A", "B", "C"}) {
        const size_t start = svg.find("<g class=\"witness\"><title>" + std::string(name) + "</title>");
        const size_t stroke = svg.find("stroke=\"#", start);
        // Sixteen characters are the nine of stroke="# with six hex digits and the closing quote,
        // so the whole colour is compared.
        colours.insert(svg.substr(stroke, 16));
    }
    EXPECT_EQ(colours.size(), 3u);
}

// Each witness is computed from its own obliquity, so the fit has a known answer: the chosen
// witness's obliquity must come out best, and the collation printed after it must be made with
// that value.
TEST(WitnessCollation, FitUsesTheChosenWitnessAndCollatesAtItsBestValue) {
    const TableFile a(textOf(declinations("23;51,20")));
    const TableFile b(textOf(declinations("23;51")));
    // From 23;50 to 23;52 is 120 seconds; steps of 10 give 13 values, both ends included. 23;51 is
    // the seventh and 23;51,20 the ninth, so each witness's own obliquity is on the grid. No --set
    // is given, as the fit supplies memory 1.
    const std::vector<std::string> words =
        with(kDeclinationKeys, {"--witness", "A=" + a.path, "--witness", "B=" + b.path, "--fit", "1=23;50..23;52/0;0,10"});
    struct Case {
        const char* chosen;
        const char* best;
        const char* agreeing;  // at 90 degrees, the largest declination
    };
    // With no --fit-witness the first one given, A, is fitted.
    for (const Case& c : {Case{nullptr, "23;51,20", "A"}, Case{"B", "23;51", "B"}}) {
        const PlainRun run = runWithoutTerminal(c.chosen ? with(words, {"--fit-witness", c.chosen}) : words);
        ASSERT_EQ(exitStatus(run), 0) << run.standardError;
        const std::vector<std::string> lines = linesOf(run.standardOutput);
        ASSERT_GT(lines.size(), 3u);
        EXPECT_EQ(lines[2].substr(0, lines[2].find(' ')), c.best) << run.standardOutput;
        EXPECT_NE(lines[0].find(" to witness " + std::string(c.chosen ? c.chosen : "A") + ": 13 values"),
                  std::string::npos)
            << lines[0];
        EXPECT_NE(run.standardOutput.find("memory 1 = " + std::string(c.best) + ", each at its table value's places"),
                  std::string::npos);
        const auto rows = textRows(run.standardOutput);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back().front(), "90");
        // At 90 degrees the declination is the obliquity itself. The witnesses differ there by 20
        // seconds, well within two places, so only the fitted one agrees.
        EXPECT_EQ(rows.back().back(), c.agreeing) << run.standardOutput;
    }
}

// The run with --compare on a two-column file sets the standard, and three other ways of giving
// the same readings must match it in every format, on both output streams.
TEST(WitnessCollation, OneWitnessIsTheComparisonOfTodayWhicheverWayItIsGiven) {
    const Table base = declinations("23;51,20");
    Table faulty = base;
    // One planted error, so that the outputs compared have a difference to report.
    valueAt(faulty, "5") = oneUnitOff(valueAt(faulty, "5"));
    const TableFile two(textOf(faulty));
    // An edition's layout: arc, value, and a third column to be left alone.
    std::string wide;
    for (const auto& [argument, value] : faulty) wide += argument + "\t" + value + "\t0;1\n";
    const TableFile three(wide);
    const std::vector<std::string> words = with(kDeclinationKeys, {"--set", "1=23;51,20"});
    for (const char* format : {"text", "tsv", "json"}) {
        const PlainRun today = runWithoutTerminal(with(words, {"--compare", two.path, "--format", format}));
        ASSERT_EQ(exitStatus(today), 0) << today.standardError;
        // The last two read the three-column file, picking the value from column 2 by --columns or
        // by the :2 after the path. As the files and the name T differ from the first run, equal
        // output also means that neither shows in it.
        for (const std::vector<std::string>& given :
             {std::vector<std::string>{"--witness", "T=" + two.path}, {"--compare", three.path, "--columns", "1,2"},
              {"--witness", "T=" + three.path + ":2"}}) {
            std::vector<std::string> run = with(words, {"--format", format});
            run.insert(run.end(), given.begin(), given.end());
            const PlainRun got = runWithoutTerminal(run);
            EXPECT_EQ(exitStatus(got), 0) << given[1];
            EXPECT_TRUE(got.standardOutput == today.standardOutput) << format << " " << given[1];
            EXPECT_EQ(got.standardError, today.standardError) << format << " " << given[1];
        }
    }
    // --columns picks the value of a witness from any column.
    const PlainRun third = runWithoutTerminal(with(words, {"--compare", three.path, "--columns", "1,3"}));
    // The third column holds 0;1 on every line, which no declination in the table equals, so the
    // count of exact matches must be zero.
    EXPECT_NE(third.standardOutput.find("# d = 0: 0"), std::string::npos) << third.standardOutput;
}

TEST(WitnessCollation, UnreadableLinesAreToldPerWitnessAndTheRunGoesOn) {
    const TableFile a("1\t0;24,16\n2\t0;48,31\n");
    const TableFile b("1\t0;24,16\n2\t0;4x\n2\t0;48,31\n1\t0;24,17\n");
    const PlainRun run = runWithoutTerminal(
        with(kDeclinationKeys, {"--set", "1=23;51,20", "--witness", "A=" + a.path, "--witness", "B=" + b.path}));
    // Status 1 tells that lines were refused although the table was still printed. A witness that
    // cannot be opened, further down, ends with 2 and prints no table.
    EXPECT_EQ(exitStatus(run), 1);
    EXPECT_EQ(run.standardError, b.path + ":2: the value 0;4x: \"x\" is not part of a number\n" + b.path +
                                     ":4: the argument 1 is given before, at line 1\n")
        << run.standardError;
    const auto rows = textRows(run.standardOutput);
    // No range is asked for, so the rows are the arguments the witnesses hold, here 1 and 2.
    ASSERT_EQ(rows.size(), 2u) << run.standardOutput;
    EXPECT_EQ(rows[1], (std::vector<std::string>{"2", "0;48,31", "0;48,31", "0", "0;48,31", "0", "A B"}));

    const PlainRun lost = runWithoutTerminal(
        with(kDeclinationKeys, {"--witness", "A=" + a.path, "--witness", "B=/nonexistent/witness"}));
    EXPECT_EQ(exitStatus(lost), 2);
    EXPECT_EQ(lost.standardOutput, "");
    EXPECT_NE(lost.standardError.find("cannot open /nonexistent/witness"), std::string::npos) << lost.standardError;
}

// Each case must end with status 2, leave standard output empty and tell its own reason on
// standard error.
TEST(WitnessCollation, UsageMistakesExitTwo) {
    const TableFile file("1\t1\n");
    // Two --compare options on one file clash because both witnesses take their name from the
    // file; only the start of that name is matched. Columns count from 1, and the argument and the
    // value cannot come from the same one.
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{"--compare", file.path, "--compare", file.path}, "two witnesses are named talmorix-table-"},
        {{"--compare", file.path, "--variants"}, "--variants needs two witnesses or more"},
        {{"--compare", file.path, "--fit-witness", "A"}, "--fit-witness goes with --fit"},
        {{"--witness", "A=" + file.path, "--witness", "B=" + file.path, "--fit", "1=0..1/1", "--fit-witness", "C"},
         "--fit-witness C: no witness of that name"},
        {{"--witness", "A=" + file.path, "--witness", "B=" + file.path, "--differences"}, "--differences takes one table"},
        {{"--compare", file.path, "--columns", "2,2"}, "--columns: cannot use \"2,2\""},
        {{"--compare", file.path, "--columns", "0,1"}, "--columns: cannot use \"0,1\""},
        {{"--witness", "=" + file.path}, "--witness: cannot use"},
        {{"--witness", "A"}, "--witness: cannot use \"A\""},
    };
    for (const auto& [words, told] : cases) {
        std::vector<std::string> all = {"table", "--keys", "ch"};
        all.insert(all.end(), words.begin(), words.end());
        const PlainRun run = runWithoutTerminal(all);
        EXPECT_EQ(exitStatus(run), 2) << told;
        EXPECT_EQ(run.standardOutput, "") << told;
        EXPECT_NE(run.standardError.find(told), std::string::npos) << run.standardError;
    }
}

// Toomer's edition against a copy of it that mends one of its readings and
// miscopies another by one unit: the two variants are found, and where no
// witness agrees with the computation is where Toomer alone differs, but for
// the one the copy mends.
TEST(WitnessCollation, ARealWitnessAgainstAMendedCopy) {
    const std::vector<std::string> chords = {"table", "--keys", "ch", "--radius", "60"};
    // The edition is first compared by itself, to learn from the program where it differs and what
    // is computed there. The expectations below are built from that and not written out by hand.
    const PlainRun alone = runWithoutTerminal(with(chords, {"--compare", kToomer, "--format", "tsv"}));
    ASSERT_EQ(exitStatus(alone), 0) << alone.standardError;
    std::vector<std::string> differing;  // Toomer's readings with d != 0, and the computed value there
    std::map<std::string, std::string> computedAt;
    for (const std::string& line : linesOf(alone.standardOutput)) {
        std::vector<std::string> cells;
        std::istringstream in(line);
        for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
        ASSERT_GE(cells.size(), 4u) << line;
        computedAt[cells[0]] = cells[1];
        if (cells[3] != "0") differing.push_back(cells[0]);
    }
    // One difference is mended in the copy, and at least one more must remain for the list of
    // arguments where no witness agrees.
    ASSERT_GE(differing.size(), 2u);
    std::ifstream in(kToomer);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Table copy = tableOf(text);
    // The arcs go by half degrees up to 180, which makes 360 lines.
    ASSERT_EQ(copy.size(), 360u);
    const std::string mended = differing.front();
    valueAt(copy, mended) = computedAt[mended];
    const std::string miscopy = "1";
    // The edition must agree with the computation at 1. Only then does the miscopied unit leave
    // the edition as the one agreeing witness there.
    ASSERT_EQ(std::find(differing.begin(), differing.end(), miscopy), differing.end());
    valueAt(copy, miscopy) = oneUnitOff(valueAt(copy, miscopy));
    const TableFile copyFile(textOf(copy));

    const PlainRun run = runWithoutTerminal(
        with(chords, {"--witness", "Toomer=" + kToomer, "--witness", "copy=" + copyFile.path, "--variants"}));
    ASSERT_EQ(exitStatus(run), 0) << run.standardError;
    const auto rows = textRows(run.standardOutput);
    std::map<std::string, std::string> agreeing;
    for (const auto& row : rows) agreeing[row.front()] = row.back();
    // Comparing whole maps also rules out further variants: everywhere else the copy repeats the
    // edition, right or wrong.
    EXPECT_EQ(agreeing, (std::map<std::string, std::string>{{miscopy, "Toomer"}, {mended, "copy"}})) << run.standardOutput;
    std::string none;
    // Starts at 1 because the first difference is the mended one, where the copy now agrees.
    for (size_t i = 1; i < differing.size(); ++i) none += (none.empty() ? "" : ", ") + differing[i];
    EXPECT_NE(run.standardOutput.find("# no witness agrees with the computation at: " + none + "\n"), std::string::npos)
        << run.standardOutput;
}

}  // namespace
}  // namespace talmorix::e2e
