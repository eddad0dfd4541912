// The LaTeX table for an edition: values split at their ";", texts escaped.
#include <gtest/gtest.h>

#include <string>

#include "tables/latex_table.h"

namespace talmorix {
namespace {

TEST(LatexTable, ValuesAlignAtTheirPointAndTextsAreEscaped) {
    const LatexLongTable table{{{"argument", true}, {"table", true}, {"d", false}, {"mark", false}},
                               {},
                               {{"1", "-0;2,10", "-3730", "**[2]"}, {"20", "84", "0", ""}}};
    const std::string tex = writeLatexLongTable(table, "keys \"si *\", 50% & more_{x}", "", {"largest |d|: 3730 at 1"});
    // One block, its head again on every page the table runs over.
    const std::string head = "\\toprule\n"
                             "\\multicolumn{2}{c}{argument} & \\multicolumn{2}{c}{table} & d & mark \\tabularnewline\n"
                             "\\midrule\n";
    EXPECT_NE(tex.find("\\begin{longtable}{r@{}lr@{}lll}\n"), std::string::npos) << tex;
    EXPECT_NE(tex.find(head + "\\endfirsthead\n" + head + "\\endhead\n"), std::string::npos) << tex;
    EXPECT_NE(tex.find("\\endlastfoot\n"
                       "1 &  & $-$0 & ;2,10 & $-$3730 & **[2] \\tabularnewline\n"
                       "20 &  & 84 &  & 0 &  \\tabularnewline\n"
                       "\\end{longtable}\n"),
              std::string::npos)
        << tex;
    EXPECT_EQ(tex.find("continued"), std::string::npos);
    EXPECT_NE(tex.find("\\caption{keys \\texttt{\"}si *\\texttt{\"}, 50\\% \\& more\\_\\{x\\}}"), std::string::npos) << tex;
    EXPECT_NE(tex.find("largest $|$d$|$: 3730 at 1\n"), std::string::npos);
    EXPECT_EQ(latexText("23°26′ \\ ~^#$"), "23?26? \\textbackslash{} \\textasciitilde{}\\textasciicircum{}\\#\\$");
    // Greek sigla stay apart: each letter as the default fonts can set it.
    EXPECT_EQ(latexText("α β Ω ς Α ο"), "$\\alpha$ $\\beta$ $\\Omega$ $\\varsigma$ A o");
}

// Sigla are the user's text: escaped and set in italics; a negative d and a
// miscopied place's mark as they are; witnesses without a reading after "om.".
TEST(LatexTable, ApparatusLinesGiveLemmaReadingsSiglaAndD) {
    const std::vector<ApparatusEntry> entries = {
        {"3", "3;8,28", {"A_1 & B%"}, {{"3;8,29", {"C", "D"}, "1", "*"}, {"3;2,28", {"E"}, "-360", "**[1]"}}, {"F"}},
        {"-4", "-4;11,17", {}, {{"-4;11,18", {"C"}, "-1", "*"}}, {}},
        {"5", "error: domain", {}, {{"5;14,4", {"C"}, "", ""}}, {}},
    };
    EXPECT_EQ(latexApparatus(entries),
              "\\begin{flushleft}\n\\small\n"
              "\\textbf{3}\\quad 3;8,28 \\textit{A\\_1 \\& B\\%}\\,] 3;8,29 \\textit{C}, \\textit{D} (d 1 *); "
              "3;2,28 \\textit{E} (d $-$360 **[1]); om.\\ \\textit{F}\\\\\n"
              "\\textbf{$-$4}\\quad $-$4;11,17\\,] $-$4;11,18 \\textit{C} (d $-$1 *)\\\\\n"
              "\\textbf{5}\\quad error: domain\\,] 5;14,4 \\textit{C}\n"
              "\\end{flushleft}\n");
    EXPECT_EQ(latexApparatus({}), "No witness reads otherwise than the computed value.\n\n");
}

TEST(LatexTable, TypewriterLinesKeepEveryBlank) {
    EXPECT_EQ(latexTypewriterLines({"   A  B_", "  compared 3"}),
              "\\begin{flushleft}\n\\ttfamily\\small\n"
              "\\mbox{}\\ \\ \\ A\\ \\ B\\_\\\\\n"
              "\\mbox{}\\ \\ compared\\ 3\n"
              "\\end{flushleft}\n");
}

// A grid too wide for the page goes in blocks of whole groups, each with the
// lead column again; a group wider than the page stands alone.
TEST(LatexTable, WideTablesGoInBlocksOfWholeGroups) {
    LatexLongTable table;
    table.lead = {{"x\\y", true}};
    std::vector<std::string> row = {"10"};
    for (const char* second : {"1", "2", "3", "4", "5"}) {
        table.groups.push_back({{second, true}, {"d", false}});
        row.push_back("12;34,56,7");
        row.push_back("-12 **[2]");
    }
    table.rows = {row};
    // In halves of a digit with their space: the lead 11, each group 22 + 18.
    EXPECT_EQ(latexBlocks(table, 91), (std::vector<std::pair<size_t, size_t>>{{0, 2}, {2, 4}, {4, 5}}));
    EXPECT_EQ(latexBlocks(table, 20), (std::vector<std::pair<size_t, size_t>>{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}));
    EXPECT_EQ(latexBlocks(table, 400), (std::vector<std::pair<size_t, size_t>>{{0, 5}}));

    table.groups.resize(4);  // three to the page's width, then one
    table.rows[0].resize(9);
    const std::string tex = writeLatexLongTable(table, "keys \"ch\"", "APPARATUS\n", {"compared 4"});
    const std::string second =
        "\\end{longtable}\n"
        "\\begin{longtable}{r@{}lr@{}ll}\n"
        "\\caption*{Table \\thetable{} continued}\\\\\n"
        "\\toprule\n"
        "\\multicolumn{2}{c}{x\\textbackslash{}y} & \\multicolumn{2}{c}{4} & d \\tabularnewline\n"
        "\\midrule\n\\endfirsthead\n";
    EXPECT_NE(tex.find(second), std::string::npos) << tex;
    EXPECT_NE(tex.find("10 &  & 12 & ;34,56,7 & $-$12 **[2] \\tabularnewline\n"
                       "\\end{longtable}\nAPPARATUS\ncompared 4\n\n\\end{document}\n"),
              std::string::npos)
        << tex;
    EXPECT_NE(tex.find("\\caption{keys \\texttt{\"}ch\\texttt{\"}}\\\\\n"), std::string::npos) << tex;
}

}  // namespace
}  // namespace talmorix
