// Table contents of the DISHAS platform read and written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/dishas_table.h"

namespace talmorix {
namespace {

// The shape of a real table content: entries with their apparatus, and a
// declared mirror.
const char* const kMirrored = R"({
    "source_value_original": {
        "args": {"argument1": [
            {"value": ["01"], "comment": "", "suggested": false, "critical_apparatus": ["", ""]},
            {"value": ["02"], "comment": "", "suggested": false, "critical_apparatus": ["", ""]},
            {"value": ["03"], "comment": "", "suggested": false, "critical_apparatus": ["", ""]}]},
        "entry": [
            {"value": ["-0", "02", "10"], "comment": "", "suggested": false, "critical_apparatus": ["", "", ""]},
            {"value": ["-0", "04", "19"], "comment": "", "suggested": false, "critical_apparatus": ["", "", ""]},
            {"value": ["-0", "06", "27"], "comment": "", "suggested": false, "critical_apparatus": ["", "", ""]}]},
    "entry_type_of_number": "sexagesimal",
    "entry_significant_fractional_place": "2",
    "argument1_type_of_number": "integer and sexagesimal",
    "argument1_significant_fractional_place": "0",
    "symmetries": [{"argument": 1, "symtype": "mirror", "offset": 0, "sign": -1, "source": [["01"], ["02"]],
                    "target": [["04"]]}]
})";

// Follows one table from recognition through reading to the two text views. The symmetry is
// applied within readDishas, so the filled entries are there as soon as it returns.
TEST(DishasTable, EntriesReadWithTheirPlacesAndTheMirrorFillsItsTarget) {
    ASSERT_TRUE(looksLikeDishas(kMirrored));
    // Plain columns of numbers must not be taken for a table content.
    EXPECT_FALSE(looksLikeDishas("1  0;1\n"));
    DishasTable table;
    std::string why;
    ASSERT_TRUE(readDishas(kMirrored, table, why)) << why;
    EXPECT_EQ(table.argumentCount, 1);
    // numbers[2] describes the entries and numbers[0] the first argument. The file gives the place
    // count as the string "2", which is read into an int.
    EXPECT_EQ(table.numbers[2].fractionalPlaces, 2);
    // Three entries come from the file and two from the mirror. Indexes 0 to 2 are the table's own
    // and 3 and 4 the filled ones, which the flags below tell apart.
    ASSERT_EQ(table.entries.size(), 5u);
    EXPECT_FALSE(table.entries[2][0].filled);
    EXPECT_TRUE(table.entries[3][0].filled);
    // 04 mirrors 02 and 05 mirrors 01, the sign turned.
    EXPECT_EQ(dishasCompareText(table), "01\t-0;02,10\n02\t-0;04,19\n03\t-0;06,27\n04\t0;04,19\n05\t0;02,10\n");
    EXPECT_EQ(dishasCellNotes(table), (std::vector<std::string>{"filled by symmetry: 04, 05"}));
}

