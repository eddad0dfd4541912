// The files `talmorix table` reads and writes, as users have them: line ends
// of any system, a byte-order mark, hostile lines, and a plot that must never
// take the place of the table it shows nor be left half written.
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "pty_harness.h"

namespace talmorix::e2e {
namespace {

const std::string kChords = std::string(TALMORIX_SOURCE_DIR) + "/examples/chords.txt";

// A working directory of its own for shell runs, removed at the end.
struct Directory {
    std::string path;
    Directory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "talmorix-files-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~Directory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path + "/" + name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path + "/" + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST(TableFiles, EveryLineEndAndAByteOrderMarkReadAlike) {
    const Directory here;
    const std::string lines[] = {"# chords", "1\t1;2,50", "2\t2;5,39", "3\t3;8,38"};
    const std::pair<std::string, std::string> ends[] = {{"", "\n"}, {"", "\r\n"}, {"", "\r"}, {"\xEF\xBB\xBF", "\n"}};
    PlainRun first[2];
    for (size_t e = 0; e < std::size(ends); ++e) {
        std::string text = ends[e].first;
        for (const std::string& line : lines) text += line + ends[e].second;
        here.write("table.txt", text);
        const PlainRun runs[] = {
            runInShell("talmorix table --keys ch --radius 60 --args table.txt --format tsv", here.path),
            runInShell("talmorix table --keys ch --radius 60 --compare table.txt --format tsv", here.path)};
        for (const PlainRun& run : runs) {
            EXPECT_EQ(exitStatus(run), 0) << e << run.standardError;
            EXPECT_EQ(std::count(run.standardOutput.begin(), run.standardOutput.end(), '\n'), 3) << e << run.standardOutput;
        }
        if (e == 0) {
            first[0] = runs[0];
            first[1] = runs[1];
            EXPECT_NE(runs[1].standardOutput.find("3\t3;8,28\t3;8,38\t10\t**\t\n"), std::string::npos);
        } else {
            EXPECT_EQ(runs[0].standardOutput, first[0].standardOutput) << e;
            EXPECT_EQ(runs[1].standardOutput, first[1].standardOutput) << e;
        }
    }
    // A key script's lines are counted by the same rule.
    here.write("keys.txt", "1\r2\r<Bad>");
    const PlainRun play = runInShell("talmorix --play keys.txt /n", here.path);
    EXPECT_EQ(play.standardError, "talmorix: keys.txt, line 3, column 1: unknown key name <Bad>\n");
}

// A 20 MB line with a NUL and bytes that are not UTF-8 is told in a line one
// can read, with its reason; and a long list of differences ends with a count.
TEST(TableFiles, MessagesShortenWhatTheyEcho) {
    const Directory here;
    std::string value = "1;2,50x";
    value += std::string("\0\xFF", 2);
    value += std::string(20 << 20, '7');
    here.write("table.txt", "1\t" + value + "\n2\t2;5,39\n");
    const PlainRun run = runInShell("talmorix table --keys ch --radius 60 --compare table.txt --format tsv", here.path);
    EXPECT_EQ(exitStatus(run), 1);
    const std::string told = "table.txt:1: the value 1;2,50x\\x00\\xFF" + std::string(31, '7') + "…: ";
    EXPECT_NE(run.standardError.find(told), std::string::npos) << run.standardError.substr(0, 300);
    EXPECT_LT(run.standardError.size(), 400u);

    std::string table;
    for (int i = 1; i <= 25; ++i) table += std::to_string(i) + "\t0;0\n";
    here.write("zeros.txt", table);
    const PlainRun many = runInShell("talmorix table --keys ch --radius 60 --compare zeros.txt", here.path);
    std::string listed = "# |d| >= 2 at: 1 (**)";
    for (int i = 2; i <= 20; ++i) listed += ", " + std::to_string(i) + " (**)";
    EXPECT_NE(many.standardOutput.find(listed + " … and 5 more\n"), std::string::npos) << many.standardOutput;
}

// Keys that end inside a command are refused with the key program shortened,
// whichever mode of run finds it.
TEST(TableFiles, UnfinishedKeysAreShortenedInEveryMode) {
    const Directory here;
    here.write("t.txt", "1\t1;2,50\n2\t2;5,39\n");
    here.write("u.txt", "1\t1;2,50\n2\t2;5,39\n");
    std::string keys;
    for (int i = 0; i < 30; ++i) keys += "ch ";
    keys += "rc";
    const std::string told = "talmorix table: --keys " + keys.substr(0, 40) + "…: the keys end inside a command\n";
    const char* const modes[] = {
        "--compare t.txt --keys ch",               // rival formulas, the unfinished one first
        "--compare t.txt --compare u.txt",         // witnesses collated
        "--compare t.txt --scan-nodes 2",          // nodes scanned
        "--from 1 --to 2 --step 1 --from2 1 --to2 2 --step2 1",  // a grid computed
        "--from 1 --to 2 --step 1 --format dishas",
        "--compare t.txt --format latex",
    };
    for (const char* mode : modes) {
        const PlainRun run = runInShell("talmorix table --radius 60 --keys '" + keys + "' " + mode, here.path);
        EXPECT_EQ(exitStatus(run), 2) << mode;
        EXPECT_EQ(run.standardError, told) << mode;
    }
}

// The other echoes of a rival formula's keys and of a file name are shortened too.
TEST(TableFiles, LongEchoesOfFormulasAndFileNamesAreShortened) {
    const Directory here;
    const std::string name(60, 'n');
    here.write(name + ".txt", "1\t1;2,50\n2\t2;5,39\n");
    std::string keys;
    for (int i = 0; i < 18; ++i) keys += "ch ";
    keys += "<Nope>";
    const struct {
        std::string arguments, told;
    } cases[] = {
        {"--compare " + name + ".txt --keys ch --keys '" + keys + "'",
         "--keys " + keys.substr(0, 40) + "…, column 55: unknown key name <Nope>"},
        {"--keys ch --arg2 2 --compare " + name + ".txt", "--arg2 goes with two arguments: " + name.substr(0, 40) + "… has one"},
    };
    for (const auto& c : cases) {
        const PlainRun run = runInShell("talmorix table --radius 60 " + c.arguments, here.path);
        EXPECT_EQ(exitStatus(run), 2) << c.arguments;
        EXPECT_EQ(run.standardError, "talmorix table: " + c.told + "\n") << c.arguments;
    }
}

TEST(TableFiles, APlotNeverTakesThePlaceOfItsTable) {
    const Directory here;
    const std::string table = "1\t1;2,50\n2\t2;5,39\n";
    here.write("t.txt", table);
    const PlainRun run = runInShell(
        "ln -s t.txt link.txt; ln t.txt hard.txt; mkdir d\n"
        "for plot in ./t.txt \"$PWD/t.txt\" d/../t.txt link.txt hard.txt; do\n"
        "  talmorix table --keys ch --radius 60 --compare t.txt --plot \"$plot\"; echo \"$plot $?\"\n"
        "done\n"
        "talmorix table --keys ch --radius 60 --compare link.txt --plot t.txt; echo \"link $?\"\n"
        "talmorix table --keys ch --radius 60 --compare - --plot t.txt <t.txt; echo \"input $?\"\n"
        "cp t.txt u.txt; talmorix table --keys ch --radius 60 --compare u.txt --compare t.txt --plot hard.txt; "
        "echo \"witness $?\"\n",
        here.path);
    EXPECT_EQ(run.standardOutput,
              "./t.txt 2\n" + here.path + "/t.txt 2\nd/../t.txt 2\nlink.txt 2\nhard.txt 2\nlink 2\ninput 2\nwitness 2\n");
    EXPECT_NE(run.standardError.find("talmorix table: --plot hard.txt would write over the table t.txt\n"),
              std::string::npos)
        << run.standardError;
    EXPECT_EQ(here.read("t.txt"), table);
}

// Killed by the file-size limit in the middle of the plot, the run leaves
// the old plot as it was; a plot through a symbolic link replaces the file it
// points to and keeps its permissions.
TEST(TableFiles, APlotIsReplacedWholeOrNotAtAll) {
    const Directory here;
    here.write("plot.svg", "the old plot\n");
    const std::string plot = "talmorix table --keys ch --radius 60 --places 2 --compare '" + kChords + "' --plot ";
    const PlainRun killed = runInShell("(ulimit -f 4; exec " + plot + "plot.svg >/dev/null); echo $?", here.path);
    EXPECT_EQ(killed.standardOutput, std::to_string(128 + SIGXFSZ) + "\n") << killed.standardError;
    EXPECT_EQ(here.read("plot.svg"), "the old plot\n");

    here.write("real.svg", "the old plot\n");
    chmod((here.path + "/real.svg").c_str(), 0640);
    const PlainRun linked = runInShell("ln -s real.svg link.svg; " + plot + "link.svg >/dev/null; echo $?", here.path);
    EXPECT_EQ(linked.standardOutput, "0\n") << linked.standardError;
    EXPECT_TRUE(std::filesystem::is_symlink(here.path + "/link.svg"));
    EXPECT_EQ(here.read("real.svg").rfind("<?xml", 0), 0u);
    struct stat facts {};
    ASSERT_EQ(stat((here.path + "/real.svg").c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace talmorix::e2e
