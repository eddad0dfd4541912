/*
 * Draws a compared table as SVG, appended piece by piece to one string: a panel of d, on request
 * panels of second differences and of errors against the true value, or one d panel shared by
 * several witnesses. Both plot writers first find the range of finite arguments and set the Canvas
 * axis from it, since the panels place their marks through it. openPanel then picks a vertical
 * scale and returns the Panel that maps values to heights. The order of writing matters, because
 * later elements cover earlier ones. Texts from the data pass through xmlText.
 */
#include "tables/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "tables/argument_axis.h"
#include "tables/table_output.h"

namespace talmorix {

namespace {

constexpr double kWidth = 1000;
constexpr double kLeft = 74;
constexpr double kRight = 984;
// SVG counts y downward, so a panel's top is the smaller number and larger values get smaller y.
constexpr double kMainTop = 66;
constexpr double kMainBottom = 338;
constexpr double kSecondTop = 372;
constexpr double kSecondBottom = 552;
// Also sets the true-error panel below whichever panel comes before it, at the same distance.
constexpr double kPanelGap = kSecondTop - kMainBottom;
constexpr double kPanelHeight = kSecondBottom - kSecondTop;
constexpr double kTickLabelGap = 16;  // from a panel's lower edge to the labels' baseline
constexpr double kTickFont = 11;
// Text is not measured here, so the spacing of tick labels and of the witnesses' names rests on
// this estimate.
constexpr double kCharacterWidth = 6.4;  // of the tick font, about

constexpr const char* kAgreeColour = "#1a9641";
constexpr const char* kLastPlaceColour = "#e08a00";
constexpr const char* kLargerColour = "#d7191c";
constexpr const char* kLargerEdge = "#7f0000";
constexpr const char* kNotComparedColour = "#9a9a9a";
constexpr const char* kSecondColour = "#2b6cb0";
constexpr const char* kGridColour = "#e6e6e6";
constexpr const char* kFrameColour = "#8c8c8c";
constexpr const char* kZeroColour = "#404040";
constexpr const char* kHalfColour = "#7b3294";

// Coordinates to a tenth, with a point whatever the locale says.
std::string number(double v) {
    // Rounding to whole tenths comes before the sign is read, so -0.04 becomes "0" and not "-0".
    // -3.25 gives -33 tenths and "-3.3", and 12.0 is written "12" without a point.
    long long tenths = std::llround(v * 10);
    std::string s = tenths < 0 ? "-" : "";
    tenths = std::llabs(tenths);
    s += std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        s += '.';
        s += static_cast<char>('0' + tenths % 10);
    }
    return s;
}

std::string signedCount(WideInteger n) { return wideText(n); }

// The length of a valid UTF-8 sequence at `at`, 0 when it is not one or is
// not a character XML allows.
size_t utf8Length(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;  // the allowed range of the second byte
    // The lead byte sets the length and, for some leads, a narrower range for the second byte.
    // This shuts out overlong forms (C0, C1, low second bytes after E0 and F0), surrogates (after
    // ED) and codes beyond U+10FFFF (after F4). An ASCII byte also gives 0, so xmlText deals with
    // those before it calls.
    if (lead >= 0xc2 && lead <= 0xdf) length = 2;
    else if (lead == 0xe0) length = 3, low = 0xa0;
    else if (lead == 0xed) length = 3, high = 0x9f;
    else if (lead >= 0xe1 && lead <= 0xef) length = 3;
    else if (lead == 0xf0) length = 4, low = 0x90;
    else if (lead >= 0xf1 && lead <= 0xf3) length = 4;
    else if (lead == 0xf4) length = 4, high = 0x8f;
    else return 0;
    // A sequence cut off by the end of the text is turned away here, before its later bytes are
    // read.
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xbf) return 0;
    // U+FFFE and U+FFFF are not XML characters.
    if (lead == 0xef && byte(at + 1) == 0xbf && byte(at + 2) >= 0xbe) return 0;
    return length;
}

// The first `n` characters of a UTF-8 text.
std::string firstCharacters(std::string_view text, size_t n) {
    // Continuation bytes are passed over without counting, so the cut falls just before the lead
    // byte of character n + 1 and never inside a character. A text of n characters or fewer comes
    // back whole.
    size_t end = 0;
    for (size_t seen = 0; end < text.size(); ++end) {
        if ((static_cast<unsigned char>(text[end]) & 0xc0) != 0x80 && seen++ == n) break;
    }
    return std::string(text.substr(0, end));
}

// ---- the d axis ----