// Checks how the places of a cell become one sexagesimal or decimal text under each type of
// number, and which combinations are refused with a reason.
TEST(DishasTable, ValuesOfEachTypeOfNumber) {
    struct Case {
        std::vector<std::string> places;
        const char* type;
        // How many of the last places are fractional: {"1", "24", "51"} gives 1,24;51 with 1 and
        // would give other text with another count. A count beyond the places present, as 3 for
        // {"0", "1"}, is refused.
        int fractional;
        const char* text;  // "" when it cannot be written
    };
    // Historical places weigh 30 degrees a sign and 360 a turn: 2, 07, 29 is 720 + 210 + 29 = 959,
    // and 14 signs 10 degrees is 430, since the bound of 12 holds for signs only when turns stand
    // before them. In the temporal case 12 hours are 30 sixtieths of a day and 30 minutes 1;15
    // more, hence 2;31,15. No places, an empty place or "**" mean a missing value, written "-",
    // whereas "x1" is an error.
    const Case cases[] = {
        {{"-0", "02", "10"}, "sexagesimal", 2, "-0;02,10"},
        {{"1", "24", "51"}, "sexagesimal", 1, "1,24;51"},
        {{"1", "24"}, "sexagesimal", 0, "1,24;"},
        {{"125", "30"}, "integer and sexagesimal", 1, "125;30"},
        {{"125", "3", "30"}, "integer and sexagesimal", 1, ""},
        {{"3", "1415"}, "decimal", 1, "3.1415"},
        {{"12"}, "decimal", 0, "12"},
        {{"0", "30", "15"}, "floating sexagesimal", 2, "0;30,15"},
        // Degrees below 30, signs of 30 degrees below 12, then turns in decimal digits.
        {{"7", "29", "45", "02"}, "historical", 2, "239;45,02"},
        {{"2", "07", "29", "45"}, "historical", 1, "959;45"},
        {{"-0", "05", "30"}, "historical", 1, "-5;30"},
        {{"14", "10"}, "historical", 0, "430"},
        {{"1", "30"}, "historical", 0, ""},
        {{"1", "12", "00"}, "historical", 0, ""},
        // Days, hours, then sixtieths: 2 days 12 hours 30 minutes.
        {{"2", "12", "30"}, "temporal", 2, "2;31,15,00"},
        {{"1", "25"}, "temporal", 1, ""},
        {{"1", "5"}, "historical decimal", 1, ""},
        {{"1", "5"}, "", 1, ""},
        {{"0", "x1"}, "sexagesimal", 1, ""},
        {{"0", "1"}, "sexagesimal", 3, ""},
        {{}, "sexagesimal", 2, "-"},
        {{"0", ""}, "sexagesimal", 1, "-"},
        {{"0", "**"}, "sexagesimal", 1, "-"},
    };
    for (const Case& c : cases) {
        DishasCell cell;
        cell.places = c.places;
        DishasNumbers numbers;
        numbers.type = c.type;
        numbers.fractionalPlaces = c.fractional;
        std::string why;
        EXPECT_EQ(dishasValueText(cell, numbers, why), c.text) << c.type;
        // A reason is set exactly when no text could be written. A missing value counts as
        // written, because its text is "-" and not empty.
        EXPECT_EQ(why.empty(), *c.text != '\0') << why;
    }
}

// With two arguments the entry member is a list of rows, one for each value of argument1, and each
// row has one cell for each value of argument2.
TEST(DishasTable, TwoArgumentsMakeAGridAndBrokenFilesAreTold) {
    const std::string two = R"({"source_value_original": {"args": {
        "argument1": [{"value": ["10"]}, {"value": ["20"]}],
        "argument2": [{"value": ["1"]}, {"value": ["2"]}]},
      "entry": [[{"value": ["0", "01"], "comment": "worn", "critical_apparatus": ["", "02 A"]}, {"value": []}],
                [{"value": ["0", "03"], "suggested": true}, {"value": ["0", "04"]}]]},
      "entry_significant_fractional_place": "1"})";
    DishasTable table;
    std::string why;
    ASSERT_TRUE(readDishas(two, table, why)) << why;
    // The input names no type of number, yet its entries are expected in sexagesimal form with the
    // one fractional place it declares. The cell with an empty value list shows as "-".
    EXPECT_EQ(dishasCompareText(table), "x\\y\t1\t2\n10\t0;01\t-\n20\t0;03\t0;04\n");
    // Notes go through the cells row by row and name a cell by both arguments. Places count from
    // 1, so the second apparatus text belongs to place 2, and the empty first one gives no note.
    EXPECT_EQ(dishasCellNotes(table), (std::vector<std::string>{"comment at 10 | 1: worn",
                                                                "apparatus at 10 | 1, place 2: 02 A",
                                                                "suggested at 20 | 1"}));
    // In turn: JSON that ends too early, a content without arguments or entries, and an argument
    // without a value beside an empty entry list. Each must fail with a reason.
    for (const char* broken : {"{\"source_value_original\": 1", "{\"source_value_original\": {}}",
                               R"({"source_value_original": {"args": {"argument1": [{}]}, "entry": []}})"}) {
        DishasTable t;
        EXPECT_FALSE(readDishas(broken, t, why)) << broken;
        EXPECT_FALSE(why.empty());
    }
}

