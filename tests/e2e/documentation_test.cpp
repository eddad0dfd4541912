// The documentation against the program: the manual page lints clean and
// names every option that --help lists and every key that --help and the
// screen's menus list, and every example in the README and the manual page
// gives the output printed beside it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pty_harness.h"

namespace talmorix::e2e {
namespace {

const std::string kSourceDir = TALMORIX_SOURCE_DIR;
const std::string kManPage = kSourceDir + "/doc/talmorix.1";
const std::string kProgram = TALMORIX_BINARY;

struct ShellRun {
    int status = -1;  // the exit status, or -1 when the shell did not end normally
    std::string output;
    std::string errors;
};

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// bash -c COMMAND in DIRECTORY, with the built program first on PATH and no
// printer setting of the caller's; standard error goes to a file so that
// neither stream can fill up while the other is read.
ShellRun runShell(const std::string& command, const std::string& directory) {
    ShellRun run;
    const std::string errorsFile = directory + "/.stderr";
    int out[2];
    if (pipe(out) != 0) return run;
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(directory.c_str()) != 0) _exit(127);
        const std::string bin = std::filesystem::path(kProgram).parent_path().string();
        const char* path = getenv("PATH");
        setenv("PATH", (bin + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("TALMORIX_PRINTER");
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        if (!freopen(errorsFile.c_str(), "w", stderr)) _exit(127);
        if (!freopen("/dev/null", "r", stdin)) _exit(127);
        execl("/bin/bash", "bash", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    char chunk[4096];
    ssize_t got;
    while ((got = read(out[0], chunk, sizeof chunk)) > 0) run.output.append(chunk, static_cast<std::size_t>(got));
    close(out[0]);
    int waitStatus = 0;
    waitpid(child, &waitStatus, 0);
    if (WIFEXITED(waitStatus)) run.status = WEXITSTATUS(waitStatus);
    run.errors = readWhole(errorsFile);
    std::filesystem::remove(errorsFile);
    return run;
}

struct TemporaryDirectory {
    std::string path;
    TemporaryDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "talmorix-docs-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

std::string quoted(const std::string& word) { return "'" + word + "'"; }

ShellRun runHere(const std::string& command) {
    const TemporaryDirectory directory;
    return runShell(command, directory.path);
}

std::string withoutFinalBlankLines(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// ---- The manual page as a reader sees it -------------------------------------

// The page rendered as plain text on long lines without hyphenation, split
// into its sections by their headings at the left margin.
std::map<std::string, std::string> manPageSections() {
    const ShellRun run =
        runHere("groff -man -Tutf8 -rHY=0 -rLL=250n -P-cbou " + quoted(kManPage) + " 2>/dev/null");
    std::map<std::string, std::string> sections;
    std::string current;
    for (std::string line : linesOf(run.output)) {
        // Minus and hyphen signs as ASCII, so options read as typed.
        for (const char* sign : {"\u2212", "\u2010"}) {
            for (std::size_t at; (at = line.find(sign)) != std::string::npos;) line.replace(at, 3, "-");
        }
        if (!line.empty() && std::isupper(static_cast<unsigned char>(line[0])) &&
            std::regex_match(line, std::regex("[A-Z][A-Z ]*"))) {
            current = line;
            continue;
        }
        sections[current] += line + "\n";
    }
    return sections;
}

// Whether `word` stands in `text` on its own, not as part of a longer name.
bool mentions(const std::string& text, const std::string& word, bool ignoreCase = false) {
    const std::string escaped = std::regex_replace(word, std::regex(R"([.^$|()\[\]{}*+?\\/-])"), R"(\$&)");
    auto flags = std::regex::ECMAScript;
    if (ignoreCase) flags |= std::regex::icase;
    return std::regex_search(text, std::regex("(^|[^A-Za-z0-9-])" + escaped + "($|[^A-Za-z0-9-])", flags));
}

// ---- What --help lists ----------------------------------------------------------

const char* const kOptionPattern = R"(--?[A-Za-z][A-Za-z0-9-]*|/[A-Za-z](?![A-Za-z0-9/.]))";

// Options of a help text: those that begin a line of the option list ("  -h,
// --help  ...") and everything a usage line offers, the words of a bracketed
// choice such as [FSA | FAST] included.
std::set<std::string> optionsListed(const std::string& help) {
    std::set<std::string> options;
    const std::regex option(kOptionPattern);
    const std::regex listLine(std::string(R"(^\s+((?:)") + kOptionPattern + R"()(?:,\s*(?:)" + kOptionPattern +
                              R"())*))");
    const std::regex choice(R"(\[([^\]]*\|[^\]]*)\])");
    const std::regex word(R"([A-Z][A-Z0-9]+)");
    bool inUsage = false;
    for (const std::string& line : linesOf(help)) {
        const bool usageLine =
            line.rfind("Usage:", 0) == 0 || (inUsage && std::regex_search(line, std::regex(R"(^\s+talmorix\b)")));
        inUsage = usageLine;
        std::string from;
        if (usageLine) {
            from = line;
            for (std::sregex_iterator it(line.begin(), line.end(), choice), end; it != end; ++it) {
                const std::string inside = (*it)[1];
                for (std::sregex_iterator w(inside.begin(), inside.end(), word); w != std::sregex_iterator(); ++w)
                    options.insert(w->str());
            }
        } else if (std::smatch m; std::regex_search(line, m, listLine)) {
            from = m[1];
        }
        for (std::sregex_iterator it(from.begin(), from.end(), option), end; it != end; ++it) options.insert(it->str());
    }
    return options;
}

// Keys a help text names: the <Name> keys of key scripts and Alt-x keys.
std::set<std::string> keysListed(const std::string& help) {
    std::set<std::string> keys;
    const std::regex key(R"(<[A-Za-z][A-Za-z0-9-]*>|\bAlt-[A-Za-z]\b)");
    for (std::sregex_iterator it(help.begin(), help.end(), key), end; it != end; ++it) keys.insert(it->str());
    return keys;
}

// The commands the help menus show (F2, F3, F4), read off the played
// screen: the first column of each menu line that names keys.
std::set<std::string> menuKeys() {
    std::set<std::string> keys;
    const std::regex keyName(R"(ALT-[A-Z]|F[0-9]+|[A-Z]{1,3}|[-+*/])");
    const std::regex functionKeyRange(R"(F([0-9]+)-F([0-9]+))");
    for (const char* menu : {"<F2>", "<F3>", "<F4>"}) {
        const ShellRun run = runHere("printf '%s' " + quoted(menu) + " | " + quoted(kProgram) + " --play - /n");
        const std::vector<std::string> rows = linesOf(run.output);
        for (std::size_t row = 5; row < rows.size(); ++row) {  // below the menu's title
            // Columns are counted in characters; the menu starts at column 61.
            std::string line;
            std::size_t column = 0;
            for (std::size_t i = 0; i < rows[row].size(); ++i) {
                const unsigned char c = static_cast<unsigned char>(rows[row][i]);
                if ((c & 0xC0) != 0x80) ++column;
                if (column >= 61) line += rows[row][i];
            }
            if (line.empty() || line[0] == ' ') continue;
            const std::string first = line.substr(0, line.find("  "));
            std::size_t start = 0;
            while (start <= first.size()) {
                const std::size_t comma = first.find(", ", start);
                const std::string token = first.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                if (std::smatch range; std::regex_match(token, range, functionKeyRange)) {
                    for (int f = std::stoi(range[1]); f <= std::stoi(range[2]); ++f) keys.insert("F" + std::to_string(f));
                } else if (std::regex_match(token, keyName)) {
                    keys.insert(token);
                }
                if (comma == std::string::npos) break;
                start = comma + 2;
            }
        }
    }
    return keys;
}

// The help texts: the program's, and that of each command its usage names
// ("talmorix table ..."), as the command shows it with --help.
std::vector<std::pair<std::string, std::string>> helpTexts() {
    std::vector<std::pair<std::string, std::string>> texts;
    const ShellRun main = runHere(quoted(kProgram) + " --help");
    texts.emplace_back("talmorix --help", main.output);
    const std::regex command(R"(^(?:Usage:)?\s+talmorix ([a-z]+)\b)");
    std::set<std::string> seen;
    for (const std::string& line : linesOf(main.output)) {
        std::smatch m;
        if (!std::regex_search(line, m, command) || !seen.insert(m[1]).second) continue;
        const ShellRun own = runHere(quoted(kProgram) + " " + m[1].str() + " --help");
        if (own.status == 0 && own.output != main.output)
            texts.emplace_back("talmorix " + m[1].str() + " --help", own.output);
    }
    return texts;
}

// ---- Tests ------------------------------------------------------------------------

TEST(ManPage, RendersWithoutWarnings) {
    const ShellRun groff = runHere("groff -ww -man -z " + quoted(kManPage));
    EXPECT_EQ(groff.status, 0);
    EXPECT_EQ(groff.errors, "") << "groff -ww -man -z doc/talmorix.1";
    if (runHere("command -v mandoc").status != 0) GTEST_SKIP() << "mandoc is not installed";
    const ShellRun mandoc = runHere("mandoc -T lint " + quoted(kManPage) + " 2>&1");
    EXPECT_EQ(mandoc.status, 0);
    EXPECT_EQ(mandoc.output, "") << "mandoc -T lint doc/talmorix.1";
}

TEST(ManPage, HasTheUsualSections) {
    const auto sections = manPageSections();
    for (const char* name : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "NOTATIONS", "ENVIRONMENT", "FILES",
                             "EXIT STATUS", "EXAMPLES"}) {
        EXPECT_TRUE(sections.count(name)) << "doc/talmorix.1 has no section " << name;
    }
}

TEST(ManPage, NamesEveryOptionThatHelpLists) {
    const auto sections = manPageSections();
    const std::string options = sections.count("OPTIONS") ? sections.at("OPTIONS") : "";
    for (const auto& [source, help] : helpTexts()) {
        const auto listed = optionsListed(help);
        EXPECT_FALSE(listed.empty()) << "no options found in `" << source << "`";
        for (const std::string& option : listed) {
            EXPECT_TRUE(mentions(options, option))
                << "doc/talmorix.1, section OPTIONS, does not describe " << option << ", which `" << source
                << "` lists";
        }
    }
}

TEST(ManPage, NamesEveryKeyThatHelpAndTheMenusList) {
    const auto sections = manPageSections();
    const std::string keys = sections.count("KEYS") ? sections.at("KEYS") : "";
    for (const auto& [source, help] : helpTexts()) {
        for (const std::string& key : keysListed(help)) {
            EXPECT_TRUE(mentions(keys, key, true))
                << "doc/talmorix.1, section KEYS, does not describe " << key << ", which `" << source << "` lists";
        }
    }
    const auto fromMenus = menuKeys();
    EXPECT_GT(fromMenus.size(), 30u) << "the help menus could not be read";
    for (const std::string& key : fromMenus) {
        EXPECT_TRUE(mentions(keys, key, key.rfind("ALT-", 0) == 0))
            << "doc/talmorix.1, section KEYS, does not describe " << key << ", which the help menus (F2-F4) show";
    }
}

TEST(ManPage, TheVersionIsThePackagesOwn) {
    const ShellRun run = runHere(quoted(kProgram) + " --version");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, std::string("talmorix ") + TALMORIX_PROJECT_VERSION + "\n");
}

// ---- The examples of the README and the manual page ---------------------------------

struct Example {
    std::string where;  // the file, and the line where the example starts
    std::vector<std::pair<std::string, std::string>> steps;  // command, the output shown after it
};

// The steps of one example, its lines without the example's own indent:
// lines starting "$ " are commands (a line ending in a backslash or a pipe
// continues on the next), the lines after a command up to the next one are
// what it prints.
std::vector<std::pair<std::string, std::string>> stepsOf(const std::vector<std::string>& lines) {
    std::vector<std::pair<std::string, std::string>> steps;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("$ ", 0) == 0) {
            std::string command = lines[i].substr(2);
            while (!command.empty() && (command.back() == '\\' || command.back() == '|') && i + 1 < lines.size())
                command += "\n" + lines[++i];
            steps.emplace_back(command, "");
        } else if (!steps.empty()) {
            steps.back().second += lines[i] + "\n";
        }
    }
    return steps;
}

// Every ```console block of the README.
std::vector<Example> readmeExamples() {
    std::vector<Example> examples;
    const std::vector<std::string> lines = linesOf(readWhole(kSourceDir + "/README.md"));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != "```console") continue;
        const std::string where = "README.md line " + std::to_string(i + 2);
        std::vector<std::string> block;
        for (++i; i < lines.size() && lines[i] != "```"; ++i) block.push_back(lines[i]);
        auto steps = stepsOf(block);
        if (!steps.empty()) examples.push_back({where, std::move(steps)});
    }
    return examples;
}

