// The pictures of a compared table as users get them from the built program:
// the map of d on standard output, coloured only on a colour terminal, and
// the SVG plot, checked as written and as a real renderer draws it.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pty_harness.h"
#include "rendered_image.h"

namespace talmorix::e2e {
namespace {

// Runs the built program on the chords example and checks what comes out. The tests extend one
// base command through with() and run it either in a pseudo-terminal, where single screen cells
// can be read, or without one, where plain text is compared. The plot tests go through chordsPlot,
// which has the SVG written into a ScratchDirectory and returns its text; markers() then turns the
// circles into Marker records whose classes are counted and whose coordinates say where to look in
// the rendered picture. The expected map, the class counts and the titles describe the same table,
// so a change to the example touches them together.
const std::string kSource = TALMORIX_SOURCE_DIR;
// 360 chords with an interpolated stretch, a truncated stretch, three
// miscopied digits and two lost entries (see the file's head).
const std::string kChords = kSource + "/examples/chords.txt";
const std::vector<std::string> kCompareChords = {"table",    "--keys", "ch",        "--radius", "60",
                                                 "--places", "2",      "--compare", kChords};

// Arguments go up by half a degree, so a line of 60 entries covers 30 degrees. The # in the second
// line has 34 entries before it: 30;30 + 17 = 47;30, the argument whose title the plot test
// expects with d = -30.
const char* const kChordsMap =
    "Map of d, 60 entries to a line: . d = 0  + d = 1  - d = -1  # |d| >= 2  ? missing or unreadable\n"
    "  0;30  ........................................-...-...-...-.-.-.-.\n"
    " 30;30  ..-.-.-.-.-.-.-.-.-...............#.........................\n"
    " 60;30  ............................................................\n"
    " 90;30  ...-.-.-.-.-----....---..-----..............................\n"
    "120;30  ??.......................#..................................\n"
    "150;30  ......................#.....................................\n";

// The list is taken by value, so a shared constant such as kCompareChords stays unchanged when a
// test adds its options.
std::vector<std::string> with(std::vector<std::string> words, std::initializer_list<std::string> more) {
    words.insert(words.end(), more);
    return words;
}

// A file that cannot be opened gives empty text and no error, so a plot that was not written shows
// up in the caller's own checks.
std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Owns a fresh directory for one test and removes it with its contents at the end of the scope.
// Pass it by reference: the destructor of a copy would delete the directory while it is still in
// use.
struct ScratchDirectory {
    std::string path;
    ScratchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "talmorix-plot-XXXXXX").string();
        // mkdtemp replaces the six X in the string's own buffer, so afterwards the pattern is the
        // real name. On failure path stays empty.
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchDirectory() {
        // The overload with an error code reports a failed removal without throwing, which matters
        // inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// ---- The map ------------------------------------------------------------------

TEST(TablePictures, TheMapFollowsTheSummaryAsCommentsAndStandsAloneWithMapOnly) {
    const PlainRun alone = runWithoutTerminal(with(kCompareChords, {"--map-only"}));
    ASSERT_EQ(exitStatus(alone), 0) << alone.standardError;
    EXPECT_EQ(alone.standardOutput, kChordsMap);
    EXPECT_EQ(alone.standardError, "");

    const PlainRun full = runWithoutTerminal(kCompareChords);
    ASSERT_EQ(exitStatus(full), 0) << full.standardError;
    // Only the end of the output is compared, since the table itself comes first. The largest d is
    // two whole degrees in seconds: 116;26,22 against 118;26,22 gives 2 * 3600 = 7200.
    std::string commented = "# largest |d|: 7200 at 161;30\n#\n";
    std::istringstream map(kChordsMap);
    for (std::string line; std::getline(map, line);) commented += "# " + line + "\n";
    // Stops the test before the subtraction below, which is unsigned: with a shorter output it
    // would wrap round and substr would throw.
    ASSERT_GE(full.standardOutput.size(), commented.size());
    EXPECT_EQ(full.standardOutput.substr(full.standardOutput.size() - commented.size()), commented);
    // Piped output carries no escapes.
    EXPECT_EQ(full.standardOutput.find('\x1b'), std::string::npos);

    // Other formats keep their data alone.
    const PlainRun tsv = runWithoutTerminal(with(kCompareChords, {"--format", "tsv"}));
    EXPECT_EQ(tsv.standardOutput.find("Map of d"), std::string::npos);
    EXPECT_EQ(tsv.standardError.find("Map of d"), std::string::npos);
}

TEST(TablePictures, TheMapIsColouredOnlyOnATerminalWithColoursAndWithoutNoColor) {
    // Row 2 of the screen is the line led by 0;30, row 3 by 30;30, row 6 by
    // 120;30; the map's first character stands in column 9.
    const struct {
        const char* why;
        std::vector<std::pair<std::string, std::string>> environment;
        bool coloured;
    } cases[] = {
        {"xterm-256color", {{"NO_COLOR", ""}}, true},
        {"NO_COLOR=1", {{"NO_COLOR", "1"}}, false},
        {"TERM=dumb", {{"NO_COLOR", ""}, {"TERM", "dumb"}}, false},
    };
    // An empty NO_COLOR counts as not set, so the first case expects colour; the third clears it
    // too, so that only TERM can be the reason for plain text.
    for (const auto& c : cases) {
        PtySession session;
        SessionOptions options;
        options.arguments = with(kCompareChords, {"--map-only"});
        // The map's heading is 95 characters long. At 100 columns it stays on one row; at 80 it
        // would wrap and the row numbers used below would be off by one.
        options.columns = 100;
        options.environment = c.environment;
        startSession(session, options);
        ASSERT_TRUE(waitForExit(session)) << c.why;
        // Confirms the layout before cells are read by position; otherwise a shifted map would
        // look like a wrong colour.
        ASSERT_EQ(rowText(session, 2).substr(0, 12), "  0;30  ....") << c.why << "\n" << screenText(session);
        EXPECT_EQ(session.transcript.find('\x1b') == std::string::npos, !c.coloured) << c.why;
        if (!c.coloured) continue;
        // Columns count from 1 and eight characters stand before the map, so 9 + n is the entry
        // with n others before it: 9 + 40 on row 2 is 0;30 + 20 = 20;30.
        const struct {
            int column, row, colour;
        } cells[] = {
            {9, 2, 2},                // . green
            {9 + 40, 2, 3},           // - yellow
            {9 + 34, 3, 1},           // # red
            {9, 6, kTermDefault},     // ? the terminal's own
            {3, 2, kTermDefault},     // the leading argument
        };
        for (const auto& cell : cells)
            EXPECT_EQ(cellAt(session, cell.column, cell.row).foreground, cell.colour)
                << "column " << cell.column << ", row " << cell.row << ": "
                << cellAt(session, cell.column, cell.row).text;
    }
}

// ---- The plot ------------------------------------------------------------------

struct Marker {
    std::string cls;
    double x = 0, y = 0;
    bool filled = false;
    std::string title;
};

// Reads the circles with a pattern that fixes the order of the attributes. A circle written
// differently is passed over silently, so callers must check how many were found. A marker counts
// as filled when its remaining attributes lack fill="none".
std::vector<Marker> markers(const std::string& svg) {
    const std::regex circle(
        "<circle class=\"(d[012])\" cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\"([^>]*)><title>([^<]*)</title></circle>");
    std::vector<Marker> out;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), circle); it != std::sregex_iterator(); ++it)
        out.push_back({(*it)[1], std::stod((*it)[2]), std::stod((*it)[3]),
                       (*it)[4].str().find("fill=\"none\"") == std::string::npos, (*it)[5]});
    return out;
}