// A file nested far deeper than any table content is refused, not followed
// down until the stack runs out, wherever the nesting sits.
TEST(DishasTable, ANestingDeeperThanATableContentsIsRefused) {
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // Left open after a comma, so that each text below can add one more member and close the
    // object itself.
    const std::string table = R"({"source_value_original": {"args": {"argument1": [{"value": ["1"]}]},
        "entry": [{"value": ["2"]}]}, )";
    // The deep nesting sits once in a member that is not part of the numbers and once inside a
    // symmetry's source, so the limit has to hold on both ways through the reader.
    for (const std::string& text : {table + R"("edited_text": )" + deep + "}",
                                    table + R"("symmetries": [{"symtype": "mirror", "source": )" + deep + "}]}"}) {
        DishasTable t;
        std::string why;
        EXPECT_FALSE(readDishas(text, t, why));
        EXPECT_EQ(why, "nested deeper than 100 levels");
    }
    // The brackets of a text are no nesting.
    DishasTable t;
    std::string why;
    // 500 brackets are five times the limit, so a depth count that did not skip over strings would
    // refuse this text.
    EXPECT_TRUE(readDishas(table + R"("comment": ")" + std::string(500, '[') + "\"}", t, why)) << why;
}

// Builds a table by hand instead of reading it, then writes and reads it, so the writer is tested
// on cells that never came from a file.
TEST(DishasTable, WrittenTableReadsBackWithTheSameValuesAndApparatus) {
    DishasTable written;
    for (const char* a : {"1", "2", "90", "91"}) written.arguments[0].push_back(dishasCell(a, 0));
    std::vector<DishasCell> entries;
    // Values are given as a person would type them, with one-digit places and "-" for a missing
    // value. dishasCell splits them into places, with two fractional ones here.
    for (const char* v : {"-0;2,10", "1,4;30,5", "0;0,0", "-"}) entries.push_back(dishasCell(v, 2));
    entries[0].comment = "worn";
    entries[0].suggested = true;
    // One apparatus text for each place of the value, here -0, 02 and 10, so the second text is
    // noted below as place 2.
    entries[0].apparatus = {"", "3 B", ""};
    // entries is indexed by row and then by column, so a table of one argument has rows of a
    // single cell.
    for (const DishasCell& e : entries) written.entries.push_back({e});
    // The types are derived from the cells. 90 stands as one whole number, more than a sexagesimal
    // place holds, so the arguments come out as "integer and sexagesimal". The entry 1,4;30,5 has
    // its whole part split into sixties, so the entries are "sexagesimal".
    written.numbers[0] = {dishasTypeOf(written.arguments[0], 0), 0, "", ""};
    written.numbers[2] = {dishasTypeOf(entries, 2), 2, "degree", ""};
    const std::string text = writeDishas(written);
    DishasTable table;
    std::string why;
    ASSERT_TRUE(looksLikeDishas(text));
    ASSERT_TRUE(readDishas(text, table, why)) << why;
    EXPECT_EQ(table.numbers[2].type, "sexagesimal");
    EXPECT_EQ(table.numbers[0].type, "integer and sexagesimal");
    EXPECT_EQ(table.numbers[2].unit, "degree");
    // Places after the first come back with two digits: 1,4;30,5 is now 1,4;30,05 with the leading
    // places as they were read, or padded as the comparison text expects.
    EXPECT_EQ(dishasCompareText(table), "1\t-0;02,10\n2\t1,4;30,05\n90\t0;00,00\n91\t-\n");
    EXPECT_EQ(dishasCellNotes(table), (std::vector<std::string>{"suggested at 1", "comment at 1: worn",
                                                                "apparatus at 1, place 2: 3 B"}));
    // What the field's reader asks of every table content is there.
    for (const char* member : {"\"edited_text\"", "\"table_type\"", "\"argument1_name\"", "\"entry_number_unit\"",
                               "\"symmetries\""})
        EXPECT_NE(text.find(member), std::string::npos) << member;
    // The sign stays on the first place even when that is zero, as "-0"; otherwise a small
    // negative value would lose it. Fractional places that the text lacks are filled up, so 7 with
    // one place becomes 7 and 00.
    EXPECT_EQ(dishasPlaces("-0;2,10", 2), (std::vector<std::string>{"-0", "02", "10"}));
    EXPECT_EQ(dishasPlaces("7", 1), (std::vector<std::string>{"7", "00"}));
}