// Linear up to ±10; beyond, sign(d)·log10(1 + |d|), so that a miscopied
// leading digit does not flatten the last-place pattern.
struct DScale {
    bool logarithmic = false;
    double reach = 2.5;  // the panel's half height, in shaped units
    std::vector<WideInteger> ticks;
    double shaped(double d) const {
        if (!logarithmic) return d;
        // Adding 1 keeps 0 at 0 and the curve defined there; copysign restores the side. 9 becomes
        // 1 and -99 becomes -2.
        return std::copysign(std::log10(1 + std::fabs(d)), d);
    }
};

DScale chooseDScale(WideInteger largest) {
    DScale scale;
    // The reach is the smallest listed number that holds `largest`, and at least 2, so a table
    // without differences still gets a readable scale.
    if (largest <= 10) {
        WideInteger reach = 2;
        for (WideInteger r : {2, 3, 4, 5, 6, 8, 10})
            if (r >= largest) {
                reach = r;
                break;
            }
        // The extra half unit keeps the outermost markers away from the frame.
        scale.reach = reach + 0.5;
        // The listed reaches above 5 are even, so steps of two from -reach still land on 0 and on
        // +reach. A largest d of 7 gives ticks from -8 to 8 by twos.
        const WideInteger step = reach <= 5 ? 1 : 2;
        for (WideInteger t = -reach; t <= reach; t += step) scale.ticks.push_back(t);
        return scale;
    }
    scale.logarithmic = true;
    // The top of the scale: the first of 20, 50, 100, 200 … that holds the largest d.
    WideInteger top = 0;
    // The inner break leaves one loop and the test on `top` the other: a largest d of 37 passes 10
    // and 20 and stops at 50. The bound on p ends the search before the products outgrow 128 bits.
    for (WideInteger p = 10; top == 0; p *= 10)
        for (WideInteger m : {1, 2, 5})
            if (m * p >= largest || p > powerOfTen(36)) {
                top = m * p;
                break;
            }
    // Ticks stand at powers of ten on both sides: a top of 50 gives -10, -1, 0, 1 and 10 once
    // sorted.
    for (WideInteger t = 1; t <= top; t *= 10) {
        scale.ticks.push_back(t);
        scale.ticks.push_back(-t);
    }
    scale.ticks.push_back(0);
    std::sort(scale.ticks.begin(), scale.ticks.end());
    // `shaped` already uses the logarithm because the flag was set above. The 6 percent leaves
    // room between the top value and the frame.
    scale.reach = scale.shaped(static_cast<double>(top)) * 1.06;
    return scale;
}

// ---- writing ----

struct Canvas {
    std::string out;
    // Both ends must be set, with axisHigh above axisLow, before x() is used, because x() divides
    // by their distance.
    double axisLow = 0;
    double axisHigh = 1;
    double x(double argument) const {
        // A straight map: axisLow falls on kLeft, axisHigh on kRight, and the middle of the axis
        // on 529.
        return kLeft + (argument - axisLow) / (axisHigh - axisLow) * (kRight - kLeft);
    }
    void line(double x1, double y1, double x2, double y2, const char* colour, double width) {
        out += "<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) + "\" y2=\"" +
               number(y2) + "\" stroke=\"" + colour + "\" stroke-width=\"" + number(width) + "\"/>\n";
    }
    // `y` is the baseline, which is why callers add about 4 to centre a text on a line. `content`
    // is escaped, but `extra` is pasted in as attributes and must begin with a blank.
    void text(double x, double y, const std::string& content, const char* anchor, double size,
              const std::string& extra = {}) {
        out += "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" font-size=\"" + number(size) +
               "\" text-anchor=\"" + anchor + "\"" + extra + ">" + xmlText(content) + "</text>\n";
    }
    void frame(double top, double bottom) {
        out += "<rect x=\"" + number(kLeft) + "\" y=\"" + number(top) + "\" width=\"" + number(kRight - kLeft) +
               "\" height=\"" + number(bottom - top) + "\" fill=\"none\" stroke=\"" + kFrameColour +
               "\" stroke-width=\"1\"/>\n";
    }
};

// The tooltip of one entry, a fact to a line; xmlText keeps the line breaks. Its last part is d,
// or the reason why there is none.
std::string entryTitle(const PictureEntry& e) {
    std::string t = "argument " + e.argumentText;
    t += "\ntable " + (e.tableText.empty() ? std::string("-") : e.tableText);
    t += "\ncomputed " + (e.computedText.empty() ? std::string("-") : e.computedText);
    switch (e.outcome) {
        case EntryOutcome::compared:
            t += "\nd = " + signedCount(e.d);
            if (!e.reading.empty()) t += "\nemendation: " + e.reading;
            break;
        case EntryOutcome::missing: t += "\nnot compared: the table value is missing"; break;
        case EntryOutcome::unreadable: t += "\nnot compared: the table value cannot be read"; break;
        case EntryOutcome::failed: t += "\nnot compared: the computation failed"; break;
    }
    return t;
}

