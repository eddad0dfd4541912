// `talmorix table --format latex` of several witnesses and of grids: the
// readings side by side with an apparatus of the planted variants, a grid's
// cells with their d, and a grid too wide for a page in blocks.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pty_harness.h"

namespace talmorix::e2e {
namespace {

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The lines of the apparatus, between its begin and end.
std::vector<std::string> apparatusLines(const std::string& tex) {
    std::vector<std::string> lines;
    bool inside = false;
    for (const std::string& line : linesOf(tex)) {
        if (line == "\\end{flushleft}") break;
        if (inside && line != "\\small") lines.push_back(line);
        inside = inside || line == "\\begin{flushleft}";
    }
    return lines;
}

// Chords at radius 60 to two places, computed: 1;2,50 2;5,39 3;8,28 4;11,17
// 5;14,4 6;16,49. Planted: a one-unit slip at 3 shared by the first two, a
// value left blank at 5 in the second, a miscopied place at 6 in the third,
// which also lacks 4 altogether.
TEST(LatexTable, SeveralWitnessesGiveTheirReadingsAndAnApparatusOfTheVariants) {
    const TableFile first("1  1;2,50\n2  2;5,39\n3  3;8,29\n4  4;11,17\n5  5;14,4\n6  6;16,49\n");
    const TableFile second("1  1;2,50\n2  2;5,39\n3  3;8,29\n4  4;11,17\n5  -\n6  6;16,49\n");
    const TableFile third("1  1;2,50\n2  2;5,39\n3  3;8,28\n5  5;14,4\n6  6;26,49\n");
    const PlainRun run = runWithoutTerminal({"table", "--keys", "ch", "--radius", "60", "--witness", "A_1 & B%=" + first.path,
                                             "--witness", "B=" + second.path, "--witness", "C=" + third.path,
                                             "--format", "latex"});
    ASSERT_EQ(exitStatus(run), 0) << run.standardError;
    const std::string& tex = run.standardOutput;
    EXPECT_TRUE(holds(tex, "\\multicolumn{2}{c}{argument} & \\multicolumn{2}{c}{computed} & "
                           "\\multicolumn{2}{c}{A\\_1 \\& B\\%} & \\multicolumn{2}{c}{B} & \\multicolumn{2}{c}{C} \\tabularnewline\n"))
        << tex;
    EXPECT_TRUE(holds(tex, "3 &  & 3 & ;8,28 & 3 & ;8,29 & 3 & ;8,29 & 3 & ;8,28 \\tabularnewline\n")) << tex;
    EXPECT_TRUE(holds(tex, "4 &  & 4 & ;11,17 & 4 & ;11,17 & 4 & ;11,17 &  &  \\tabularnewline\n")) << tex;
    EXPECT_TRUE(holds(tex, "5 &  & 5 & ;14,4 & 5 & ;14,4 & $-$ &  & 5 & ;14,4 \\tabularnewline\n")) << tex;
    const std::vector<std::string> apparatus = {
        "\\textbf{3}\\quad 3;8,28 \\textit{C}\\,] 3;8,29 \\textit{A\\_1 \\& B\\%}, \\textit{B} (d 1 *)\\\\",
        "\\textbf{5}\\quad 5;14,4 \\textit{A\\_1 \\& B\\%}, \\textit{C}\\,] om.\\ \\textit{B}\\\\",
        "\\textbf{6}\\quad 6;16,49 \\textit{A\\_1 \\& B\\%}, \\textit{B}\\,] 6;26,49 \\textit{C} (d 600 **[1])",
    };
    EXPECT_EQ(apparatusLines(tex), apparatus) << tex;
    EXPECT_TRUE(holds(tex, "\\mbox{}variant\\ arguments:\\ 2\\\\\n")) << tex;  // the summary, its blanks kept

    // Only the variants in the table; the apparatus stays whole.
    const PlainRun variants = runWithoutTerminal({"table", "--keys", "ch", "--radius", "60", "--witness",
                                                  "A=" + first.path, "--witness", "B=" + third.path, "--variants",
                                                  "--format", "latex"});
    ASSERT_EQ(exitStatus(variants), 0) << variants.standardError;
    EXPECT_TRUE(holds(variants.standardOutput, "\n3 &  & ")) << variants.standardOutput;
    EXPECT_TRUE(holds(variants.standardOutput, "\n6 &  & ")) << variants.standardOutput;
    EXPECT_FALSE(holds(variants.standardOutput, "\n5 &  & ")) << variants.standardOutput;
    EXPECT_EQ(apparatusLines(variants.standardOutput).size(), 2u) << variants.standardOutput;
}

TEST(LatexTable, NoApparatusEntryWhereEveryWitnessAgrees) {
    const TableFile one("1  1;2,50\n2  2;5,39\n");
    const TableFile two("1  1;2,50\n2  2;5,39\n");
    const PlainRun run = runWithoutTerminal({"table", "--keys", "ch", "--radius", "60", "--compare", one.path,
                                             "--compare", two.path, "--format", "latex"});
    ASSERT_EQ(exitStatus(run), 0) << run.standardError;
    EXPECT_TRUE(holds(run.standardOutput, "No witness reads otherwise than the computed value.")) << run.standardOutput;
}

// A compared grid: each cell's computed value with its d and mark, a blank
// cell as it is written, the first argument down the left.
TEST(LatexTable, AComparedGridGivesEachCellsValueAndD) {
    const TableFile grid(
        "x\\y      0    2;30        5\n"
        "0    0;0,0   0;0,0    0;0,0\n"
        "30   0;0,0  1;15,1   2;30,0\n"
        "60   0;0,0       -  4;19,48\n");
    const PlainRun run = runWithoutTerminal({"table", "--keys", "si *", "--compare", grid.path, "--format", "latex"});
    ASSERT_EQ(exitStatus(run), 0) << run.standardError;
    const std::string& tex = run.standardOutput;
    EXPECT_TRUE(holds(tex, "\\begin{longtable}{r@{}lr@{}llr@{}llr@{}ll}\n")) << tex;
    EXPECT_TRUE(holds(tex, "\\multicolumn{2}{c}{x\\textbackslash{}y} & \\multicolumn{2}{c}{0} & d & "
                           "\\multicolumn{2}{c}{2;30} & d & \\multicolumn{2}{c}{5} & d \\tabularnewline\n"))
        << tex;
    EXPECT_TRUE(holds(tex, "30 &  & 0 & ;0,0 & 0 & 1 & ;15,0 & 1 * & 2 & ;30,0 & 0 \\tabularnewline\n")) << tex;
    EXPECT_TRUE(holds(tex, "60 &  & 0 & ;0,0 & 0 & $-$ &  &  & 4 & ;19,48 & 0 \\tabularnewline\n")) << tex;
    EXPECT_TRUE(holds(tex, "compared 8, missing 1")) << tex;
}

// A table content's cells carry what the text marks after d: an edition
// must show which entries are the editor's and which a symmetry filled, so
// the marks stand in the table and the notes below it, of one argument and
// of a grid alike.
TEST(LatexTable, ATableContentsCellsKeepTheirMarksAndNotes) {
    const TableFile one(R"({"source_value_original": {
        "args": {"argument1": [{"value": ["1"]}, {"value": ["2"]}]},
        "entry": [{"value": ["1", "02", "50"], "comment": "worn", "critical_apparatus": ["", "03 B", ""]},
                  {"value": ["2", "05", "39"], "suggested": true}]},
      "entry_type_of_number": "sexagesimal", "entry_significant_fractional_place": "2",
      "argument1_type_of_number": "integer and sexagesimal",
      "symmetries": [{"argument": 1, "symtype": "periodic", "source": [["1"], ["2"]], "target": [["3"]]}]})");
    const PlainRun run = runWithoutTerminal({"table", "--keys", "ch", "--radius", "60", "--compare", one.path,
                                             "--format", "latex"});
    ASSERT_EQ(exitStatus(run), 0) << run.standardError;
    const std::string& tex = run.standardOutput;
    EXPECT_TRUE(holds(tex, "1 &  & 1 & ;2,50 & 1 & ;2,50 & 0 & \\{ac\\} \\tabularnewline\n")) << tex;
    EXPECT_TRUE(holds(tex, "2 &  & 2 & ;5,39 & 2 & ;5,39 & 0 & \\{s\\} \\tabularnewline\n")) << tex;
    EXPECT_TRUE(holds(tex, "3 &  & 3 & ;8,28 & 1 & ;2,50 & $-$7538 & ** \\{f\\} \\tabularnewline\n")) << tex;
    EXPECT_TRUE(holds(tex, "\ncomment at 1: worn\n\napparatus at 1, place 2: 03 B\n")) << tex;
    EXPECT_TRUE(holds(tex, "\nfilled by symmetry: 3, 4\n")) << tex;