// A table content of whole arguments 1 ... 4 and values 0;10 ... 0;40 with
// these symmetries.
std::string withSymmetries(const std::string& symmetries) {
    // The argument is spliced in unquoted as the value of the last member, so callers pass a whole
    // JSON array, brackets included.
    return R"({"source_value_original": {"args": {"argument1": [{"value": ["1"]}, {"value": ["2"]}, {"value": ["3"]}, {"value": ["4"]}]},
        "entry": [{"value": ["0", "10"]}, {"value": ["0", "20"]}, {"value": ["0", "30"]}, {"value": ["0", "40"]}]},
      "argument1_type_of_number": "integer and sexagesimal", "argument1_significant_fractional_place": "0",
      "entry_type_of_number": "sexagesimal", "entry_significant_fractional_place": "1",
      "symmetries": )" + symmetries + "}";
}

// The comparison text of the table's own four entries. It is what remains when a symmetry is not
// applied, and filled lines are added after or before it.
const char* const kWritten = "1\t0;10\n2\t0;20\n3\t0;30\n4\t0;40\n";

TEST(DishasTable, EachKindOfSymmetryFillsItsEntries) {
    struct Case {
        const char* symmetries;
        const char* filled;  // the lines after the table's own four
    };
    // A filled value is the offset plus the sign times its source value, with sign 1 and offset 0
    // when they are left out. In the periodic case with sign -1 and offset 1, argument 5 gets 1 -
    // 0;10 = 0;50 and argument 8 gets 1 - 0;40 = 0;20. A mirror on the last entry does not repeat
    // it: 5 takes from 3, 6 from 2 and 7 from 1.
    const Case cases[] = {
        // Without source or target: the whole argument, turned on its last entry.
        {R"([{"symtype": "mirror"}])", "5\t0;30\n6\t0;20\n7\t0;10\n"},
        // Without a target a period follows the source, one unit on.
        {R"([{"symtype": "periodic", "sign": -1, "offset": 1}])", "5\t0;50\n6\t0;40\n7\t0;30\n8\t0;20\n"},
        {R"([{"symtype": "periodic", "source": [["1"], ["2"]], "target": [["6"]]}])", "6\t0;10\n7\t0;20\n"},
        // A mirror ends at each target; a negative value's places keep their widths.
        {R"([{"symtype": "mirror", "source": [["2"], ["3"]], "target": [["10"], ["15"]], "sign": -1}])",
         "10\t-0;30\n11\t-0;20\n15\t-0;30\n16\t-0;20\n"},
        // An offset carries through the places: 2 - 0;40 = 1;20.
        {R"([{"argument": 1, "symtype": "mirror", "offset": 2, "sign": -1, "source": [["3"], ["4"]], "target": [["5"]]}])",
         "5\t1;20\n6\t1;30\n"},
        // Two in turn, the second over entries the first filled.
        {R"([{"symtype": "periodic", "target": [["5"]]}, {"symtype": "periodic", "source": [["5"], ["6"]], "target": [["9"]]}])",
         "5\t0;10\n6\t0;20\n7\t0;30\n8\t0;40\n9\t0;10\n10\t0;20\n"},
    };
    for (const Case& c : cases) {
        DishasTable table;
        std::string why;
        ASSERT_TRUE(readDishas(withSymmetries(c.symmetries), table, why)) << why;
        EXPECT_EQ(dishasCompareText(table), std::string(kWritten) + c.filled) << c.symmetries;
        // gtest builds the streamed message only on failure, that is when notes has an element, so
        // front() is not called on an empty vector.
        EXPECT_TRUE(table.notes.empty()) << c.symmetries << "\n" << table.notes.front();
        EXPECT_FALSE(table.entries[3][0].filled);
        // Index 3 is the last of the table's own entries and index 4 the first filled one. The
        // argument cell that a symmetry adds carries the flag as well as its entry.
        EXPECT_TRUE(table.entries[4][0].filled && table.arguments[0][4].filled) << c.symmetries;
        EXPECT_EQ(dishasCellMark(table.entries[4][0]), "{f}");
    }
    // A target before the table's own entries: the filled ones are put in their places.
    DishasTable before;
    std::string why;
    ASSERT_TRUE(readDishas(withSymmetries(R"([{"symtype": "periodic", "source": [["1"], ["2"]], "target": [["-1"]]}])"),
                           before, why));
    // The source start 1 moves to -1, so 2 moves to 0. Both rows must go ahead of the table's own
    // to keep the arguments rising.
    EXPECT_EQ(dishasCompareText(before), "-1\t0;10\n0\t0;20\n" + std::string(kWritten));
}

