// A compared table's rows as the map and the plot take them.
#include "tables/picture_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/table_file.h"

namespace talmorix {
namespace {

// Each split line gives one row, in order and even when it cannot be read, so the tests can index
// the entries by line, counting from 0.
std::vector<TableRow> readRows(const std::string& text, Mode mode) {
    std::vector<TableRow> rows;
    for (const TableFileLine& line : splitTableLines(text, 1000).lines) rows.push_back(readTableRow(line, mode, 1));
    return rows;
}

TEST(PictureEntries, SecondDifferencesInTheEntrysOwnLastPlace) {
    // In units of 0;0,1: 60, 125, 200 (second difference 10); the missing
    // entry breaks the column, the unreadable line does not; 0;8,6,30 has a
    // third place, so its second difference is counted in that place.
    const std::string table =
        "1\t0;1,0\n2\t0;2,5\n3\t0;3,20\n4\t-\n5\t0;5,0\n6\t0;6,1\nbad\tline\n7\t0;7,3\n8\t0;8,6,30\n";
    const std::vector<PictureEntry> entries = pictureEntries(readRows(table, Mode::greek));
    ASSERT_EQ(entries.size(), 9u);
    // The second difference sits on the last of the three entries it spans. Index 4 restarts the
    // column after the missing entry, so index 7 is the next with one: 300, 361, 423 differ by 61
    // and 62, which gives 1. At index 8 the differences are 62 and 63.5, and 1.5 units are 90 in
    // the third place.
    const struct {
        int at;
        bool has;
        int64_t second;
    } want[] = {{0, false, 0}, {1, false, 0}, {2, true, 10}, {3, false, 0}, {4, false, 0},
                {5, false, 0}, {6, false, 0}, {7, true, 1},  {8, true, 90}};
    for (const auto& w : want) {
        EXPECT_EQ(entries[w.at].hasSecondDifference, w.has) << entries[w.at].argumentText;
        // Where no difference is expected, the 0 in the list only fills the field and is not
        // compared.
        if (w.has) {
            EXPECT_EQ(entries[w.at].secondDifference, w.second) << entries[w.at].argumentText;
        }
    }
}

TEST(PictureEntries, DecimalSecondDifferencesInTheLastDecimal) {
    const std::vector<PictureEntry> entries = pictureEntries(readRows("1\t0.10\n2\t0.25\n3\t0.45\n", Mode::decimal));
    ASSERT_EQ(entries.size(), 3u);
    ASSERT_TRUE(entries[2].hasSecondDifference);
    // In hundredths the values are 10, 25 and 45, so the differences are 15 and 20.
    EXPECT_EQ(entries[2].secondDifference, 5);
    EXPECT_DOUBLE_EQ(entries[2].argument, 3);
}

TEST(PictureEntries, EveryRowKeepsItsPlaceTextsAndOutcome) {
    const std::vector<PictureEntry> entries =
        pictureEntries(readRows("0;30\t0;31,25\n1\t?\nnonsense\t1;2,50\n1;30\t1;34,15,1,1\n", Mode::greek));
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_DOUBLE_EQ(entries[0].argument, 0.5);
    EXPECT_EQ(entries[0].argumentText, "0;30");
    EXPECT_EQ(entries[0].tableText, "0;31,25");
    EXPECT_EQ(entries[0].outcome, EntryOutcome::compared);
    EXPECT_EQ(entries[1].outcome, EntryOutcome::missing);
    // The argument alone spoils this row, since its value 1;2,50 is well formed.
    EXPECT_EQ(entries[2].outcome, EntryOutcome::unreadable);
    EXPECT_FALSE(entries[2].hasArgument);  // no place on the argument axis
    EXPECT_DOUBLE_EQ(entries[3].argument, 1.5);
}

TEST(PictureEntries, TheLegendNamesTheSettings) {
    TableSettings s;
    s.keys = "si rc1 si * 60/ asi";
    s.radius = 60;
    s.places = 2;
    s.cut = PlaceCut::truncate;
    s.memory = {{1, "23;51,20", {}}, {2, "60", {}}};
    const PictureLegend legend = pictureLegend(s);
    EXPECT_EQ(legend.keys, "si rc1 si * 60/ asi");
    EXPECT_EQ(legend.radius, "60");
    // The test sets no unit, so this is what default settings give.
    EXPECT_EQ(legend.unit, "degrees");
    EXPECT_EQ(legend.places, "2");
    EXPECT_EQ(legend.rounding, "truncated");
    EXPECT_EQ(legend.memory, "1 = 23;51,20, 2 = 60");
    // With this setting the legend shows a phrase in place of a number.
    s.places = kAllPlaces;
    EXPECT_EQ(pictureLegend(s).places, "each table value's");
}

}  // namespace
}  // namespace talmorix
