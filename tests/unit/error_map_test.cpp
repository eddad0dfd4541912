/*
 * Checks the text pictures that writeErrorMap and writeWitnessMap draw of a table's deviations,
 * sixty characters to a line. Small builders make entries with or without a difference, the map is
 * written to one string, and that string is split into lines and compared character by character,
 * blanks included. Most tests ask for the plain form; the last one strips the colour escapes and
 * holds the rest against the plain map.
 */
#include "tables/error_map.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace talmorix {
namespace {

// The outcome keeps its default, so these tests rely on a fresh PictureEntry counting as compared.
PictureEntry compared(const std::string& argument, int64_t d) {
    PictureEntry e;
    e.argumentText = argument;
    e.d = d;
    return e;
}

PictureEntry notCompared(const std::string& argument, EntryOutcome outcome) {
    PictureEntry e;
    e.argumentText = argument;
    e.outcome = outcome;
    return e;
}

// getline drops each newline and adds no empty line after a final one, so the sizes checked below
// count real lines, the key line included.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Skips from each escape character through the next 'm'; the loop's own step then passes the 'm',
// so "\x1b[32m." leaves ".".
std::string withoutEscapes(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\x1b') {
            while (i < text.size() && text[i] != 'm') ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

// The sign shows only at a difference of exactly one unit; from two units on, both directions
// share '#'.
TEST(ErrorMap, OneCharacterPerEntryByItsDifference) {
    const struct {
        PictureEntry entry;
        char want;
    } cases[] = {
        {compared("1", 0), '.'},
        {compared("1", 1), '+'},
        {compared("1", -1), '-'},
        {compared("1", 2), '#'},
        {compared("1", -2), '#'},
        {compared("1", 3600), '#'},
        {notCompared("1", EntryOutcome::missing), '?'},
        {notCompared("1", EntryOutcome::unreadable), '?'},
        {notCompared("1", EntryOutcome::failed), '?'},
    };
    for (const auto& c : cases) EXPECT_EQ(mapCharacter(c.entry), c.want) << "d = " << wideText(c.entry.d);
}

TEST(ErrorMap, SixtyToALineEachLedByItsFirstArgumentRightAligned) {
    // 125 entries at arguments 1 ... 125: lines start at 1, 61 and 121.
    std::vector<PictureEntry> entries;
    // The marks sit on both sides of the first break: argument 60 must end line one with '+', and
    // 61 must open line two with '#'.
    for (int i = 1; i <= 125; ++i) entries.push_back(compared(std::to_string(i), i == 60 ? 1 : i == 61 ? -7 : 0));
    entries[124] = notCompared("125", EntryOutcome::missing);

    const std::vector<std::string> got = lines(writeErrorMap(entries, MapColouring::plain));
    ASSERT_EQ(got.size(), 4u);
    EXPECT_NE(got[0].find("60 entries to a line"), std::string::npos);
    EXPECT_EQ(got[1], "  1  " + std::string(59, '.') + "+");
    EXPECT_EQ(got[2], " 61  #" + std::string(59, '.'));
    EXPECT_EQ(got[3], "121  ....?");
}

TEST(ErrorMap, WitnessesLineUpUnderOneRulerPerSixtyArguments) {
    // 61 arguments: two stretches, the second of one entry; the lead is wider than the names.
    std::vector<std::string> leads = {"0;30", "30;30"};
    std::string a(61, '.'), b(61, '.');
    // Index 12 puts twelve dots before the '#' and 47 after it in a full line; index 60 is the
    // first character of the second stretch.
    a[12] = b[12] = '#';  // a shared deviation
    b[60] = '?';
    const std::vector<std::string> got = lines(writeWitnessMap({"A", "Bb"}, {a, b}, leads, MapColouring::plain));
    ASSERT_EQ(got.size(), 7u);
    EXPECT_NE(got[0].find("60 entries to a line"), std::string::npos);
    // A bar stands over every tenth entry, starting with the first, so sixty entries get six and
    // the single entry of the second stretch gets one.
    EXPECT_EQ(got[1], " 0;30  |         |         |         |         |         |");
    EXPECT_EQ(got[2], "    A  ............#" + std::string(47, '.'));
    EXPECT_EQ(got[3], "   Bb  ............#" + std::string(47, '.'));
    EXPECT_EQ(got[4], "30;30  |");
    EXPECT_EQ(got[5], "    A  .");
    EXPECT_EQ(got[6], "   Bb  ?");
    EXPECT_EQ(writeWitnessMap({"A"}, {""}, {}, MapColouring::plain), "");
}

TEST(ErrorMap, ExactlySixtyEntriesMakeOneLineAndNoEntriesNoMap) {
    // A full line must not open an empty second one.
    std::vector<PictureEntry> entries(60, compared("0;30", 0));
    const std::vector<std::string> got = lines(writeErrorMap(entries, MapColouring::plain));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], "0;30  " + std::string(60, '.'));
    EXPECT_EQ(writeErrorMap({}, MapColouring::plain), "");
}

TEST(ErrorMap, ColoursByRunsAndTheSameCharactersWithoutThem) {
    const std::vector<PictureEntry> entries = {
        compared("1", 0),  compared("2", 0), compared("3", 1), compared("4", -1),
        compared("5", 40), notCompared("6", EntryOutcome::missing), compared("7", 0),
    };
    const std::string plain = writeErrorMap(entries, MapColouring::plain);
    const std::string coloured = writeErrorMap(entries, MapColouring::colours);
    EXPECT_EQ(plain.find('\x1b'), std::string::npos);
    // Colour may add escapes only; any other changed character would shift the columns.
    EXPECT_EQ(withoutEscapes(coloured), plain);
    // Green agreement, yellow last place (+ and - share one run), red beyond,
    // the missing entry in the terminal's own colour; the line ends reset.
    EXPECT_NE(coloured.find("1  \x1b[32m..\x1b[33m+-\x1b[31m#\x1b[0m?\x1b[32m.\x1b[0m\n"), std::string::npos)
        << coloured;
    // The key line and the leading argument are never coloured.
    EXPECT_EQ(lines(coloured)[0], lines(plain)[0]);
}

}  // namespace
}  // namespace talmorix
