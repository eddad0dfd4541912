// The pure pieces of the table command: argument stepping, the splitting of
// a transcribed table's lines, the writers and the ranking of a fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sexagesimal_text.h"
#include "notation/value_reader.h"
#include "tables/argument_steps.h"
#include "tables/fit_ranking.h"
#include "tables/progress_text.h"
#include "tables/table_file.h"
#include "tables/table_output.h"

namespace talmorix {
namespace {

using testing::sex;
using testing::sexText;

// Leaves isDecimal at its default, in contrast to decimalRange, which has to set it on each of its
// three values.
TableValue sexagesimal(const char* text) {
    TableValue v;
    v.sexagesimal = sex(text);
    return v;
}

// A decimal range from its texts, as the table command reads it.
ArgumentRange decimalRange(const char* from, const char* to, const char* step) {
    ArgumentRange range;
    ValueReading readings[3];
    // Pointers into range let one loop fill from, to and step; index i stands for the same member
    // here, in texts and in readings.
    TableValue* values[3] = {&range.from, &range.to, &range.step};
    const char* texts[3] = {from, to, step};
    for (int i = 0; i < 3; ++i) {
        readings[i] = readValueText(texts[i], Mode::decimal);
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void and
        // this one returns the range.
        EXPECT_TRUE(readings[i].ok && readings[i].isDecimal) << texts[i];
        values[i]->isDecimal = true;
        values[i]->decimal = readings[i].decimal;
    }
    std::string why;
    // The steps are worked out from the three readings, not from the rounded values stored above,
    // so all three must be read first. countSteps and argumentAt depend on range.decimal being
    // filled here.
    EXPECT_TRUE(readDecimalSteps(readings[0], readings[1], readings[2], range.decimal, why)) << why;
    return range;
}

TEST(ArgumentSteps, SexagesimalStepsAreExactAndIncludeTheLast) {
    // The step 0;0,18 is 18/3600 = 0.005 and the end 3,0 is 180. The range starts one step above
    // zero, so it holds 180 / 0.005 = 36000 arguments, and index 17999 gives 18000 × 0.005 = 90,
    // written 1,30.
    const ArgumentRange chords{sexagesimal("0;0,18"), sexagesimal("3,0"), sexagesimal("0;0,18")};
    const StepCount count = countSteps(chords);
    ASSERT_TRUE(count.ok) << count.why;
    EXPECT_EQ(count.count, 36000);
    TableValue last;
    ASSERT_TRUE(argumentAt(chords, count.count - 1, last));
    EXPECT_EQ(sexText(last.sexagesimal), "3,0");
    TableValue middle;
    ASSERT_TRUE(argumentAt(chords, 17999, middle));
    EXPECT_EQ(sexText(middle.sexagesimal), "1,30");

    // A falling range needs a negative step. From 1 to -1 by a third there are six steps and so
    // seven arguments, and index 3 is 1 - 3 × 1/3, exactly zero.
    const ArgumentRange down{sexagesimal("1"), sexagesimal("-1"), sexagesimal("-0;20")};
    ASSERT_EQ(countSteps(down).count, 7);
    TableValue zero;
    ASSERT_TRUE(argumentAt(down, 3, zero));
    EXPECT_EQ(zero.sexagesimal.sign, 0) << "no negative zero on the way";

    // a last value between two steps is not reached
    EXPECT_EQ(countSteps({sexagesimal("0"), sexagesimal("1;10"), sexagesimal("0;30")}).count, 3);

}

// Each argument is the value its decimal text gives when typed: A + k·H is
// exact in the texts' own decimals and rounded once, never a binary sum or
// product, so 0.9 is the 0.9 typed, and a last value k·H lands on exactly is
// always reached.
TEST(ArgumentSteps, DecimalArgumentsAreTheirTextsRoundedOnce) {
    // count is the expected number of arguments, both ends included; at is a zero-based index, so
    // the last argument has index count - 1.
    struct Case {
        const char* from;
        const char* to;
        const char* step;
        long long count;
        long long at;
        const char* argument;  // as typed
    };
    // The hard rows are those where binary arithmetic would go astray. 0.89999 / 0.3 is just under
    // 3, so only 0, 0.3 and 0.6 fit. In the last row the whole span is 3e-32, far below what a
    // long double can tell apart near 0.1, so the count of 4 can come only from the decimal texts.
    const Case cases[] = {
        {"0", "1", "0.1", 11, 9, "0.9"},
        {"0", "1", "0.1", 11, 10, "1"},
        {"0", "0.9", "0.3", 4, 3, "0.9"},  // 0.9 / 0.3 in binary is just below 3
        {"0", "0.89999", "0.3", 3, 2, "0.6"},
        {"1", "-1", "-0.25", 9, 5, "-0.25"},
        {"1e-3", "2.5e-3", "0.0005", 4, 3, "0.0025"},
        {"-0.3", "0.3", "0.1", 7, 6, "0.3"},
        {"1e17", "100000000000000010", "0.5", 21, 19, "100000000000000009.5"},
        {"0.1", "0.10000000000000000000000000000003", "1e-32", 4, 3, "0.10000000000000000000000000000003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to + "/" + c.step);
        const ArgumentRange range = decimalRange(c.from, c.to, c.step);
        EXPECT_EQ(countSteps(range).count, c.count);
        TableValue v;
        ASSERT_TRUE(argumentAt(range, c.at, v));
        // Exact equality is meant here: a tolerance would hide an argument that was rounded twice.
        EXPECT_EQ(v.decimal, readValueText(c.argument, Mode::decimal).decimal);
    }
    DecimalSteps steps;
    std::string why;
    const ValueReading zero = readValueText("0", Mode::decimal), one = readValueText("1", Mode::decimal);
    // A step of 1e-40 is refused while the texts are read, before any counting, whereas the 1e-32
    // of the table above is still accepted.
    EXPECT_FALSE(readDecimalSteps(zero, one, readValueText("1e-40", Mode::decimal), steps, why));
    EXPECT_NE(why.find("digits"), std::string::npos) << why;
}

TEST(ArgumentSteps, RefusedRanges) {
    EXPECT_FALSE(countSteps({sexagesimal("0"), sexagesimal("1"), sexagesimal("0")}).ok);
    EXPECT_FALSE(countSteps({sexagesimal("0"), sexagesimal("1"), sexagesimal("-1")}).ok);
    // decimalRange itself expects readDecimalSteps to succeed, so a step of zero or in the wrong
    // direction gets through the reading and is refused only by countSteps.
    EXPECT_FALSE(countSteps(decimalRange("0", "1", "-1")).ok);
    EXPECT_FALSE(countSteps(decimalRange("0", "1", "0")).ok);
    // one more than the limit, told before any argument is made
    const StepCount tooMany = countSteps({sexagesimal("0"), sexagesimal("4,37,46,40"), sexagesimal("1")});
    EXPECT_FALSE(tooMany.ok);
    EXPECT_NE(tooMany.why.find("1000000"), std::string::npos);
    // 4,37,46,40 is 4 × 216000 + 37 × 3600 + 46 × 60 + 40 = 1000000. Counting from 0 gives 1000001
    // arguments, one too many; counting from 1 gives exactly the limit, which is allowed.
    EXPECT_EQ(countSteps({sexagesimal("1"), sexagesimal("4,37,46,40"), sexagesimal("1")}).count, 1000000);
    // About 1e34 steps would not fit a 64-bit count, so the refusal must not depend on a count
    // that has already wrapped.
    EXPECT_FALSE(countSteps(decimalRange("0", "1e17", "1e-17")).ok);
    EXPECT_EQ(countSteps(decimalRange("0", "0.999999", "0.000001")).count, 1000000);
}

std::vector<std::string> columnsOf(const TableFileLine& line) {
    return std::vector<std::string>(line.columns.begin(), line.columns.end());
}

TEST(TableFile, ColumnsByTabOrByRunsOfBlanks) {
    const TableFileLines lines = splitTableLines(
        "# Declinations\n"
        "\n"
        "1\t0;24\n"
        "2  1 24 51 10  \r\n"
        "   3    23°26′21″\n"
        "4 -\n"
        "5\t  a b\tc\n"
        "\t\n",
        100);
    // Eight lines give five entries: the comment, the empty line and the line holding only a tab
    // are dropped.
    ASSERT_EQ(lines.lines.size(), 5u);
    // Line numbers start at 1 and count the dropped lines too, so they match what an editor shows.
    EXPECT_EQ(lines.lines[0].line, 3);
    EXPECT_EQ(columnsOf(lines.lines[0]), (std::vector<std::string>{"1", "0;24"}));
    // Without a tab, two or more blanks part the columns and single blanks stay inside a value.
    // The trailing blanks and the carriage return are cut off.
    EXPECT_EQ(columnsOf(lines.lines[1]), (std::vector<std::string>{"2", "1 24 51 10"}));
    EXPECT_EQ(columnsOf(lines.lines[2]), (std::vector<std::string>{"3", "23°26′21″"}));
    EXPECT_EQ(columnsOf(lines.lines[3]), (std::vector<std::string>{"4 -"})) << "one blank does not part columns";
    EXPECT_EQ(columnsOf(lines.lines[4]), (std::vector<std::string>{"5", "a b", "c"}));
    EXPECT_FALSE(lines.tooMany);
    EXPECT_TRUE(isMissingValue("-"));
    EXPECT_TRUE(isMissingValue("?"));
    EXPECT_FALSE(isMissingValue("--"));
}

// Files from other systems: the same three entries, with their line numbers,
// whatever ends the lines, and behind a byte-order mark.
TEST(TableFile, EveryLineEndAndALeadingByteOrderMark) {
    const char* const texts[] = {
        "# head\n1\t0;24\n\n3  1,24\n4\t-",
        "# head\r\n1\t0;24\r\n\r\n3  1,24\r\n4\t-\r\n",
        "# head\r1\t0;24\r\r3  1,24\r4\t-\r",
        "# head\r\n1\t0;24\r\r\n3  1,24\n4\t-",
        "\xEF\xBB\xBF# head\n1\t0;24\n\n3  1,24\n4\t-\n",
    };
    for (const char* text : texts) {
        const TableFileLines lines = splitTableLines(text, 100);
        ASSERT_EQ(lines.lines.size(), 3u) << text;
        EXPECT_EQ(lines.lines[0].line, 2) << text;
        EXPECT_EQ(lines.lines[1].line, 4) << text;
        EXPECT_EQ(lines.lines[2].line, 5) << text;
        EXPECT_EQ(columnsOf(lines.lines[0]), (std::vector<std::string>{"1", "0;24"})) << text;
        EXPECT_EQ(columnsOf(lines.lines[1]), (std::vector<std::string>{"3", "1,24"})) << text;
        EXPECT_EQ(columnsOf(lines.lines[2]), (std::vector<std::string>{"4", "-"})) << text;
    }
    // The literal is split after the mark because a hexadecimal escape takes in every hex digit
    // that follows, and the 1 would become part of it.
    const TableFileLines marked = splitTableLines("\xEF\xBB\xBF" "1\t2\n", 100);
    ASSERT_EQ(marked.lines.size(), 1u);
    EXPECT_EQ(columnsOf(marked.lines[0]), (std::vector<std::string>{"1", "2"})) << "the mark is no part of the first entry";
}

TEST(TableFile, ChosenColumnsOfAWiderLine) {
    // An edition's layout: arc, chord, sixtieths; and a line short of a column.
    const TableFileLines lines = splitTableLines("1\t1;2,50\t0;1,2,50\n2\t2;5,40\n", 100);
    TableFileLine chosen;
    std::string why;
    // ColumnChoice counts columns from 1, the argument's first and then the value's. The chosen
    // line keeps the line number of its source.
    ASSERT_TRUE(chooseColumns(lines.lines[0], ColumnChoice{1, 3}, chosen, why));
    EXPECT_EQ(columnsOf(chosen), (std::vector<std::string>{"1", "0;1,2,50"}));
    EXPECT_EQ(chosen.line, 1);
    EXPECT_FALSE(chooseColumns(lines.lines[1], ColumnChoice{1, 3}, chosen, why));
    EXPECT_EQ(why, "no column 3 for the value");
    EXPECT_FALSE(chooseColumns(lines.lines[1], ColumnChoice{4, 2}, chosen, why));
    EXPECT_EQ(why, "no column 4 for the argument");
}

TEST(TableFile, StopsReadingPastTheLimit) {
    std::string text;
    // Eleven entries among 22 lines: the limit of 10 applies to entries, and comments do not use
    // it up.
    for (int i = 0; i < 11; ++i) text += "# a comment\n1  2\n";
    const TableFileLines lines = splitTableLines(text, 10);
    EXPECT_TRUE(lines.tooMany);
    EXPECT_EQ(lines.lines.size(), 10u);
    EXPECT_FALSE(splitTableLines(text, 11).tooMany);
}

// The cells cover the awkward cases: a comma, quotation marks, characters of several bytes and an
// empty cell. The flag set on d makes JSON write its cells bare, with null for the empty one.
OutputTable sampleTable() {
    OutputTable t;
    t.columns = {{"argument", false}, {"value", false}, {"d", true}};
    t.rows = {{"1", "0;1,2", "0"}, {"10", "23°26′21″", ""}, {"2,5", "say \"x\"", "-3"}};
    return t;
}

TEST(TableOutput, FourFormats) {
    const OutputTable t = sampleTable();
    // Widths are counted in characters, not bytes: 23°26′21″ is 9 characters but 14 bytes in
    // UTF-8, and the d column starts 9 + 2 places after the value column.
    EXPECT_EQ(writeTable(t, TableFormat::text, "keys \"ch\"", "{}"),
              "# keys \"ch\"\n"
              "# argument  value      d\n"
              "1           0;1,2      0\n"
              "10          23°26′21″\n"
              "2,5         say \"x\"    -3\n");
    EXPECT_EQ(writeTable(t, TableFormat::tsv, "", "{}"), "1\t0;1,2\t0\n10\t23°26′21″\t\n2,5\tsay \"x\"\t-3\n");
    // Only fields with a comma or a quotation mark are quoted here, with inner marks doubled. An
    // empty last cell still keeps its separator.
    EXPECT_EQ(writeTable(t, TableFormat::csv, "", "{}"),
              "1,\"0;1,2\",0\n10,23°26′21″,\n\"2,5\",\"say \"\"x\"\"\",-3\n");
    EXPECT_EQ(writeTable(t, TableFormat::json, "", "{\"keys\": \"ch\"}"),
              "{\"settings\": {\"keys\": \"ch\"},\n \"entries\": [\n"
              "  {\"argument\": \"1\", \"value\": \"0;1,2\", \"d\": 0},\n"
              "  {\"argument\": \"10\", \"value\": \"23°26′21″\", \"d\": null},\n"
              "  {\"argument\": \"2,5\", \"value\": \"say \\\"x\\\"\", \"d\": -3}\n ]}\n");
    EXPECT_EQ(jsonString("a\tb\\"), "\"a\\u0009b\\\\\"");
    EXPECT_EQ(csvField("line\nbreak"), "\"line\nbreak\"");
}

// Every control byte is escaped, in lower-case hexadecimal; a blank and DEL
// are not, as JSON asks nothing of them.
TEST(TableOutput, JsonEscapesEveryByteBelowABlank) {
    // Built byte by byte because a zero byte would end a plain literal when it is turned into a
    // string.
    std::string controls;
    for (int c = 0; c < 0x20; ++c) controls += static_cast<char>(c);
    EXPECT_EQ(jsonString(controls + " \x7f"),
              "\""
              "\\u0000\\u0001\\u0002\\u0003\\u0004\\u0005\\u0006\\u0007"
              "\\u0008\\u0009\\u000a\\u000b\\u000c\\u000d\\u000e\\u000f"
              "\\u0010\\u0011\\u0012\\u0013\\u0014\\u0015\\u0016\\u0017"
              "\\u0018\\u0019\\u001a\\u001b\\u001c\\u001d\\u001e\\u001f"
              " \x7f\"");
}

TEST(FitRanking, CoarseToFineVisitsEveryPlaceOnce) {
    for (long long n : {1LL, 2LL, 3LL, 7LL, 181LL, 1800LL}) {
        std::vector<long long> order = coarseToFineOrder(n);
        ASSERT_EQ(static_cast<long long>(order.size()), n);
        EXPECT_EQ(order.front(), 0);
        if (n > 1) {
            // With a single place the first and the last are the same, and order[1] would not
            // exist.
            EXPECT_EQ(order[1], n - 1);
        }
        // With the size already known to be n, finding i at each index i after sorting rules out
        // both gaps and repeats.
        std::sort(order.begin(), order.end());
        for (long long i = 0; i < n; ++i) ASSERT_EQ(order[static_cast<size_t>(i)], i);
    }
}

TEST(ProgressText, BarCountRateAndTimeLeft) {
    // Half done fills 15 of the 30 cells; 500 values in 2 seconds is 250/s, and the 500 remaining
    // need 2 seconds more.
    EXPECT_EQ(progressLine(500, 1000, 2.0, "values"),
              "[###############...............] 500/1000 values, 250/s, 0:02 left");
}

}  // namespace
}  // namespace talmorix