// The search resumes one character after each hit, so overlapping occurrences count too: "aa" is
// found twice in "aaa".
size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The plot of the chords table as the command writes it, with the table
// itself still on standard output.
std::string chordsPlot(const ScratchDirectory& scratch, std::initializer_list<std::string> more = {}) {
    // The name is fixed, so a second call with the same scratch directory replaces the first plot;
    // callers keep the returned text.
    const std::string path = scratch.path + "/chords.svg";
    std::vector<std::string> words = with(kCompareChords, {"--plot", path});
    words.insert(words.end(), more);
    const PlainRun run = runWithoutTerminal(words);
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
    // function that returns a string.
    EXPECT_EQ(exitStatus(run), 0) << run.standardError;
    EXPECT_NE(run.standardOutput.find("# compared 358, missing 2\n"), std::string::npos);
    return readWhole(path);
}

TEST(TablePictures, ThePlotHasAMarkerWithItsTitleForEveryComparedEntry) {
    const ScratchDirectory scratch;
    const std::string svg = chordsPlot(scratch);
    const std::vector<Marker> all = markers(svg);
    ASSERT_EQ(all.size(), 358u);
    int byClass[3] = {0, 0, 0};
    for (const Marker& m : all) {
        // The pattern in markers() admits only d0, d1 and d2, which keeps the index within 0 to 2.
        ++byClass[m.cls[1] - '0'];
        EXPECT_EQ(m.filled, m.cls == "d2") << m.title;
        EXPECT_TRUE(std::regex_match(m.title, std::regex("argument [0-9;,]+\ntable [0-9;,]+\ncomputed [0-9;,]+\n"
                                                         "d = -?[0-9]+(\nemendation: [a-z0-9 ,]+)?")))
            << m.title;
    }
    // These agree with the map: 322 dots, 33 minus signs and 3 # make 358, and the two ? complete
    // the 360 entries.
    EXPECT_EQ(byClass[0], 322);
    EXPECT_EQ(byClass[1], 33);
    EXPECT_EQ(byClass[2], 3);
    // The planted errors with their readings: the last place read where it
    // stands out from the table's scatter of one unit.
    for (const char* planted : {"argument 47;30\ntable 48;19,17\ncomputed 48;19,47\nd = -30\nemendation: seconds 47 for 17",
                                "argument 133\ntable 110;2,56\ncomputed 110;2,50\nd = 6\nemendation: seconds 50 for 56",
                                "argument 161;30\ntable 116;26,22\ncomputed 118;26,22\nd = -7200\nemendation: degrees 118 for 116",
                                "argument 92\ntable 86;19,14\ncomputed 86;19,15\nd = -1"})
        EXPECT_NE(svg.find("<title>" + std::string(planted) + "</title>"), std::string::npos) << planted;
    EXPECT_EQ(count(svg, "class=\"not-compared\""), 2u);
    EXPECT_NE(svg.find("<title>argument 120;30\ntable -\ncomputed "), std::string::npos);
    EXPECT_EQ(count(svg, "\nnot compared: the table value is missing</title>"), 2u);
    // The legend and the argument axis in the table's notation.
    EXPECT_NE(svg.find("keys: ch \u00b7 radius: 60 \u00b7 unit: degrees \u00b7 places: 2 \u00b7 rounding: rounded"),
              std::string::npos);
    for (const char* tick : {">0</text>", ">90</text>", ">180</text>"})
        EXPECT_NE(svg.find(tick), std::string::npos) << tick;
    EXPECT_EQ(svg.find("second-differences"), std::string::npos);
    EXPECT_NE(chordsPlot(scratch, {"--differences"}).find("<g class=\"second-differences\">"), std::string::npos);
}

