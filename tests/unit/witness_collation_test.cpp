// Several witnesses of one table collated: aligned by the argument's value,
// readings the same only at the same value and places, singular readings
// only against others that agree, and the computation as arbiter.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "notation/value_reader.h"
#include "tables/table_file.h"
#include "tables/witness_apparatus.h"
#include "tables/witness_collation.h"

namespace talmorix {
namespace {

const std::map<std::string, std::string> kComputed = {
    {"1", "1;2,50"}, {"2", "2;5,39"}, {"3", "3;8,28"}, {"4", "4;11,17"}, {"5", "5;14,4"}, {"6", "6;16,49"}};

TableValue valueOfText(const std::string& text) {
    const ValueReading reading = readValueText(text, Mode::greek, 1);
    EXPECT_TRUE(reading.ok) << text;
    TableValue v;
    v.sexagesimal = reading.sexagesimal;
    return v;
}

Witness witnessOf(const std::string& name, const std::string& text) {
    Witness w;
    w.name = name;
    w.path = name + ".txt";
    for (const TableFileLine& line : splitTableLines(text, 100).lines) w.rows.push_back(readTableRow(line, Mode::greek, 1));
    return w;
}

// Planted: at 2 a reading shared by A and B; at 3 a one-unit variant of D
// alone; at 4 one wrong reading in all four; at 5 C lacks a value; at 6 B
// writes a place more and D lacks the line; C gives 3 twice.
std::vector<Witness> plantedWitnesses() {
    return {witnessOf("A", "1\t1;2,50\n2\t2;5,40\n3\t3;8,28\n4\t4;11,18\n5\t5;14,4\n6\t6;16,49\n"),
            witnessOf("B", "1;0\t1;2,50\n2\t2;5,40\n3\t3;8,28\n4\t4;11,18\n5\t5;14,4\n6\t6;16,49,0\n"),
            witnessOf("C", "1\t1;2,50\n2\t2;5,39\n3\t3;8,28\n4\t4;11,18\n5\t-\n6\t6;16,49\n3\t3;8,30\n"),
            witnessOf("D", "1\t1;2,50\n2\t2;5,39\n3\t3;8,29\n4\t4;11,18\n5\t5;14,4\n")};
}

struct Collated {
    std::vector<Witness> witnesses;
    Alignment alignment;
};

Collated collatedPlanted() {
    Collated c;
    c.witnesses = plantedWitnesses();
    c.alignment = alignWitnesses(c.witnesses, Mode::greek);
    for (CollatedArgument& a : c.alignment.arguments) {
        ComputedValue computed;
        computed.ok = true;
        computed.value = valueOfText(kComputed.at(valueText(a.argument, Mode::greek)));
        for (size_t w = 0; w < c.witnesses.size(); ++w)
            if (a.rowOf[w] != kNoRow)
                compareRow(c.witnesses[w].rows[static_cast<size_t>(a.rowOf[w])], computed, Mode::greek, PlaceCut::round);
    }
    collate(c.alignment.arguments, c.witnesses);
    return c;
}

TEST(WitnessCollation, ArgumentsAlignByValueAndARepeatIsSetAside) {
    const Collated c = collatedPlanted();
    ASSERT_EQ(c.alignment.arguments.size(), 6u);
    EXPECT_EQ(c.alignment.arguments[0].argumentText, "1");  // B's 1;0 is the same argument
    EXPECT_EQ(c.alignment.arguments[0].rowOf, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(c.alignment.arguments[5].rowOf, (std::vector<int>{5, 5, 5, kNoRow}));
    ASSERT_EQ(c.alignment.repeated.size(), 1u);
    EXPECT_EQ(c.alignment.repeated[0].witness, 2);
    EXPECT_EQ(c.alignment.repeated[0].row, 6);
    EXPECT_EQ(c.alignment.repeated[0].firstLine, 3);
}

TEST(WitnessCollation, EachArgumentsVariantAgreementAndSingularReading) {
    const Collated c = collatedPlanted();
    struct Expected {
        bool variant;
        const char* agreeing;
        int singular;
    };
    const Expected expected[] = {
        {false, "A B C D", kNoWitness},  // 1
        {true, "C D", kNoWitness},       // 2: two against two
        {true, "A B C", 3},              // 3: D alone, one unit off
        {false, "-", kNoWitness},        // 4: all wrong alike
        {false, "A B D", kNoWitness},    // 5: a missing value is no reading
        {true, "A B C", 1},              // 6: B's extra place makes another reading
    };
    for (size_t i = 0; i < 6; ++i) {
        const CollatedArgument& a = c.alignment.arguments[i];
        EXPECT_EQ(a.variant, expected[i].variant) << a.argumentText;
        EXPECT_EQ(agreeingText(a, c.witnesses), expected[i].agreeing) << a.argumentText;
        EXPECT_EQ(a.singular, expected[i].singular) << a.argumentText;
    }
    EXPECT_EQ(computedText(c.alignment.arguments[5], c.witnesses), "6;16,49 / 6;16,49,0");
    EXPECT_EQ(computedText(c.alignment.arguments[4], c.witnesses), "5;14,4");
}

TEST(WitnessCollation, SummaryCountsAgreementAtTheVariantsOnly) {
    const Collated c = collatedPlanted();
    const CollationSummary s = summarizeCollation(c.alignment.arguments, c.witnesses);
    EXPECT_EQ(s.variants, 3);
    const std::vector<std::vector<long long>> same = {{3, 2, 2, 0}, {2, 3, 1, 0}, {2, 1, 3, 1}, {0, 0, 1, 2}};
    EXPECT_EQ(s.sameAtVariants, same);
    const std::vector<std::string> lines = collationSummaryLines(s, c.witnesses);
    const std::vector<std::string> want = {
        "variant arguments: 3",
        "the same reading at the variant arguments:",
        "   A  B  C  D",
        "A  -  2  2  0",
        "B  2  -  1  0",
        "C  2  1  -  1",
        "D  0  0  1  -",
        "singular readings: D at 3 (3;8,29), B at 6 (6;16,49,0)",
        "no witness agrees with the computation at: 4",
    };
    EXPECT_EQ(lines, want);
}

// The apparatus takes the computed value as lemma: an entry wherever a
// reading differs from it or a value is left blank, none for a line a
// witness lacks (D at 6) or a reading at more places with d = 0 (B at 6).
TEST(WitnessApparatus, EntriesWhereAReadingDiffersFromTheComputedValue) {
    const Collated c = collatedPlanted();
    const std::vector<ApparatusEntry> entries = apparatusOf(c.alignment.arguments, c.witnesses, Mode::greek);
    struct Expected {
        const char* argument;
        const char* lemma;
        std::vector<std::string> lemmaSigla;
        std::vector<std::string> readings;  // "reading: sigla d mark"
        std::vector<std::string> omitted;
    };
    const std::vector<Expected> expected = {
        {"2", "2;5,39", {"C", "D"}, {"2;5,40: A B 1 *"}, {}},
        {"3", "3;8,28", {"A", "B", "C"}, {"3;8,29: D 1 *"}, {}},
        {"4", "4;11,17", {}, {"4;11,18: A B C D 1 *"}, {}},
        {"5", "5;14,4", {"A", "B", "D"}, {}, {"C"}},
    };
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const ApparatusEntry& e = entries[i];
        EXPECT_EQ(e.argument, expected[i].argument);
        EXPECT_EQ(e.lemma, expected[i].lemma) << e.argument;
        EXPECT_EQ(e.lemmaSigla, expected[i].lemmaSigla) << e.argument;
        std::vector<std::string> readings;
        for (const ApparatusReading& r : e.readings) {
            std::string text = r.reading + ":";
            for (const std::string& siglum : r.sigla) text += " " + siglum;
            readings.push_back(text + " " + r.d + " " + r.mark);
        }
        EXPECT_EQ(readings, expected[i].readings) << e.argument;
        EXPECT_EQ(e.omitted, expected[i].omitted) << e.argument;
    }
}

TEST(WitnessCollation, TwoWitnessesHaveNoSingularReadings) {
    std::vector<Witness> witnesses = {witnessOf("A", "1\t1;2,51\n"), witnessOf("B", "1\t1;2,50\n")};
    Alignment alignment = alignWitnesses(witnesses, Mode::greek);
    collate(alignment.arguments, witnesses);
    ASSERT_EQ(alignment.arguments.size(), 1u);
    EXPECT_TRUE(alignment.arguments[0].variant);
    EXPECT_EQ(alignment.arguments[0].singular, kNoWitness);
}

}  // namespace
}  // namespace talmorix
