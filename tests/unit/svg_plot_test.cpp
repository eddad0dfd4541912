/*
 * Checks the SVG plot of table differences by reading the written document back as text. Most
 * tests take the planted table, change an entry or two if needed, call writeSvgPlot and pull the
 * markers out with regular expressions, then compare classes, coordinates and titles. No XML
 * parser is involved, so the patterns depend on the exact order and spelling of attributes in the
 * output. SVG's y axis points down, so a larger y means lower on the page in every comparison of
 * heights. One test addresses the text escaping by itself.
 */
#include "tables/svg_plot.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

namespace talmorix {
namespace {

// One circle read back from the document. The title stays as written there, still escaped, with
// its lines parted by newlines.
struct Marker {
    std::string cls;
    double x = 0;
    double y = 0;
    std::string attributes;
    std::string title;
};

// Finds circles whose class matches the pattern and which hold a title; self-closing circles do
// not match. The class pattern must have no capture group of its own, or the group numbers read
// below would shift. A coordinate that is not a plain decimal, such as nan, makes the circle drop
// out, which the callers notice by the count.
std::vector<Marker> circles(const std::string& svg, const std::string& classPattern) {
    const std::regex pattern("<circle class=\"(" + classPattern +
                             ")\" cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\"([^>]*)><title>([^<]*)</title></circle>");
    std::vector<Marker> out;
    // The iterator keeps pointing to both the text and the regex, so the regex must be a named
    // object that outlives the loop.
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), pattern); it != std::sregex_iterator(); ++it)
        out.push_back({(*it)[1], std::stod((*it)[2]), std::stod((*it)[3]), (*it)[4], (*it)[5]});
    return out;
}

double zeroLineY(const std::string& svg) {
    std::smatch m;
    // A missing line is recorded as a failure but does not stop the test; the 0 returned below
    // keeps stod from being given an empty match.
    EXPECT_TRUE(std::regex_search(svg, m, std::regex("<line class=\"zero\" x1=\"[-0-9.]+\" y1=\"([-0-9.]+)\"")));
    return m.empty() ? 0 : std::stod(m[1]);
}

// The search resumes one character after each hit, so overlapping occurrences would be counted
// too.
size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A planted table of 40 entries at 1, 2, … 40 degrees: d = 0 except +1 at 7,
// -1 at 15, +3 at 22, -2 at 30; the value at 35 missing.
std::vector<PictureEntry> plantedTable() {
    std::vector<PictureEntry> entries;
    for (int a = 1; a <= 40; ++a) {
        PictureEntry e;
        e.argument = a;
        e.argumentText = std::to_string(a);
        e.tableText = std::to_string(a) + ";10," + std::to_string(a % 60);
        e.computedText = std::to_string(a) + ";10," + std::to_string(a % 60) + "c";
        // The missing entry at 35 keeps d = 0, so only its outcome can keep it from being drawn as
        // a compared one.
        e.d = a == 7 ? 1 : a == 15 ? -1 : a == 22 ? 3 : a == 30 ? -2 : 0;
        if (a == 35) {
            e.outcome = EntryOutcome::missing;
            e.tableText = "-";
        }
        // The first and last entries lack a neighbour on one side, which leaves 38 second
        // differences, at 2 to 39.
        if (a > 1 && a < 40) {
            e.hasSecondDifference = true;
            // A lone d of 3 at 22 gives 3, 0 - 2 · 3 + 0 = -6 and 3 around it; the remaining
            // entries get a flat -1 as background.
            e.secondDifference = a == 22 ? -6 : a == 21 || a == 23 ? 3 : -1;
        }
        entries.push_back(e);
    }
    return entries;
}

// The fields are positional: keys, radius, unit, places, rounding and memory, as the labels in the
// legend test show.
const PictureLegend kLegend{"si rc1 si * 60/ asi", "60", "degrees", "2", "rounded", "1 = 23;51,20"};