// The manual page's examples as a reader sees them: in the rendered EXAMPLES
// section, every run of lines indented deeper than the prose that holds a
// "$ " command (a line of the section's own indent ends the run).
std::vector<Example> manPageExamples() {
    const auto sections = manPageSections();
    if (!sections.count("EXAMPLES")) return {};
    const std::vector<std::string> lines = linesOf(sections.at("EXAMPLES"));
    const auto indentOf = [](const std::string& line) { return line.find_first_not_of(' '); };
    std::size_t prose = std::string::npos;
    for (const std::string& line : lines) prose = std::min(prose, indentOf(line));
    std::vector<Example> examples;
    for (std::size_t i = 0; i < lines.size();) {
        const std::size_t indent = indentOf(lines[i]);
        if (indent == std::string::npos || indent == prose) {
            ++i;
            continue;
        }
        std::vector<std::string> block;
        for (; i < lines.size() && (indentOf(lines[i]) == std::string::npos || indentOf(lines[i]) >= indent); ++i)
            block.push_back(lines[i].size() > indent ? lines[i].substr(indent) : "");
        auto steps = stepsOf(block);
        if (!steps.empty()) examples.push_back({"doc/talmorix.1, EXAMPLES: $ " + steps.front().first, std::move(steps)});
    }
    return examples;
}