void writeArgumentGrid(Canvas& c, const std::vector<AxisTick>& ticks, double top, double bottom, bool labelled) {
    for (const AxisTick& t : ticks) {
        const double x = c.x(t.value);
        c.line(x, top, x, bottom, kGridColour, 1);
        c.line(x, bottom, x, bottom + 5, kFrameColour, 1);
        // The panels share one argument axis, so the callers pass `labelled` as true for the
        // lowest panel alone; the others draw lines and tick strokes.
        if (labelled) c.text(x, bottom + kTickLabelGap, t.label, "middle", kTickFont);
    }
}

// A scale's grid lines and labels on a panel; a label that would touch the
// zero's (±1 on a log scale) is left out, its line kept.
template <typename Place>
void writeScaleTicks(Canvas& c, const DScale& scale, const Place& y) {
    for (WideInteger t : scale.ticks) {
        c.line(kLeft, y(t), kRight, y(t), kGridColour, 1);
        c.line(kLeft - 5, y(t), kLeft, y(t), kFrameColour, 1);
        // In the d panel, whose half height is 136, a top of 5000 puts ±1 about 10 from zero, less
        // than the 12 a label needs, so its label is dropped. A top of 1000 puts it about 13 away
        // and the label stays.
        if (t != 0 && std::fabs(y(t) - y(0)) < kTickFont + 1) continue;
        c.text(kLeft - 8, y(t) + 4, signedCount(t), "end", kTickFont);
    }
}

void writeMarker(Canvas& c, const PictureEntry& e, double cx, double cy) {
    const WideInteger size = wideAbs(e.d);
    const char* cls = size == 0 ? "d0" : size == 1 ? "d1" : "d2";
    // The element is left open here: the attributes for its size follow, and then the title as a
    // child, which browsers show as a tooltip.
    std::string shape = "<circle class=\"" + std::string(cls) + "\" cx=\"" + number(cx) + "\" cy=\"" + number(cy) + "\"";
    if (size == 0)
        shape += " r=\"1.8\" fill=\"none\" stroke=\"" + std::string(kAgreeColour) + "\" stroke-width=\"0.9\"";
    else if (size == 1)
        shape += " r=\"3.2\" fill=\"none\" stroke=\"" + std::string(kLastPlaceColour) + "\" stroke-width=\"1.6\"";
    else
        shape += " r=\"3.8\" fill=\"" + std::string(kLargerColour) + "\" stroke=\"" + kLargerEdge +
                 "\" stroke-width=\"0.8\"";
    c.out += shape + "><title>" + xmlText(entryTitle(e)) + "</title></circle>\n";
}

// A panel between `top` and `bottom` whose scale reaches `largest`.
struct Panel {
    // `middle` is the height of value 0 and `half` the distance from there to either edge.
    DScale scale;
    double middle = 0;
    double half = 0;
    // The minus turns the axis upward. With a largest d of 3 the reach is 3.5, and d = 1 in the d
    // panel stands at 202 - 136 / 3.5, about 163.
    double y(double v) const { return middle - scale.shaped(v) / scale.reach * half; }
};

// Opens the panel's group and draws its argument grid, scale ticks and frame.
Panel openPanel(Canvas& c, const char* group, double top, double bottom, WideInteger largest,
                const std::vector<AxisTick>& ticks, bool labelled) {
    const Panel panel{chooseDScale(largest), (top + bottom) / 2, (bottom - top) / 2};
    // The group stays open on return, so that the caller's marks fall inside it; the caller has to
    // write the closing tag.
    c.out += std::string("<g class=\"") + group + "\">\n";
    writeArgumentGrid(c, ticks, top, bottom, labelled);
    writeScaleTicks(c, panel.scale, [&](double v) { return panel.y(v); });
    c.frame(top, bottom);
    return panel;
}

// The panel's name, upright along its left edge.
void writeAxisName(Canvas& c, const Panel& panel, const std::string& name) {
    // The rotation is about the text's own anchor point, so the name stays at x = 20 and is
    // centred on the panel, reading upward.
    c.text(20, panel.middle, name, "middle", 12, " transform=\"rotate(-90 20 " + number(panel.middle) + ")\"");
}