TEST(SvgPlot, OneMarkerPerComparedEntryFilledOnlyFromTwoUp) {
    const std::string svg = writeSvgPlot(plantedTable(), kLegend, Mode::greek, DifferencesPanel::hidden);
    const std::vector<Marker> markers = circles(svg, "d[012]");
    ASSERT_EQ(markers.size(), 39u);  // the missing entry has none
    std::map<std::string, int> byClass;
    for (const Marker& m : markers) {
        ++byClass[m.cls];
        // The hollow look is told by an explicit fill="none" after the coordinates; a marker
        // without it counts as filled.
        const bool filled = m.attributes.find("fill=\"none\"") == std::string::npos;
        EXPECT_EQ(filled, m.cls == "d2") << m.title;
    }
    // 40 entries less the four planted differences and the missing one leave 35 at zero; 3 and -2
    // share class d2, since it goes by size and not by sign.
    EXPECT_EQ(byClass["d0"], 35);
    EXPECT_EQ(byClass["d1"], 2);
    EXPECT_EQ(byClass["d2"], 2);
    EXPECT_EQ(count(svg, "class=\"not-compared\""), 1u);
}

TEST(SvgPlot, MarkersStandByTheirArgumentAndDAgainstTheZeroLine) {
    const std::string svg = writeSvgPlot(plantedTable(), kLegend, Mode::greek, DifferencesPanel::hidden);
    const double zero = zeroLineY(svg);
    std::map<int, Marker> byArgument;
    for (const Marker& m : circles(svg, "d[012]")) {
        // The match holds iterators into m.title, not copies, and stays valid because m outlives
        // it within this pass of the loop.
        const std::smatch found = [&] {
            std::smatch s;
            std::regex_search(m.title, s, std::regex("^argument ([0-9]+)\n"));
            return s;
        }();
        ASSERT_FALSE(found.empty()) << m.title;
        byArgument[std::stoi(found[1])] = m;
    }
    // x grows with the argument at an even pace.
    const double pace = (byArgument[40].x - byArgument[1].x) / 39;
    // Arguments 1 to 40 span 39 gaps, so the pace is the average gap, and the next check holds
    // each marker to it.
    EXPECT_GT(pace, 15);
    for (const auto& [a, m] : byArgument) EXPECT_NEAR(m.x, byArgument[1].x + (a - 1) * pace, 0.1) << a;
    // Above the zero line for a positive d, below for a negative, on it for 0,
    // and farther for a larger |d|.
    EXPECT_DOUBLE_EQ(byArgument[1].y, zero);
    // A positive d must have the smaller y, since y grows downwards.
    EXPECT_LT(byArgument[7].y, zero);
    EXPECT_GT(byArgument[15].y, zero);
    EXPECT_LT(byArgument[22].y, byArgument[7].y);
    EXPECT_GT(byArgument[30].y, byArgument[15].y);
    // +1 and -1 must lie equally far from the line, so the scale is symmetric about zero.
    EXPECT_NEAR(zero - byArgument[7].y, byArgument[15].y - zero, 0.2);
}

TEST(SvgPlot, EveryTitleNamesArgumentTableComputedAndD) {
    const std::string svg = writeSvgPlot(plantedTable(), kLegend, Mode::greek, DifferencesPanel::hidden);
    bool sawPlanted = false;
    for (const Marker& m : circles(svg, "d[012]")) {
        // regex_match must cover the whole title, so a missing, extra or reordered line fails; the
        // c admits the suffix that the planted computed texts carry.
        EXPECT_TRUE(std::regex_match(m.title, std::regex("argument [0-9]+\ntable [0-9;,]+\ncomputed [0-9;,c]+\nd = -?[0-9]+")))
            << m.title;
        sawPlanted |= m.title == "argument 22\ntable 22;10,22\ncomputed 22;10,22c\nd = 3";
    }
    EXPECT_TRUE(sawPlanted);
    // The missing entry has no d marker for circles to find, so its title is looked up in the raw
    // document.
    EXPECT_NE(svg.find("<title>argument 35\ntable -\n"), std::string::npos);
}