void expectEveryOutputShown(const std::vector<Example>& examples) {
    for (const Example& example : examples) {
        const TemporaryDirectory directory;  // the steps of one example share it
        // The examples are run as in a checkout, whose examples/ they read.
        std::error_code linked;
        std::filesystem::create_directory_symlink(kSourceDir + "/examples", directory.path + "/examples", linked);
        EXPECT_FALSE(linked) << linked.message();
        for (const auto& [command, shown] : example.steps) {
            const ShellRun run = runShell(command, directory.path);
            EXPECT_EQ(run.status, 0) << example.where << ": $ " << command << "\n" << run.errors;
            EXPECT_EQ(withoutFinalBlankLines(run.output), withoutFinalBlankLines(shown))
                << example.where << ": $ " << command;
        }
    }
}

TEST(Readme, EveryExampleGivesTheOutputShown) {
    const auto examples = readmeExamples();
    EXPECT_GE(examples.size(), 3u) << "README.md has too few ```console examples";
    expectEveryOutputShown(examples);
}

// The anchor a heading gets: lower case, blanks to hyphens, other
// punctuation dropped.
std::string anchorOf(const std::string& heading) {
    std::string anchor;
    for (const char c : heading) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || u >= 0x80 || c == '_' || c == '-') anchor += static_cast<char>(std::tolower(u));
        if (c == ' ') anchor += '-';
    }
    return anchor;
}

TEST(Readme, EveryLinkToAHeadingFindsIt) {
    std::set<std::string> anchors;
    std::string links;
    bool inExample = false;
    const std::regex heading("#{1,6} (.*)");
    for (const std::string& line : linesOf(readWhole(kSourceDir + "/README.md"))) {
        if (line.rfind("```", 0) == 0) inExample = !inExample;
        if (inExample) continue;
        if (std::smatch m; std::regex_match(line, m, heading)) anchors.insert(anchorOf(m[1]));
        links += line + "\n";
    }
    const std::regex link(R"(\]\(#([^)]+)\))");
    int seen = 0;
    for (std::sregex_iterator it(links.begin(), links.end(), link), end; it != end; ++it, ++seen)
        EXPECT_TRUE(anchors.count((*it)[1])) << "README.md links to #" << (*it)[1] << ", which no heading has";
    EXPECT_GT(seen, 0) << "no link to a heading was found in README.md";
}

TEST(ManPage, EveryExampleGivesTheOutputShown) {
    const auto examples = manPageExamples();
    EXPECT_GE(examples.size(), 2u) << "doc/talmorix.1 has too few examples with a $ command";
    expectEveryOutputShown(examples);
}

}  // namespace
}  // namespace talmorix::e2e