void writeDPanel(Canvas& c, const std::vector<PictureEntry>& entries, const std::vector<AxisTick>& ticks,
                 bool labelled) {
    // Taken over the same entries that are drawn below, so no marker can fall outside the scale
    // chosen from it.
    WideInteger largest = 0;
    for (const PictureEntry& e : entries)
        if (e.hasArgument && e.outcome == EntryOutcome::compared) largest = std::max<WideInteger>(largest, wideAbs(e.d));
    const Panel panel = openPanel(c, "d-panel", kMainTop, kMainBottom, largest, ticks, labelled);
    c.out += "<line class=\"zero\" x1=\"" + number(kLeft) + "\" y1=\"" + number(panel.middle) + "\" x2=\"" +
             number(kRight) + "\" y2=\"" + number(panel.middle) + "\" stroke=\"" + kZeroColour +
             "\" stroke-width=\"1\"/>\n";
    writeAxisName(c, panel, panel.scale.logarithmic ? "d (last places, log scale)" : "d (last places)");

    // Entries not compared: a grey stroke along the lower edge.
    for (const PictureEntry& e : entries) {
        // An entry without an argument has no place on the axis, so it is not drawn; the legend
        // still counts it.
        if (!e.hasArgument || e.outcome == EntryOutcome::compared) continue;
        const double x = c.x(e.argument);
        c.out += "<line class=\"not-compared\" x1=\"" + number(x) + "\" y1=\"" + number(kMainBottom - 9) +
                 "\" x2=\"" + number(x) + "\" y2=\"" + number(kMainBottom - 1) + "\" stroke=\"" +
                 kNotComparedColour + "\" stroke-width=\"1.5\"><title>" + xmlText(entryTitle(e)) +
                 "</title></line>\n";
    }
    // Larger differences are drawn last so that no neighbour hides them.
    for (WideInteger band = 0; band <= 2; ++band)
        for (const PictureEntry& e : entries) {
            if (!e.hasArgument || e.outcome != EntryOutcome::compared) continue;
            // Three passes over the entries, for |d| of 0, of 1 and of 2 or more. Within a pass
            // they keep the table's order.
            if (std::min<WideInteger>(wideAbs(e.d), 2) != band) continue;
            writeMarker(c, e, c.x(e.argument), panel.y(static_cast<double>(e.d)));
        }
    c.out += "</g>\n";
}

void writeSecondPanel(Canvas& c, const std::vector<PictureEntry>& entries, const std::vector<AxisTick>& ticks,
                      bool labelled) {
    // The same shape as the d panel's: one miscopied digit must not flatten
    // the rhythm of the others.
    WideInteger largest = 0;
    // The scale is chosen from the second differences alone, so this panel may be logarithmic
    // while the one for d is linear, or the other way round.
    for (const PictureEntry& e : entries)
        if (e.hasArgument && e.hasSecondDifference) largest = std::max<WideInteger>(largest, wideAbs(e.secondDifference));
    const Panel panel = openPanel(c, "second-differences", kSecondTop, kSecondBottom, largest, ticks, labelled);
    c.line(kLeft, panel.y(0), kRight, panel.y(0), kZeroColour, 1);
    writeAxisName(c, panel, panel.scale.logarithmic ? "second difference (log scale)" : "second difference");

    // One line through the entries that have a second difference; those without one are skipped,
    // and the line runs straight across the gap.
    std::string points;
    for (const PictureEntry& e : entries)
        if (e.hasArgument && e.hasSecondDifference)
            points += number(c.x(e.argument)) + "," + number(panel.y(static_cast<double>(e.secondDifference))) + " ";
    // With no points there is neither a blank to remove nor a line to draw. The line is written
    // before the circles so that they lie on top and keep their tooltips within reach.
    if (!points.empty()) {
        points.pop_back();
        c.out += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + kSecondColour +
                 "\" stroke-width=\"1\"/>\n";
    }
    for (const PictureEntry& e : entries) {
        if (!e.hasArgument || !e.hasSecondDifference) continue;
        const std::string title = "argument " + e.argumentText + "\ntable " + e.tableText +
                                  "\nsecond difference " + signedCount(e.secondDifference);
        c.out += "<circle class=\"second\" cx=\"" + number(c.x(e.argument)) + "\" cy=\"" +
                 number(panel.y(static_cast<double>(e.secondDifference))) + "\" r=\"1.8\" fill=\"" + kSecondColour +
                 "\"><title>" + xmlText(title) + "</title></circle>\n";
    }
    c.out += "</g>\n";
}