// A symmetry that cannot be applied does not make the reading fail: readDishas still returns true,
// the table keeps its own entries and one note gives the reason.
TEST(DishasTable, ASymmetryThatCannotBeAppliedIsToldWithWhy) {
    struct Case {
        const char* symmetry;
        const char* why;
    };
    const Case cases[] = {
        {R"({"symtype": "rotation"})", "its kind \"rotation\" is neither mirror nor periodic"},
        {R"({"symtype": "mirror", "argument": 2})", "it is not of the table's one argument"},
        {R"({"symtype": "mirror", "sign": 2})", "its sign is neither 1 nor -1"},
        {R"({"symtype": "mirror", "offset": "a"})", "its offset is not a whole number"},
        {R"({"symtype": "mirror", "source": [["1"], ["9"]], "target": [["10"]]})", "its source reaches beyond the table's arguments"},
        {R"({"symtype": "mirror", "source": [["3"], ["2"]], "target": [["10"]]})", "its source does not rise"},
        {R"({"symtype": "mirror", "source": [["1"]]})", "its source is not two bounds"},
        {R"({"symtype": "periodic", "target": [["x"]]})", "its bound [\"x\"] cannot be read: the place \"x\" is not a number"},
        {R"({"symtype": "periodic", "source": [["1"], ["2"]], "target": [["4"]]})",
         "it would fill 4 a second time, over the table's own entry or another it fills"},
    };
    for (const Case& c : cases) {
        DishasTable table;
        std::string why;
        ASSERT_TRUE(readDishas(withSymmetries(std::string("[") + c.symmetry + "]"), table, why)) << why;
        // Nothing is filled in part. In the last case only argument 4 is already taken and 5 would
        // be free, yet 5 is not added either.
        EXPECT_EQ(dishasCompareText(table), kWritten) << c.symmetry;
        ASSERT_EQ(table.notes.size(), 1u) << c.symmetry;
        // 17 is the length of " is not applied: ", so what is compared is the reason alone,
        // without the words that name the symmetry.
        EXPECT_EQ(table.notes[0].substr(table.notes[0].find(" is not applied: ") + 17), c.why);
        // The notes of the table come before those of its cells.
        EXPECT_EQ(dishasCellNotes(table).front(), table.notes[0]);
    }
    // A value that cannot take the offset leaves the table as it was.
    const std::string unread = R"({"source_value_original": {"args": {"argument1": [{"value": ["1"]}, {"value": ["2"]}]},
        "entry": [{"value": ["0", "1x"]}, {"value": ["0", "20"]}]}, "entry_significant_fractional_place": "1",
      "symmetries": [{"symtype": "periodic", "offset": 1}]})";
    DishasTable table;
    std::string why;
    ASSERT_TRUE(readDishas(unread, table, why));
    // The value 0;20 could take the offset, but 0 1x cannot, so neither of the two entries is
    // repeated.
    EXPECT_EQ(table.entries.size(), 2u);
    ASSERT_EQ(table.notes.size(), 1u);
    EXPECT_NE(table.notes[0].find("the value 0 1x cannot take its offset: the place \"1x\" is not a number"),
              std::string::npos) << table.notes[0];
}

