#include <gtest/gtest.h>

#include <string>

#include "terminal/ascii_glyphs.h"
#include "terminal/colour_map.h"
#include "terminal/size_notice.h"
#include "terminal/terminal_rows.h"

namespace talmorix {
namespace {

struct ColourCase {
    uint8_t foreground;
    uint8_t background;
    int colourCount;
    TerminalColour want;
};

TEST(TerminalColours, PaletteOnTerminalsWithManyFewAndNoColours) {
    const ColourCase cases[] = {
        // 16 or 256 colours: the bright colours themselves.
        {14, 1, 256, {11, 4, false, false}},  // yellow on blue
        {15, 1, 16, {15, 4, false, false}},   // bright white on blue
        {10, 1, 256, {10, 4, false, false}},  // light green on blue
        {1, 2, 256, {4, 2, false, false}},    // blue on green (a question)
        // 8 colours: bold stands in for a bright foreground.
        {14, 1, 8, {3, 4, true, false}},
        {15, 1, 8, {7, 4, true, false}},
        {1, 2, 8, {4, 2, false, false}},
        // No colours: a question still stands out, in reverse video.
        {14, 1, 0, {-1, -1, true, false}},
        {1, 2, 0, {-1, -1, false, true}},
    };
    for (const ColourCase& c : cases) {
        const TerminalColour got = mapColours(c.foreground, c.background, c.colourCount);
        SCOPED_TRACE(std::to_string(c.foreground) + " on " + std::to_string(c.background) + " with " +
                     std::to_string(c.colourCount) + " colours");
        EXPECT_EQ(got.foreground, c.want.foreground);
        EXPECT_EQ(got.background, c.want.background);
        EXPECT_EQ(got.bold, c.want.bold);
        EXPECT_EQ(got.reverse, c.want.reverse);
    }
}

TEST(AsciiGlyphs, FramesAndSymbolsStayReadable) {
    std::string frame;
    for (char32_t c : std::u32string(U"╔═╗║╠╣╚╝┌─┐│├┤└┘")) frame += asciiGlyph(c);
    EXPECT_EQ(frame, "+=+|+++++-+|++++");
    std::string menu;
    for (char32_t c : std::u32string(U"modulo 360°/2π é Ç ß ☺")) menu += asciiGlyph(c);
    EXPECT_EQ(menu, "modulo 360o/2p e C s ?");
}

TEST(SizeNotice, WrapsAtBlanksAndCutsOnlyAWordTooLongForALine) {
    const std::u32string notice = sizeNoticeText(60, 20);
    EXPECT_EQ(notice, U"TALMORIX needs a terminal of at least 80 × 25; this one is 60 × 20. Enlarge it, or press Q "
                      U"to quit.");
    const auto lines = wrapText(notice, 60);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], U"TALMORIX needs a terminal of at least 80 × 25; this one is");
    EXPECT_EQ(lines[1], U"60 × 20. Enlarge it, or press Q to quit.");
    EXPECT_EQ(wrapText(notice, 100).size(), 1u);
    const auto narrow = wrapText(U"TALMORIX needs", 5);
    ASSERT_EQ(narrow.size(), 3u);
    EXPECT_EQ(narrow[0], U"TALMO");
    EXPECT_EQ(narrow[1], U"RIX");
    EXPECT_EQ(narrow[2], U"needs");
}

// 80 columns and 24 rows are the least; a row short or a column narrow
// shows the notice.
TEST(TerminalRows, TwentyFourRowsShowTheScreenWithoutItsRow23) {
    const struct {
        int columns, rows;
        bool shown;
    } sizes[] = {{80, 24, true}, {80, 25, true}, {200, 60, true}, {80, 23, false}, {79, 24, false}, {79, 25, false}};
    for (const auto& size : sizes)
        EXPECT_EQ(terminalShowsScreen(size.columns, size.rows), size.shown) << size.columns << " x " << size.rows;

    for (int row : {1, 22, 23, 24, 25}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(terminalRowOf(row, 25), row);
        EXPECT_EQ(terminalRowOf(row, 40), row);
        EXPECT_EQ(cursorTerminalRow(row, 25), row);
    }
    EXPECT_EQ(terminalRowOf(22, 24), 22);
    EXPECT_EQ(terminalRowOf(23, 24), 0);
    EXPECT_EQ(terminalRowOf(24, 24), 23);
    EXPECT_EQ(terminalRowOf(25, 24), 24);
    // A cursor on the row left out waits on the row that took its place.
    EXPECT_EQ(cursorTerminalRow(23, 24), 23);
    EXPECT_EQ(cursorTerminalRow(25, 24), 24);
}

}  // namespace
}  // namespace talmorix