    const TableFile grid(R"({"source_value_original": {
        "args": {"argument1": [{"value": ["10"]}, {"value": ["20"]}], "argument2": [{"value": ["1"]}, {"value": ["2"]}]},
        "entry": [[{"value": ["11"]}, {"value": ["12"], "comment": "blurred"}], [{"value": ["21"]}, {"value": ["22"]}]]},
      "entry_type_of_number": "integer and sexagesimal", "entry_significant_fractional_place": "0",
      "argument1_type_of_number": "integer and sexagesimal", "argument2_type_of_number": "integer and sexagesimal",
      "symmetries": [{"argument": 2, "symtype": "mirror"}]})");
    const PlainRun cells = runWithoutTerminal({"table", "--keys", "+", "--compare", grid.path, "--format", "latex"});
    ASSERT_EQ(exitStatus(cells), 0) << cells.standardError;
    EXPECT_TRUE(holds(cells.standardOutput, "10 &  & 11 &  & 0 & 12 &  & 0 \\{c\\} & 13 &  & $-$2 ** \\{f\\} \\tabularnewline\n"))
        << cells.standardOutput;
    EXPECT_TRUE(holds(cells.standardOutput, "\ncomment at 10 $|$ 2: blurred\n")) << cells.standardOutput;
}

// Twelve columns of a computed grid do not fit a page: blocks, each with
// the first argument again, the later ones continuing the first's caption.
TEST(LatexTable, AWideGridGoesInBlocksOfColumns) {
    const PlainRun run = runWithoutTerminal({"table", "--keys", "si *", "--places", "2", "--from", "0", "--to", "90",
                                             "--step", "45", "--from2", "1", "--to2", "12", "--step2", "1", "--format",
                                             "latex"});
    ASSERT_EQ(exitStatus(run), 0) << run.standardError;
    const std::string& tex = run.standardOutput;
    const size_t blocks = count(tex, "\\begin{longtable}");
    EXPECT_GE(blocks, 2u) << tex;
    EXPECT_EQ(count(tex, "\\caption{"), 1u) << tex;
    EXPECT_EQ(count(tex, "\\caption*{Table \\thetable{} continued}"), blocks - 1) << tex;
    EXPECT_EQ(count(tex, "\n45 &  & "), blocks) << tex;
}

TEST(LatexTable, WhatItStillRefuses) {
    const TableFile one("1  1;2,50\n");
    const TableFile two("1  1;2,51\n");
    for (const std::vector<std::string>& more : std::vector<std::vector<std::string>>{
             {"--differences"}, {"--plot", "/tmp/never.svg"}, {"--fit", "1=1..2/1"}, {"--numerals", "greek"}}) {
        std::vector<std::string> words = {"table", "--keys", "ch", "--radius", "60", "--compare", one.path,
                                          "--compare", two.path, "--format", "latex"};
        words.insert(words.end(), more.begin(), more.end());
        const PlainRun run = runWithoutTerminal(words);
        EXPECT_EQ(exitStatus(run), 2) << more.front();
        EXPECT_TRUE(holds(run.standardError, "--format latex writes one table")) << run.standardError;
    }
}

}  // namespace
}  // namespace talmorix::e2e