// e against the true value, linear: ±1, or ±2 when some e goes beyond 1;
// an e beyond that (a copying error) sits on the edge, filled. The lines at
// ±1/2 bound the correctly rounded entries.
void writeTrueErrorPanel(Canvas& c, const std::vector<PictureEntry>& entries, const std::vector<AxisTick>& ticks,
                         double top, double bottom) {
    double reach = 1;
    for (const PictureEntry& e : entries)
        if (e.hasArgument && e.hasTrueError && std::fabs(e.trueError) > 1) reach = 2;
    const double middle = (top + bottom) / 2;
    const double half = (bottom - top) / 2;
    // The factor 1.1 leaves a margin, so that a marker set on the limit still lies inside the
    // frame, at about 91 percent of the half height.
    const auto y = [&](double v) { return middle - v / (reach * 1.1) * half; };
    c.out += "<g class=\"true-errors\">\n";
    writeArgumentGrid(c, ticks, top, bottom, true);
    // A reach of 1 gives five ticks from -1 to 1, a reach of 2 nine. The small addition makes sure
    // that the last one is not lost to rounding.
    for (double t = -reach; t <= reach + 1e-9; t += 0.5) {
        c.line(kLeft, y(t), kRight, y(t), kGridColour, 1);
        c.line(kLeft - 5, y(t), kLeft, y(t), kFrameColour, 1);
        char label[16];
        // Zero has a format of its own, since "%+.1f" would print "+0.0"; printf ignores the
        // argument that this format does not use.
        std::snprintf(label, sizeof label, t == 0 ? "0" : "%+.1f", t);
        c.text(kLeft - 8, y(t) + 4, label, "end", kTickFont);
    }
    c.frame(top, bottom);
    c.line(kLeft, y(0), kRight, y(0), kZeroColour, 1);
    for (double h : {-0.5, 0.5})
        c.out += "<line class=\"half\" x1=\"" + number(kLeft) + "\" y1=\"" + number(y(h)) + "\" x2=\"" + number(kRight) +
                 "\" y2=\"" + number(y(h)) + "\" stroke=\"" + kHalfColour + "\" stroke-width=\"1\" stroke-dasharray=\"5 3\"/>\n";
    // The Panel is made just for this call: writeAxisName reads its middle, and the default scale
    // plays no part.
    writeAxisName(c, Panel{DScale{}, middle, half}, "e (true value, last places)");
    for (const PictureEntry& e : entries) {
        if (!e.hasArgument || !e.hasTrueError) continue;
        const bool beyond = std::fabs(e.trueError) > reach;
        // A larger error is drawn at the limit on its own side, while the tooltip keeps the real
        // number: with a reach of 2, e = -7.3 stands at -2 and reads "e = -7.30".
        const double v = beyond ? std::copysign(reach, e.trueError) : e.trueError;
        char error[32];
        std::snprintf(error, sizeof error, "%+.2f", e.trueError);
        const std::string title = "argument " + e.argumentText + "\ntable " + e.tableText + "\ntrue " + e.trueText +
                                  "\ne = " + error;
        // The class and the colour test the same bound, and an error of exactly 0.5 counts as
        // inside in both.
        std::string shape = "<circle class=\"" + std::string(beyond ? "e-beyond" : std::fabs(e.trueError) <= 0.5 ? "e-inside" : "e-outside") +
                            "\" cx=\"" + number(c.x(e.argument)) + "\" cy=\"" + number(y(v)) + "\"";
        if (beyond)
            shape += " r=\"3.8\" fill=\"" + std::string(kLargerColour) + "\" stroke=\"" + kLargerEdge + "\" stroke-width=\"0.8\"";
        else
            shape += " r=\"2\" fill=\"" + std::string(std::fabs(e.trueError) <= 0.5 ? kAgreeColour : kLastPlaceColour) + "\"";
        c.out += shape + "><title>" + xmlText(title) + "</title></circle>\n";
    }
    c.out += "</g>\n";
}

