// The readings of a compared table: a sine table whose maker truncated (so
// that its own scatter is one unit) with one copying error of each kind
// planted, read back in the emendation column, the marks, the summary and
// the plot's titles; and a long table, compared on workers as it is
// written, reads the same as one held whole.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pty_harness.h"

namespace talmorix::e2e {
namespace {

// Sines at radius 60 to two places, truncated, then: 10 a minute miswritten,
// 20 minutes and seconds transposed, 30 the value of 31, 40 the sign, 50 the
// seconds (standing out from the scatter), 60 a minute and the seconds, 70
// beyond any reading.
const std::string kPlanted =
    "talmorix table --keys si --radius 60 --places 2 --truncate --from 1 --to 90 --step 1 --format tsv 2>/dev/null | "
    "sed '10s/;25,/;35,/; 20s/;31,16$/;16,31/; 30s/30;0,0$/30;54,8/; 40s/\\t/\\t-/; 50s/,45$/,15/; "
    "60s/;57,41$/;37,39/; 70s/56;22,53/55;11,11/' >planted.txt && ";
const std::string kCompare = "talmorix table --keys si --radius 60 --compare planted.txt";

TEST(TableEmendation, EachPlantedCopyingErrorIsReadBack) {
    const PlainRun tsv = runInShell(kPlanted + kCompare + " --format tsv");
    ASSERT_EQ(exitStatus(tsv), 0) << tsv.standardError;
    std::vector<std::string> marked;
    for (const std::string& line : linesOf(tsv.standardOutput))
        if (line.find("\t**") != std::string::npos) marked.push_back(line);
    EXPECT_EQ(marked, (std::vector<std::string>{
                          "10\t10;25,8\t10;35,8\t600\t**[1]\tminutes 25 for 35",
                          "20\t20;31,16\t20;16,31\t-885\t**\tminutes and seconds transposed: 31,16 for 16,31",
                          "30\t30;0,0\t30;54,8\t3248\t**\tshifted line: the value of 31",
                          "40\t38;34,2\t-38;34,2\t-277684\t**\tthe opposite sign",
                          "50\t45;57,46\t45;57,15\t-31\t**[2]\tseconds 46 for 15",
                          "60\t51;57,41\t51;37,39\t-1202\t**\tminutes 57 for 37, seconds 40 for 39",
                          "70\t56;22,54\t55;11,11\t-4303\t**\t",
                      }));
    EXPECT_EQ(tsv.standardOutput.rfind("1\t1;2,50\t1;2,49\t-1\t*\t\n", 0), 0u) << "|d| = 1 has no reading";
    EXPECT_NE(tsv.standardError.find("# |d| >= 2 at: 10 (**[1]), 20 (**), 30 (**), 40 (**), 50 (**[2]), 60 (**), 70 (**)\n"),
              std::string::npos)
        << tsv.standardError;

    const PlainRun text = runInShell(kPlanted + kCompare);
    EXPECT_NE(text.standardOutput.find("# argument  computed  table     d        mark   emendation\n"), std::string::npos)
        << text.standardOutput;
    EXPECT_NE(text.standardOutput.find("\n10          10;25,8   10;35,8   600      **[1]  minutes 25 for 35\n"),
              std::string::npos);

    const PlainRun json = runInShell(kPlanted + kCompare + " --format json");
    EXPECT_NE(json.standardOutput.find("{\"argument\": \"50\", \"computed\": \"45;57,46\", \"table\": \"45;57,15\", "
                                       "\"d\": -31, \"mark\": \"**[2]\", \"emendation\": \"seconds 46 for 15\"}"),
              std::string::npos)
        << json.standardOutput;
    EXPECT_NE(json.standardOutput.find("\"mark\": \"\", \"emendation\": \"\"}"), std::string::npos);

    const PlainRun plot = runInShell(kPlanted + kCompare + " --plot planted.svg >/dev/null && cat planted.svg");
    ASSERT_EQ(exitStatus(plot), 0) << plot.standardError;
    EXPECT_NE(plot.standardOutput.find("<title>argument 20\ntable 20;16,31\ncomputed 20;31,16\nd = -885\n"
                                       "emendation: minutes and seconds transposed: 31,16 for 16,31</title>"),
              std::string::npos);
    EXPECT_NE(plot.standardOutput.find("<title>argument 70\ntable 55;11,11\ncomputed 56;22,54\nd = -4303</title>"),
              std::string::npos);
}

// Past 4096 entries the comparison runs on workers and holds only its rows'
// cells until the median is known: the same table, readings and summary as
// the one read whole for a plot, in every format. An unreadable line is no
// one's neighbour; the last line has none below; the seconds of 50, 3 off,
// do not stand out, so that the workers' reading of them falls.
TEST(TableEmendation, ALongComparisonOnWorkersReadsAsTheWholeOne) {
    const std::string made =
        "talmorix table --keys si --radius 60 --places 2 --truncate --from '0;1' --to 90 --step '0;1' --format tsv "
        "2>/dev/null | sed '100s/;44,/;14,/; 2000s/.*/2000 x/; 3000s/,45$/,48/; 4096s/,[0-9]*$/,1/; 5400s/\\t/\\t-/' "
        ">long.txt && ";
    const std::string compare = "talmorix table --keys si --radius 60 --compare long.txt --jobs 3";
    for (const char* format : {"text", "tsv", "json"}) {
        const std::string as = std::string(" --format ") + format;
        const PlainRun streamed = runInShell(made + compare + as);
        const PlainRun whole = runInShell(made + compare + as + " --plot long.svg");
        ASSERT_EQ(exitStatus(streamed), 1) << "for the unreadable line: " << streamed.standardError;
        EXPECT_EQ(exitStatus(whole), 1);
        EXPECT_TRUE(streamed.standardOutput == whole.standardOutput) << format;
        EXPECT_EQ(streamed.standardError, whole.standardError) << format;
        const std::string& out = std::string(format) == "tsv" ? streamed.standardError : streamed.standardOutput;
        if (std::string(format) != "json") {
            EXPECT_NE(out.find("# |d| >= 2 at: 1;40 (**[1]), 50 (**), 68;16 (**[2]), 90 (**)\n"), std::string::npos) << out;
        }
    }
    const PlainRun tsv = runInShell(made + compare + " --format tsv");
    EXPECT_NE(tsv.standardOutput.find("\n1;40\t1;44,42\t1;14,42\t-1800\t**[1]\tminutes 44 for 14\n"), std::string::npos);
    EXPECT_NE(tsv.standardOutput.find("\n50\t45;57,46\t45;57,48\t2\t**\t\n"), std::string::npos);
    EXPECT_NE(tsv.standardOutput.find("\n68;16\t55;44,6\t55;44,1\t-5\t**[2]\tseconds 6 for 1\n"), std::string::npos);
    EXPECT_NE(tsv.standardOutput.find("\n90\t60;0,0\t-60;0,0\t-432000\t**\tthe opposite sign\n"), std::string::npos);
}

}  // namespace
}  // namespace talmorix::e2e