TEST(SvgPlot, LegendNamesTheSettingsAndTheDocumentStaysSelfContained) {
    const std::string svg = writeSvgPlot(plantedTable(), kLegend, Mode::greek, DifferencesPanel::hidden);
    for (const char* field : {"keys: si rc1 si * 60/ asi", "memory 1 = 23;51,20", "radius: 60", "unit: degrees",
                              "places: 2", "rounding: rounded"})
        EXPECT_NE(svg.find(field), std::string::npos) << field;
    // rfind with position 0 can match only at the start, which makes this a prefix test: nothing
    // may precede the XML declaration.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("width=\"1000\" height=\"400\""), std::string::npos);
    // Each of these would let the document run a script, pull in another resource or embed foreign
    // markup.
    for (const char* outside : {"<script", "href", "url(", "@import", "<image", "@font-face", "<foreignObject"})
        EXPECT_EQ(svg.find(outside), std::string::npos) << outside;
    EXPECT_EQ(count(svg, "<circle"), count(svg, "</circle>") + 3);  // the marker key's samples close themselves
}

TEST(SvgPlot, MarkupInTextsIsEscaped) {
    std::vector<PictureEntry> entries = plantedTable();
    entries[3].tableText = "<b>&amp;\"x\"</b>";
    // The literals are split because a hex escape takes in all hex digits after it: \x01b would be
    // read as one escape.
    entries[3].computedText = "a\x01" "b\xff" "c";
    const PictureLegend legend{"<&>", "60", "degrees", "2", "rounded", ""};
    const std::string svg = writeSvgPlot(entries, legend, Mode::greek, DifferencesPanel::hidden);
    // Text that already looks escaped is escaped again, & to &amp;, so a viewer shows the
    // characters of the table unchanged.
    EXPECT_NE(svg.find("table &lt;b&gt;&amp;amp;&quot;x&quot;&lt;/b&gt;\n"), std::string::npos);
    // A control character becomes a question mark, while a byte that is not UTF-8 becomes U+FFFD,
    // here written as its three bytes.
    EXPECT_NE(svg.find("computed a?b\xef\xbf\xbd" "c\n"), std::string::npos);
    EXPECT_NE(svg.find("keys: &lt;&amp;&gt;"), std::string::npos);
    EXPECT_EQ(svg.find("<&>"), std::string::npos);
    EXPECT_EQ(svg.find("<b>"), std::string::npos);
}

TEST(XmlText, KeepsGoodUtf8AndReplacesWhatXmlCannotHold) {
    EXPECT_EQ(xmlText("23\u00b026\u203221\u2033 \u2212 \U0001d7ce"), "23\u00b026\u203221\u2033 \u2212 \U0001d7ce");
    EXPECT_EQ(xmlText("a\tb\nc"), "a\tb\nc");
    // The explicit length keeps the zero byte in the string; a plain literal would end at x.
    EXPECT_EQ(xmlText(std::string("x\0y", 3)), "x?y");
    EXPECT_EQ(xmlText("\xc3"), "\ufffd");           // cut short
    // Replacement goes byte by byte, not by sequence: two bad bytes give two marks, and the
    // three-byte cases below give three.
    EXPECT_EQ(xmlText("\xc0\xaf"), "\ufffd\ufffd"); // overlong
    EXPECT_EQ(xmlText("\xed\xa0\x80"), "\ufffd\ufffd\ufffd");  // a surrogate
    EXPECT_EQ(xmlText("\xef\xbf\xbf"), "\ufffd\ufffd\ufffd");  // U+FFFF
}