// Keys too long for the line are cut; the line's <title> holds them whole.
void writeLegend(Canvas& c, const std::vector<PictureEntry>& entries, const PictureLegend& legend) {
    // Entries without an argument are counted too, so the figures describe the whole table, not
    // just the marks drawn.
    size_t compared = 0, differing = 0;
    for (const PictureEntry& e : entries)
        if (e.outcome == EntryOutcome::compared) {
            ++compared;
            if (e.d != 0) ++differing;
        }
    c.text(kLeft, 22, "d = table \u2212 computed, in units of the last place", "start", 14, " font-weight=\"bold\"");
    c.text(kLeft, 39,
           std::to_string(compared) + " compared, " + std::to_string(differing) + " with d \u2260 0, " +
               std::to_string(entries.size() - compared) + " not compared",
           "start", 12);

    // SVG folds runs of blanks into one, so the fields are set apart by dots.
    const std::string memory = legend.memory.empty() ? "" : " \u00b7 memory " + legend.memory;
    const std::string rest = memory + " \u00b7 radius: " + legend.radius + " \u00b7 unit: " + legend.unit +
                             " \u00b7 places: " + legend.places + " \u00b7 rounding: " + legend.rounding;
    // The line holds about 135 characters of its font.
    constexpr size_t kLineRoom = 135;
    // The fixed part is measured first, its 6 being the length of "keys: ", and the keys get what
    // is left.
    const size_t used = static_cast<size_t>(displayWidth(rest)) + 6;
    // With 75 used the keys may take 60. They keep at least 12 even when the rest fills the line,
    // which may then run longer than the estimate.
    const size_t room = used + 12 < kLineRoom ? kLineRoom - used : 12;
    std::string keys = legend.keys;
    if (static_cast<size_t>(displayWidth(keys)) > room) keys = firstCharacters(keys, room) + "\u2026";
    c.out += "<g class=\"settings\"><title>" + xmlText("keys: " + legend.keys + rest) + "</title>\n";
    c.text(kLeft, 56, "keys: " + keys + rest, "start", 12);
    c.out += "</g>\n";

    // The marker key, right-aligned on the first line.
    double x = kRight - 330;
    const double y = 18;
    // These samples repeat the radii, strokes and colours of writeMarker and of the strokes for
    // entries not compared; a change there has to be made here as well, or the key no longer
    // matches.
    c.out += "<g class=\"marker-key\">\n";
    c.out += "<circle cx=\"" + number(x) + "\" cy=\"" + number(y) + "\" r=\"1.8\" fill=\"none\" stroke=\"" +
             kAgreeColour + "\" stroke-width=\"0.9\"/>\n";
    c.text(x + 8, y + 4, "d = 0", "start", 12);
    x += 70;
    c.out += "<circle cx=\"" + number(x) + "\" cy=\"" + number(y) + "\" r=\"3.2\" fill=\"none\" stroke=\"" +
             kLastPlaceColour + "\" stroke-width=\"1.6\"/>\n";
    c.text(x + 8, y + 4, "d = \u00b11", "start", 12);
    x += 75;
    c.out += "<circle cx=\"" + number(x) + "\" cy=\"" + number(y) + "\" r=\"3.8\" fill=\"" + kLargerColour +
             "\" stroke=\"" + kLargerEdge + "\" stroke-width=\"0.8\"/>\n";
    c.text(x + 8, y + 4, "|d| \u2265 2", "start", 12);
    x += 80;
    c.line(x, y - 4, x, y + 4, kNotComparedColour, 1.5);
    c.text(x + 6, y + 4, "not compared", "start", 12);
    c.out += "</g>\n";
}

// ---- several witnesses ----

constexpr const char* kWitnessColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd",
                                           "#ff7f0e", "#8c564b", "#e377c2", "#17becf"};
// Five shapes and eight colours have no common factor, so a pair of shape and colour comes again
// only after 40 witnesses.
constexpr size_t kWitnessShapes = 5;  // circle, square, triangle, diamond, triangle down

const char* witnessColour(size_t w) { return kWitnessColours[w % std::size(kWitnessColours)]; }

// Witness w's marker at (cx, cy): its shape, hollow or filled.
std::string witnessShape(size_t w, double cx, double cy, bool filled, const std::string& attributes) {
    // The element comes back without its closing ">". The legend ends it with "/>", the plot with
    // a title and the tag from shapeEnd.
    const std::string colour = witnessColour(w);
    const std::string paint = filled ? " fill=\"" + colour + "\" stroke=\"" + colour + "\" stroke-width=\"0.8\""
                                     : " fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"1.3\"";
    const double r = 3.2;
    const auto point = [](double x, double y) { return number(x) + "," + number(y); };
    switch (w % kWitnessShapes) {
        case 0:
            return "<circle" + attributes + " cx=\"" + number(cx) + "\" cy=\"" + number(cy) + "\" r=\"" + number(r) +
                   "\"" + paint;
        case 1:
            return "<rect" + attributes + " x=\"" + number(cx - r) + "\" y=\"" + number(cy - r) + "\" width=\"" +
                   number(2 * r) + "\" height=\"" + number(2 * r) + "\"" + paint;
        case 2:
            return "<polygon" + attributes + " points=\"" + point(cx, cy - r - 0.6) + " " + point(cx - r, cy + r) +
                   " " + point(cx + r, cy + r) + "\"" + paint;
        case 3:
            return "<polygon" + attributes + " points=\"" + point(cx, cy - r - 0.8) + " " + point(cx + r + 0.8, cy) +
                   " " + point(cx, cy + r + 0.8) + " " + point(cx - r - 0.8, cy) + "\"" + paint;
        // Takes the remainder 4, the triangle pointing down. A new shape needs a case of its own
        // and a larger kWitnessShapes.
        default:
            return "<polygon" + attributes + " points=\"" + point(cx, cy + r + 0.6) + " " + point(cx - r, cy - r) +
                   " " + point(cx + r, cy - r) + "\"" + paint;
    }
}