// Places that no exact count holds, in an argument or through an offset:
// the symmetry is told, not filled with a count that wrapped round.
TEST(DishasTable, ASymmetryOverValuesTooLargeIsToldWithWhy) {
    // Nineteen more places scale the first one by 60^19, about 6 × 10^33. Led by
    // 999999999999999999 the count comes to about 6 × 10^51, more than a 128-bit integer holds.
    const std::string zeros = R"(, "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0")";
    const std::string large = R"({"source_value_original": {"args": {"argument1": [{"value": ["1")" + zeros +
                              R"(]}, {"value": ["999999999999999999")" + zeros + R"(]}]},
        "entry": [{"value": ["0", "10"]}, {"value": ["0", "20"]}]}, "argument1_type_of_number": "sexagesimal",
      "entry_significant_fractional_place": "1", "symmetries": [{"symtype": "mirror"}]})";
    // Here the arguments are small and the entries have nineteen fractional places. It is the
    // offset that grows too large once it is counted in units of the last place.
    const std::string offset = R"({"source_value_original": {"args": {"argument1": [{"value": ["1"]}, {"value": ["2"]}]},
        "entry": [{"value": ["0")" + zeros + R"(]}, {"value": ["1")" + zeros + R"(]}]},
      "entry_significant_fractional_place": "19", "symmetries": [{"symtype": "periodic", "offset": "999999999999999999"}]})";
    for (const auto& [text, why] : {std::pair{large, "cannot be read: too large a value"},
                                    std::pair{offset, "cannot take its offset: too large a value"}}) {
        DishasTable table;
        std::string unused;
        ASSERT_TRUE(readDishas(text, table, unused)) << unused;
        // No entry is added, and the reason is told in the single note.
        EXPECT_EQ(table.entries.size(), 2u);
        ASSERT_EQ(table.notes.size(), 1u);
        EXPECT_NE(table.notes[0].find(why), std::string::npos) << table.notes[0];
    }
}

// Two arguments 1, 2 by 1, 2, 3; each cell 0;AB for A its first argument and
// B its second.
const char* const kGrid = R"({"source_value_original": {
    "args": {"argument1": [{"value": ["1"]}, {"value": ["2"]}], "argument2": [{"value": ["1"]}, {"value": ["2"]}, {"value": ["3"]}]},
    "entry": [[{"value": ["0", "11"]}, {"value": ["0", "12"], "comment": "blurred"}, {"value": ["0", "13"]}],
              [{"value": ["0", "21"]}, {"value": []}, {"value": ["0", "23"]}]]},
  "argument1_type_of_number": "integer and sexagesimal", "argument2_type_of_number": "integer and sexagesimal",
  "entry_type_of_number": "sexagesimal", "entry_significant_fractional_place": "1",
  "edited_text": {"id": "7", "edited_text_title": "a grid"},
  "symmetries": [{"argument": 2, "symtype": "mirror", "sign": -1}, {"argument": 1, "symtype": "periodic", "target": [["3"]]}]})";

// The two symmetries of kGrid run in their order in the file: the first widens each row from three
// columns to five, and the second then copies whole rows, the new columns included.
TEST(DishasTable, SymmetriesOfATwoArgumentTableFillColumnsOrRows) {
    DishasTable table;
    std::string why;
    ASSERT_TRUE(readDishas(kGrid, table, why)) << why;
    EXPECT_TRUE(table.notes.empty()) << table.notes.front();
    // Columns 4 and 5 mirror 2 and 1, the sign turned; rows 3 and 4 repeat 1 and 2; a missing cell stays missing.
    EXPECT_EQ(dishasCompareText(table), "x\\y\t1\t2\t3\t4\t5\n"
                                        "1\t0;11\t0;12\t0;13\t-0;12\t-0;11\n"
                                        "2\t0;21\t-\t0;23\t-\t-0;21\n"
                                        "3\t0;11\t0;12\t0;13\t-0;12\t-0;11\n"
                                        "4\t0;21\t-\t0;23\t-\t-0;21\n");
    EXPECT_FALSE(table.entries[0][2].filled);
    EXPECT_TRUE(table.entries[0][3].filled && table.entries[2][0].filled);
    // The comment stays with its own cell, not with those made of it.
    EXPECT_EQ(dishasCellMark(table.entries[0][1]), "{c}");
    // The source of this cell carries the comment "blurred", yet the copy is marked as filled
    // only.
    EXPECT_EQ(dishasCellMark(table.entries[2][1]), "{f}");
}