TEST(SvgPlot, SecondDifferencesInAPanelBelowOnTheSameArgumentAxis) {
    const std::vector<PictureEntry> entries = plantedTable();
    const std::string without = writeSvgPlot(entries, kLegend, Mode::greek, DifferencesPanel::hidden);
    EXPECT_EQ(without.find("second-differences"), std::string::npos);

    const std::string svg = writeSvgPlot(entries, kLegend, Mode::greek, DifferencesPanel::shown);
    ASSERT_NE(svg.find("<g class=\"second-differences\">"), std::string::npos);
    const std::vector<Marker> second = circles(svg, "second");
    // Argument 35 is among the 38: it has a second difference although its table value is missing.
    ASSERT_EQ(second.size(), 38u);
    std::map<std::string, double> dX;
    for (const Marker& m : circles(svg, "d[012]")) dX[m.title.substr(0, m.title.find('\n'))] = m.x;
    double lowestD = 0;
    // The largest y among the d markers is the lowest point of the upper panel.
    for (const Marker& m : circles(svg, "d[012]")) lowestD = std::max(lowestD, m.y);
    const Marker* dip = nullptr;
    const Marker* flat = nullptr;
    for (const Marker& m : second) {
        EXPECT_GT(m.y, lowestD);  // below the d panel
        // The first title line, such as "argument 22", is the key shared by both panels. Argument
        // 35 has no d marker, so a lookup may find nothing and is then skipped.
        const auto same = dX.find(m.title.substr(0, m.title.find('\n')));
        if (same != dX.end()) {
            EXPECT_DOUBLE_EQ(m.x, same->second) << m.title;
        }
        if (m.title.rfind("argument 22\n", 0) == 0) dip = &m;
        if (m.title.rfind("argument 10\n", 0) == 0) flat = &m;
    }
    // Both pointers lead into second and are followed below, so the test must stop here if either
    // marker was not found.
    ASSERT_TRUE(dip && flat);
    EXPECT_NE(dip->title.find("second difference -6"), std::string::npos);
    EXPECT_GT(dip->y, flat->y);  // -6 is lower than -1
    EXPECT_NE(svg.find("<polyline"), std::string::npos);
    // The tick labels move under the lower panel; the document grows to hold it.
    EXPECT_EQ(svg.find("width=\"1000\" height=\"400\""), std::string::npos);
}

TEST(SvgPlot, AMiscopiedDigitDoesNotFlattenTheSecondDifferences) {
    // A miscopied first place makes second differences of thousands; the
    // last-place rhythm of the others (-1 against -6) must stay apart.
    std::vector<PictureEntry> entries = plantedTable();
    // Indexes 30 and 31 are arguments 31 and 32. The values now span 21600, so on a linear scale
    // the step from -1 to -6 would take about 0.02 % of the panel's height.
    entries[30].secondDifference = 7200;
    entries[31].secondDifference = -14400;
    const std::string svg = writeSvgPlot(entries, kLegend, Mode::greek, DifferencesPanel::shown);
    double dip = 0, flat = 0;
    for (const Marker& m : circles(svg, "second")) {
        if (m.title.rfind("argument 22\n", 0) == 0) dip = m.y;
        if (m.title.rfind("argument 10\n", 0) == 0) flat = m.y;
    }
    // -6 lies below -1, so its y is the larger one.
    EXPECT_GT(dip - flat, 8);
    EXPECT_NE(svg.find("second difference (log scale)"), std::string::npos);
}

TEST(SvgPlot, LargeDifferencesSwitchTheScaleAndKeepTheLastPlaceVisible) {
    std::vector<PictureEntry> entries = plantedTable();
    // Index 21 is argument 22. 3540 is 59 · 60, a first place wrong by 59 when counted in units of
    // the second.
    entries[21].d = 3540;  // a miscopied first place at two places
    const std::string svg = writeSvgPlot(entries, kLegend, Mode::greek, DifferencesPanel::hidden);
    EXPECT_NE(svg.find("log scale"), std::string::npos);
    const double zero = zeroLineY(svg);
    double one = 0, top = 0;
    for (const Marker& m : circles(svg, "d[12]")) {
        // The leading newline and the absent minus sign make this match +1 at argument 7 only, not
        // -1 at 15.
        if (m.title.find("\nd = 1") != std::string::npos) one = m.y;
        if (m.title.find("\nd = 3540") != std::string::npos) top = m.y;
    }
    EXPECT_GT(zero - one, 6);  // well off the zero line
    EXPECT_GT(top, 66);        // inside the panel, below the legend's three lines
}

TEST(SvgPlot, NoEntriesOrOneStillMakeADocument) {
    const std::string empty = writeSvgPlot({}, kLegend, Mode::greek, DifferencesPanel::shown);
    EXPECT_NE(empty.find("</svg>"), std::string::npos);
    // One entry gives an argument range of zero width, where scaling by the range would divide 0
    // by 0; the check for nan below watches for that. Its d of 3 makes the marker a d2.
    std::vector<PictureEntry> one = {plantedTable()[21]};
    const std::string single = writeSvgPlot(one, kLegend, Mode::sexagesimal, DifferencesPanel::hidden);
    ASSERT_EQ(circles(single, "d2").size(), 1u);
    EXPECT_EQ(single.find("nan"), std::string::npos);
}

}  // namespace
}  // namespace talmorix