const char* shapeEnd(const std::string& shape) {
    // Reads the element's name off the start of the text; rfind from position 0 tests for a
    // prefix. The names must stay in step with those witnessShape writes.
    return shape.rfind("<circle", 0) == 0 ? "</circle>\n" : shape.rfind("<rect", 0) == 0 ? "</rect>\n" : "</polygon>\n";
}

void writeWitnessLegend(Canvas& c, const std::vector<PlotWitness>& witnesses, const PictureLegend& legend) {
    size_t arguments = 0;
    for (const PlotWitness& w : witnesses) arguments = std::max(arguments, w.entries.size());
    c.text(kLeft, 22, "d = reading \u2212 computed, in units of the last place, for each witness", "start", 14,
           " font-weight=\"bold\"");
    const std::string memory = legend.memory.empty() ? "" : " \u00b7 memory " + legend.memory;
    const std::string settings = "keys: " + legend.keys + memory + " \u00b7 radius: " + legend.radius +
                                 " \u00b7 unit: " + legend.unit + " \u00b7 places: " + legend.places +
                                 " \u00b7 rounding: " + legend.rounding;
    c.out += "<g class=\"settings\"><title>" + xmlText(settings) + "</title>\n";
    c.text(kLeft, 56, settings, "start", 12);
    c.out += "</g>\n";
    // The witnesses' key on the second line, each marker before its name.
    c.out += "<g class=\"witness-key\">\n";
    double x = kLeft + 4;
    const double y = 35;
    for (size_t w = 0; w < witnesses.size(); ++w) {
        // The key shows its markers filled; in the plot a filled marker means |d| of 2 or more, so
        // shape and colour are what identify a witness.
        const std::string shape = witnessShape(w, x, y, true, "");
        c.out += shape + "/>\n";
        c.text(x + 8, y + 4, witnesses[w].name, "start", 12);
        // Room for the marker and a gap, plus the estimated width of the name, raised by a tenth
        // because it is set at 12 and not at the tick font's 11. A name five columns wide moves x
        // by about 59.
        x += 24 + kCharacterWidth * 1.1 * displayWidth(witnesses[w].name);
    }
    c.out += "</g>\n";
}

}  // namespace

std::string writeWitnessPlot(const std::vector<PlotWitness>& witnesses, const PictureLegend& legend, Mode mode) {
    const double height = kMainBottom + 62;
    Canvas c;
    // Until the first finite argument is seen, low and high hold no real value; that argument sets
    // both, so that 0 is not drawn into the range by mistake.
    bool any = false;
    double low = 0, high = 0;
    WideInteger largest = 0;
    for (const PlotWitness& w : witnesses)
        for (const PictureEntry& e : w.entries) {
            if (!e.hasArgument || !std::isfinite(e.argument)) continue;
            low = any ? std::min(low, e.argument) : e.argument;
            high = any ? std::max(high, e.argument) : e.argument;
            any = true;
            // One scale serves the witnesses together, so that equal heights mean equal d
            // whichever witness they belong to.
            if (e.outcome == EntryOutcome::compared) largest = std::max<WideInteger>(largest, wideAbs(e.d));
        }
    const double span = high - low;
    // A margin of 1.5 percent keeps the outer markers off the frame. A single argument has no
    // span, and x() would divide by zero, so it gets 5 percent of its size, or at least 1: 40
    // alone gives an axis from 38 to 42.
    const double pad = span > 0 ? span * 0.015 : std::max(std::fabs(low) * 0.05, 1.0);
    c.axisLow = low - pad;
    c.axisHigh = high + pad;
    const std::vector<AxisTick> ticks = argumentTicks(c.axisLow, c.axisHigh, mode, kRight - kLeft, kCharacterWidth);

    const std::string w = number(kWidth), h = number(height);
    c.out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The viewBox matches the width and height, so the coordinates are pixels at full size and the
    // picture can still be scaled.
    c.out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w +
             " " + h + "\" font-family=\"sans-serif\" fill=\"#202020\">\n";
    c.out += "<title>" + xmlText("d of the witnesses against the table computed by " + legend.keys) + "</title>\n";
    c.out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
    writeWitnessLegend(c, witnesses, legend);
    const Panel panel = openPanel(c, "d-panel", kMainTop, kMainBottom, largest, ticks, true);
    c.line(kLeft, panel.middle, kRight, panel.middle, kZeroColour, 1);
    writeAxisName(c, panel, panel.scale.logarithmic ? "d (last places, log scale)" : "d (last places)");
    const double apart = 2.5;  // between the markers of neighbouring witnesses at one argument
    for (size_t k = 0; k < witnesses.size(); ++k) {
        // Spreads the markers evenly about the true position, so that equal readings do not hide
        // one another: three witnesses are shifted by -2.5, 0 and 2.5. The shift is in picture
        // units and says nothing about the argument.
        const double shift = (static_cast<double>(k) - static_cast<double>(witnesses.size() - 1) / 2) * apart;
        c.out += "<g class=\"witness\"><title>" + xmlText(witnesses[k].name) + "</title>\n";
        for (const PictureEntry& e : witnesses[k].entries) {
            if (!e.hasArgument || e.outcome != EntryOutcome::compared) continue;
            const std::string shape = witnessShape(k, c.x(e.argument) + shift, panel.y(static_cast<double>(e.d)),
                                                   wideAbs(e.d) >= 2, "");
            c.out += shape + "><title>" + xmlText("witness " + witnesses[k].name + "\n" + entryTitle(e)) + "</title>" +
                     shapeEnd(shape);
        }
        // Closes this witness's group; the panel's group that openPanel began is closed after the
        // loop.
        c.out += "</g>\n";
    }
    c.out += "</g>\n";
    c.text((kLeft + kRight) / 2, kMainBottom + 44, "argument", "middle", 12);
    c.out += "</svg>\n";
    return c.out;
}

