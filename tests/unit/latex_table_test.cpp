// The LaTeX table for an edition: values split at their ";", texts escaped.
#include <gtest/gtest.h>

#include <string>

#include "tables/latex_table.h"

namespace talmorix {
namespace {

TEST(LatexTable, ValuesAlignAtTheirPointAndTextsAreEscaped) {
    const std::string tex = writeLatexTable({{"argument", true}, {"table", true}, {"d", false}, {"mark", false}},
                                            {{"1", "-0;2,10", "-3730", "**[2]"}, {"20", "84", "0", ""}},
                                            "keys \"si *\", 50% & more_{x}", {"largest |d|: 3730 at 1"});
    EXPECT_NE(tex.find("\\begin{tabular}{r@{}lr@{}lll}\n\\toprule\n"
                       "\\multicolumn{2}{c}{argument} & \\multicolumn{2}{c}{table} & d & mark \\tabularnewline\n"
                       "\\midrule\n"
                       "1 &  & $-$0 & ;2,10 & $-$3730 & **[2] \\tabularnewline\n"
                       "20 &  & 84 &  & 0 &  \\tabularnewline\n"
                       "\\bottomrule\n"),
              std::string::npos)
        << tex;
    EXPECT_NE(tex.find("\\caption{keys \\texttt{\"}si *\\texttt{\"}, 50\\% \\& more\\_\\{x\\}}"), std::string::npos) << tex;
    EXPECT_NE(tex.find("largest $|$d$|$: 3730 at 1\n"), std::string::npos);
    EXPECT_EQ(latexText("23°26′ \\ ~^#$"), "23?26? \\textbackslash{} \\textasciitilde{}\\textasciicircum{}\\#\\$");
}

}  // namespace
}  // namespace talmorix