// Compares a table with its own written and reread form, for historical numbers with a mirror and
// for the grid with two symmetries.
TEST(DishasTable, ATableReadWrittenAndReadAgainKeepsItsEntriesApparatusAndSymmetries) {
    const std::string historical = R"({"source_value_original": {"args": {"argument1": [{"value": ["0", "01"]}, {"value": ["0", "02"]}]},
        "entry": [{"value": ["7", "29", "45", "02"], "comment": "", "suggested": true, "critical_apparatus": ["", "", "44 C", ""]},
                  {"value": ["11", "00", "00", "30"]}]},
      "argument1_type_of_number": "historical", "entry_type_of_number": "historical", "entry_significant_fractional_place": "2",
      "table_type": {"id": "4"},
      "symmetries": [{"symtype": "mirror", "source": [["0", "01"], ["0", "02"]], "target": [["0", "03"]], "sign": -1}]})";
    for (const std::string& text : {historical, std::string(kGrid)}) {
        DishasTable first, second;
        std::string why;
        ASSERT_TRUE(readDishas(text, first, why)) << why;
        const std::string written = writeDishas(first);
        ASSERT_TRUE(readDishas(written, second, why)) << why;
        EXPECT_EQ(dishasCompareText(second), dishasCompareText(first));
        EXPECT_EQ(dishasCellNotes(second), dishasCellNotes(first));
        for (int c = 0; c < 3; ++c) EXPECT_EQ(second.numbers[c].type, first.numbers[c].type);
        // Writing the reread table must give the very same text, so repeated saving does not
        // change a file.
        EXPECT_EQ(writeDishas(second), written);
    }
    DishasTable table;
    std::string why;
    ASSERT_TRUE(readDishas(historical, table, why));
    // 7 signs 29 degrees is 239 degrees; 3 mirrors 2 and 4 mirrors 1 (0;1 signs 1 degree).
    EXPECT_EQ(dishasCompareText(table), "1\t239;45,02\n2\t330;00,30\n3\t-330;00,30\n4\t-239;45,02\n");
    const std::string written = writeDishas(table);
    // The filled entries are left to the symmetry, the file's other members kept.
    size_t values = 0;
    // The closing quote in the search keeps other member names out of the count. Two arguments and
    // two entries make 4; had the two filled rows been written as well it would be 8, and on
    // rereading the mirror would find its targets taken.
    for (size_t at = written.find("\"value\""); at != std::string::npos; at = written.find("\"value\"", at + 1)) ++values;
    EXPECT_EQ(values, 4u) << written;
    EXPECT_NE(written.find("\"id\": \"4\""), std::string::npos);
    EXPECT_NE(written.find("\"44 C\""), std::string::npos);
}

// The mark is a short sign for display and the JSON object holds the full content. Both are taken
// from the same cell.
TEST(DishasTable, WhatACellCarriesIsAMarkAndAJsonObject) {
    DishasCell cell;
    cell.places = {"0", "10"};
    EXPECT_EQ(dishasCellMark(cell), "");
    cell.apparatus = {"", ""};
    EXPECT_EQ(dishasCellMark(cell), "") << "apparatus without text";
    cell.apparatus = {"", "11 A"};
    cell.comment = "worn \"here\"";
    cell.suggested = true;
    // One letter for each thing carried: a for apparatus, c for comment, s for suggested, in this
    // fixed order; f, for a filled cell, is absent here.
    EXPECT_EQ(dishasCellMark(cell), "{acs}");
    EXPECT_EQ(dishasCellJson(cell),
              R"({"comment":"worn \"here\"","critical_apparatus":["","11 A"],"filled":false,"suggested":true})");
}

}  // namespace
}  // namespace talmorix