std::string xmlText(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                // Quotes are escaped as well, so the result can stand in an attribute as well as
                // between tags.
                case '"': out += "&quot;"; break;
                // XML 1.0 forbids most control characters even when escaped, so they become "?".
                // Line breaks and tabs pass, which the multi-line tooltips depend on; a carriage
                // return does not.
                default: out += (c < 0x20 && c != '\n' && c != '\t') || c == 0x7f ? '?' : static_cast<char>(c);
            }
            ++i;
            continue;
        }
        const size_t length = utf8Length(text, i);
        if (length == 0) {
            // One wrong byte costs one replacement character, and reading goes on at the next
            // byte, so a valid character right after it is kept.
            out += "\ufffd";
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string writeSvgPlot(const std::vector<PictureEntry>& entries, const PictureLegend& legend, Mode mode,
                         DifferencesPanel differences, TrueErrorPanel trueErrors) {
    const bool second = differences == DifferencesPanel::shown;
    const bool errors = trueErrors == TrueErrorPanel::shown;
    // The true-error panel takes the next free place: its top is 586 below the second differences,
    // or 372 when they are not shown.
    const double errorsTop = (second ? kSecondBottom : kMainBottom) + kPanelGap;
    const double lowestEdge = errors ? errorsTop + kPanelHeight : second ? kSecondBottom : kMainBottom;
    // The 62 leaves room for the tick labels and the axis name under the lowest panel. The d panel
    // alone makes a picture 400 high, the three panels together one of 828.
    const double height = lowestEdge + 62;

    Canvas c;
    bool any = false;
    double low = 0, high = 0;
    // The range covers entries of every outcome, not just the compared ones, so the strokes for
    // missing values at the ends of the table still fall within the axis.
    for (const PictureEntry& e : entries) {
        if (!e.hasArgument || !std::isfinite(e.argument)) continue;
        low = any ? std::min(low, e.argument) : e.argument;
        high = any ? std::max(high, e.argument) : e.argument;
        any = true;
    }
    const double span = high - low;
    // Arguments from 0 to 90 get 1.35 on either side. With no finite argument at all the axis runs
    // from -1 to 1.
    const double pad = span > 0 ? span * 0.015 : std::max(std::fabs(low) * 0.05, 1.0);
    c.axisLow = low - pad;
    c.axisHigh = high + pad;
    const std::vector<AxisTick> ticks =
        argumentTicks(c.axisLow, c.axisHigh, mode, kRight - kLeft, kCharacterWidth);

    const std::string w = number(kWidth), h = number(height);
    c.out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    c.out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w +
             " " + h + "\" font-family=\"sans-serif\" fill=\"#202020\">\n";
    c.out += "<title>" + xmlText("d of the table computed by " + legend.keys) + "</title>\n";
    c.out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
    writeLegend(c, entries, legend);
    // The labels go to the lowest panel shown, which is this one when neither of the others is
    // wanted.
    writeDPanel(c, entries, ticks, !second && !errors);
    if (second) writeSecondPanel(c, entries, ticks, !errors);
    if (errors) writeTrueErrorPanel(c, entries, ticks, errorsTop, errorsTop + kPanelHeight);
    // One name serves the shared argument axis, placed below the tick labels of the lowest panel.
    c.text((kLeft + kRight) / 2, lowestEdge + 44, "argument", "middle", 12);
    c.out += "</svg>\n";
    return c.out;
}

}  // namespace talmorix