struct Colour {
    int red, green, blue;
};

// Straight-line distance between two colours in RGB. The two marker colours used below lie about
// 117 apart, so a pixel of exactly one of them is not taken for the other at the limit of 60.
double distance(const Pixel& p, const Colour& c) {
    return std::hypot(p.red - c.red, p.green - c.green, p.blue - c.blue);
}

// Whether a pixel near the colour stands within `reach` of (x, y).
bool drawnNear(const RenderedImage& image, double x, double y, const Colour& colour, int reach = 5) {
    // The search covers a square around the nearest pixel, 11 by 11 at the default reach, and is
    // clipped at the picture's edges.
    const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
    for (int py = cy - reach; py <= cy + reach; ++py)
        for (int px = cx - reach; px <= cx + reach; ++px)
            if (px >= 0 && py >= 0 && px < image.width && py < image.height && distance(image.at(px, py), colour) < 60)
                return true;
    return false;
}

TEST(TablePictures, ARealRendererDrawsTheMarkersWhereDIsNotZero) {
    if (!rendererAvailable()) GTEST_SKIP() << "rsvg-convert is not installed (librsvg2-bin)";
    const ScratchDirectory scratch;
    const std::string svg = chordsPlot(scratch);
    const RenderedImage image = renderSvg(scratch.path + "/chords.svg");
    ASSERT_TRUE(image.ok) << image.why;
    // Marker coordinates serve directly as pixel positions below, which holds only if the plot is
    // drawn unscaled.
    EXPECT_EQ(image.width, 1000);
    EXPECT_EQ(image.height, 400);

    const Colour lastPlace{0xe0, 0x8a, 0x00}, larger{0xd7, 0x19, 0x1c};
    const std::vector<Marker> all = markers(svg);
    int checkedQuiet = 0;
    for (const Marker& m : all) {
        if (m.cls == "d1") {
            EXPECT_TRUE(drawnNear(image, m.x, m.y, lastPlace)) << m.title;
        } else if (m.cls == "d2") {
            // A d2 marker is filled, so its colour is found within one pixel of the centre. A d1
            // marker is open and needs the wider default reach to meet its outline.
            EXPECT_TRUE(drawnNear(image, m.x, m.y, larger, 1)) << m.title;
        }
        if (m.cls != "d0") continue;
        // Where d = 0 and no other marker is near, neither colour is drawn.
        bool alone = true;
        // The corners of the searched square lie about 7 pixels from the centre (5 times the root
        // of 2), so a distance above 16 leaves some 9 for the other marker's own size.
        for (const Marker& other : all)
            alone &= other.cls == "d0" || std::hypot(other.x - m.x, other.y - m.y) > 16;
        if (!alone) continue;
        ++checkedQuiet;
        EXPECT_FALSE(drawnNear(image, m.x, m.y, lastPlace) || drawnNear(image, m.x, m.y, larger)) << m.title;
    }
    // Keeps the check from passing emptily: of the 322 markers with d = 0, more than 200 must
    // really have been looked at.
    EXPECT_GT(checkedQuiet, 200);
}

