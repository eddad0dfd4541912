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

TEST(DishasTable, EntriesReadWithTheirPlacesAndTheMirrorFillsItsTarget) {
    ASSERT_TRUE(looksLikeDishas(kMirrored));
    EXPECT_FALSE(looksLikeDishas("1  0;1\n"));
    DishasTable table;
    std::string why;
    ASSERT_TRUE(readDishas(kMirrored, table, why)) << why;
    EXPECT_EQ(table.argumentCount, 1);
    EXPECT_EQ(table.numbers[2].fractionalPlaces, 2);
    ASSERT_EQ(table.entries.size(), 5u);
    EXPECT_FALSE(table.entries[2][0].filled);
    EXPECT_TRUE(table.entries[3][0].filled);
    // 04 mirrors 02 and 05 mirrors 01, the sign turned.
    EXPECT_EQ(dishasCompareText(table), "01\t-0;02,10\n02\t-0;04,19\n03\t-0;06,27\n04\t0;04,19\n05\t0;02,10\n");
    EXPECT_EQ(dishasCellNotes(table), (std::vector<std::string>{"filled by symmetry: 04, 05"}));
}

TEST(DishasTable, ValuesOfEachTypeOfNumber) {
    struct Case {
        std::vector<std::string> places;
        const char* type;
        int fractional;
        const char* text;  // "" when it cannot be written
    };
    const Case cases[] = {
        {{"-0", "02", "10"}, "sexagesimal", 2, "-0;02,10"},
        {{"1", "24", "51"}, "sexagesimal", 1, "1,24;51"},
        {{"1", "24"}, "sexagesimal", 0, "1,24;"},
        {{"125", "30"}, "integer and sexagesimal", 1, "125;30"},
        {{"125", "3", "30"}, "integer and sexagesimal", 1, ""},
        {{"3", "1415"}, "decimal", 1, "3.1415"},
        {{"12"}, "decimal", 0, "12"},
        {{"1", "2", "3"}, "historical", 1, ""},
        {{"0", "x1"}, "sexagesimal", 1, ""},
        {{"0", "1"}, "sexagesimal", 3, ""},
        {{}, "sexagesimal", 2, "-"},
        {{"0", ""}, "sexagesimal", 1, "-"},
    };
    for (const Case& c : cases) {
        DishasCell cell;
        cell.places = c.places;
        DishasNumbers numbers;
        numbers.type = c.type;
        numbers.fractionalPlaces = c.fractional;
        std::string why;
        EXPECT_EQ(dishasValueText(cell, numbers, why), c.text) << c.type;
        EXPECT_EQ(why.empty(), *c.text != '\0') << why;
    }
}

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
    EXPECT_EQ(dishasCompareText(table), "x\\y\t1\t2\n10\t0;01\t-\n20\t0;03\t0;04\n");
    EXPECT_EQ(dishasCellNotes(table), (std::vector<std::string>{"comment at 10 | 1: worn",
                                                                "apparatus at 10 | 1, place 2: 02 A",
                                                                "suggested at 20 | 1"}));
    for (const char* broken : {"{\"source_value_original\": 1", "{\"source_value_original\": {}}",
                               R"({"source_value_original": {"args": {"argument1": [{}]}, "entry": []}})"}) {
        DishasTable t;
        EXPECT_FALSE(readDishas(broken, t, why)) << broken;
        EXPECT_FALSE(why.empty());
    }
}

TEST(DishasTable, WrittenTableReadsBackWithTheSameValuesAndApparatus) {
    std::vector<DishasCell> arguments, entries;
    for (const char* a : {"1", "2", "90", "91"}) arguments.push_back(dishasCell(a, 0));
    for (const char* v : {"-0;2,10", "1,4;30,5", "0;0,0", "-"}) entries.push_back(dishasCell(v, 2));
    entries[0].comment = "worn";
    entries[0].suggested = true;
    entries[0].apparatus = {"", "3 B", ""};
    const std::string text = writeDishas(arguments, entries, 0, 2);
    DishasTable table;
    std::string why;
    ASSERT_TRUE(looksLikeDishas(text));
    ASSERT_TRUE(readDishas(text, table, why)) << why;
    EXPECT_EQ(table.numbers[2].type, "sexagesimal");
    EXPECT_EQ(table.numbers[0].type, "integer and sexagesimal");
    EXPECT_EQ(dishasCompareText(table), "1\t-0;02,10\n2\t1,4;30,05\n90\t0;00,00\n91\t-\n");
    EXPECT_EQ(dishasCellNotes(table), (std::vector<std::string>{"suggested at 1", "comment at 1: worn",
                                                                "apparatus at 1, place 2: 3 B"}));
    EXPECT_EQ(dishasPlaces("-0;2,10", 2), (std::vector<std::string>{"-0", "02", "10"}));
    EXPECT_EQ(dishasPlaces("7", 1), (std::vector<std::string>{"7", "00"}));
}

}  // namespace
}  // namespace talmorix