TEST(TablePictures, TheReadmesPlotIsWhatTheCommandWritesNow) {
    // The README shows doc/chords.svg beside the map of examples/chords.txt.
    const ScratchDirectory scratch;
    // The comparison is byte for byte, while the paths here differ from those in the command
    // below, so the plot must not contain the path of the table or of the output.
    const std::string now = chordsPlot(scratch, {"--differences"});
    EXPECT_TRUE(now == readWhole(kSource + "/doc/chords.svg"))
        << "doc/chords.svg is out of date: make it again with\n"
           "  build/talmorix table --keys ch --radius 60 --places 2 --compare examples/chords.txt "
           "--differences --map-only --plot doc/chords.svg";
}

// ---- Mistakes -------------------------------------------------------------------

TEST(TablePictures, MistakesWithThePicturesExitTwo) {
    // tableWritten tells whether the table reaches standard output before the failure. That is
    // expected only for the path that cannot be written; the other mistakes must be refused before
    // any output.
    const struct {
        std::vector<std::string> words;
        const char* told;
        bool tableWritten;
    } cases[] = {
        {{"table", "--keys", "ch", "--from", "1", "--to", "2", "--step", "1", "--map-only"},
         "--map-only needs --compare", false},
        {with(kCompareChords, {"--map-only", "--format", "tsv"}), "--map-only is text", false},
        {{"table", "--keys", "ch", "--from", "1", "--to", "2", "--step", "1", "--plot", "/tmp/x.svg"},
         "--plot needs --compare", false},
        {with(kCompareChords, {"--plot", "-"}), "--plot: cannot use \"-\"", false},
        {with(kCompareChords, {"--plot", kChords}), "would write over the table", false},
        {with(kCompareChords, {"--plot", "/nonexistent/chords.svg"}), "cannot write /nonexistent/chords.svg: ", true},
    };
    for (const auto& c : cases) {
        const PlainRun run = runWithoutTerminal(c.words);
        EXPECT_EQ(exitStatus(run), 2) << c.told;
        // rfind with position 0 tests only the start of the text, so the message must begin with
        // the command's name.
        EXPECT_EQ(run.standardError.rfind("talmorix table: ", 0), 0u) << run.standardError;
        EXPECT_NE(run.standardError.find(c.told), std::string::npos) << run.standardError;
        EXPECT_EQ(run.standardOutput.empty(), !c.tableWritten) << c.told;
    }
}

}  // namespace
}  // namespace talmorix::e2e
