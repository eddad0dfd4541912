// Alt-P through the command loop: the questions, the report's lines for each
// choice in both number systems, and a failing printer giving error 3 once
// with nothing else changed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "system/printer.h"
#include "screen_harness.h"
#include "state/calculator_state.h"
#include "test_texts.h"

namespace talmorix::screen_test {
namespace {

using test_texts::kPrinterNotReady;
using Lines = std::vector<std::string>;

const std::string kChoiceQuestion = "Print Stack, Memory, memory + Descriptions or All ?";
const std::string kPrinterQuestion = "Turn the printer on and press any key.";
constexpr int kXRow = 6;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The report's lines; every line must end in CR LF.
Lines linesOf(const std::string& text) {
    Lines lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

void expectLines(const Lines& got, const Lines& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
}

class PrintedReport : public ::testing::Test {
  protected:
    TemporaryDirectory scratch{"talmorix-print"};
    std::filesystem::path directory = scratch.path();
    std::filesystem::path paper = directory / "paper.txt";  // the file the printer appends to

    void SetUp() override {
        resetAll();
        state.fileAccessEnabled = true;
        printerStartWith(paper.c_str());
    }

    Lines printed() { return linesOf(readFile(paper)); }
};

// Greek mode: a stack, two fields with descriptions (one of 55 characters,
// the PC code page's ° among them), the rest zero.
void greekState() {
    state.mode = Mode::greek;
    state.sexagesimalStack[0] = sexOf(false, 1, {30});
    state.sexagesimalStack[1] = sexOf(true, 3599, {59, 59});
    state.sexagesimalStack[3] = sexOf(false, 0, {0, 1});
    state.sexagesimalMemory[0] = sexOf(false, 12, {4});
    state.sexagesimalMemory[9] = sexOf(true, 777599999, {59});
    state.sexagesimalDescription[0] = makeDisplayText("Sun's mean motion per day, 0;59\xF8");
    state.sexagesimalDescription[9] = makeDisplayText(std::string(55, 'w'));
    state.decimalDescription[0] = makeDisplayText("not this one");
}

const std::string kW55(55, 'w');

const Lines kGreekAll = {
    "",
    "Contents of the sexagesimal STACK",
    "",
    "X                1;30",
    "Y            -3599;59,59",
    "Z                0",
    "T                0; 0, 1",
    "",
    "",
    "Contents of the sexagesimal MEMORY",
    "",
    "0               12; 4",
    "                        Sun's mean motion per day, 0;59°",
    "1                0",
    "",
    "2                0",
    "",
    "3                0",
    "",
    "4                0",
    "",
    "5                0",
    "",
    "6                0",
    "",
    "7                0",
    "",
    "8                0",
    "",
    "9       -777599999;59",
    "                        " + kW55,
    "",
};

TEST_F(PrintedReport, AllInGreekMode) {
    greekState();
    ASSERT_TRUE(runLoop("<Alt-P>A Q"));
    expectLines(printed(), kGreekAll);
}

TEST_F(PrintedReport, AllInDecimalModeIndentsDescriptionsBy21) {
    state.mode = Mode::decimal;
    state.decimalStack[0] = 12.5L;
    state.decimalStack[2] = -999999999999999999.0L;
    state.decimalMemory[3] = 0.125L;
    state.decimalDescription[3] = makeDisplayText("an eighth");
    state.sexagesimalDescription[4] = makeDisplayText("not this one");
    ASSERT_TRUE(runLoop("<Alt-P>a Q"));
    Lines want = {"", "Contents of the decimal STACK", "", "X" + blanks(27) + "12.5", "Y" + blanks(28) + "0.",
                  "Z" + blanks(10) + "-999999999999999999.", "T" + blanks(28) + "0.", "", "",
                  "Contents of the decimal MEMORY", ""};
    for (int n = 0; n < 10; ++n) {
        want.push_back(std::to_string(n) + blanks(28) + (n == 3 ? "0.125" : "0."));
        want.push_back(n == 3 ? blanks(21) + "an eighth" : "");
    }
    want.push_back("");
    expectLines(printed(), want);
}

TEST_F(PrintedReport, ChoicesStackAndMemoryPrintTheirSectionsOnly) {
    greekState();
    ASSERT_TRUE(runLoop("<Alt-P>S<Esc><Alt-P>M Q"));
    Lines want(kGreekAll.begin(), kGreekAll.begin() + 8);  // the stack section
    want.insert(want.end(), {"", "Contents of the sexagesimal MEMORY", "", "0               12; 4"});
    for (char digit = '1'; digit <= '8'; ++digit) want.push_back(std::string(1, digit));  // zero: the digit alone
    want.insert(want.end(), {"9       -777599999;59", ""});
    expectLines(printed(), want);
}

// The decimal fields decide, not the sexagesimal ones behind them: a zero,
// of either sign, prints as the digit alone.
TEST_F(PrintedReport, ChoiceMemoryInDecimalModePrintsAZeroFieldAsItsDigitAlone) {
    greekState();
    state.mode = Mode::decimal;
    state.decimalMemory[3] = 0.125L;
    state.decimalMemory[5] = -0.0L;
    state.decimalMemory[8] = -2.0L;
    ASSERT_TRUE(runLoop("<Alt-P>M Q"));
    Lines want = {"", "Contents of the decimal MEMORY", ""};
    for (int n = 0; n < 10; ++n) want.push_back(std::to_string(n));
    want[3 + 3] += blanks(28) + "0.125";
    want[3 + 8] += blanks(27) + "-2.";
    want.push_back("");
    expectLines(printed(), want);
}

TEST_F(PrintedReport, ChoiceDIsTheMemorySectionOfAll) {
    greekState();
    ASSERT_TRUE(runLoop("<Alt-P>D Q"));
    expectLines(printed(), Lines(kGreekAll.begin() + 8, kGreekAll.end()));
}

// Keys other than S, M, D, A and ESC are not taken; ESC prints nothing and
// asks nothing more, so the Q after it is a command again.
TEST_F(PrintedReport, FirstQuestionTakesOnlyTheChoicesAndEscape) {
    greekState();
    EXPECT_FALSE(runLoop("<Alt-P>xq1<F1><Enter>"));
    EXPECT_EQ(cellsText(25, 1, 51), kChoiceQuestion);
    EXPECT_TRUE(runLoop("<Alt-P><Esc>Q"));
    EXPECT_EQ(readFile(paper), "");
    EXPECT_FALSE(runLoop("<Alt-P>s"));
    EXPECT_EQ(cellsText(25, 1, 38), kPrinterQuestion);
}

TEST_F(PrintedReport, WithoutFileAccessAltPDoesNothing) {
    state.fileAccessEnabled = false;
    EXPECT_TRUE(runLoop("<Alt-P>Q"));
    EXPECT_EQ(readFile(paper), "");
}

// Each run ends waiting in the message, then a key ends it and Q is a
// command again: the message came once, and the screen and state are as
// before.
TEST_F(PrintedReport, FailingPrintersGiveErrorThreeOnce) {
    const std::string missing = (directory / "no-such-directory" / "paper.txt").string();
    const char* printers[] = {"/dev/full", "/dev/talmorix-no-such-printer", "|exit 1", "|cat >/dev/null; exit 2",
                              "|/no/such/command", missing.c_str()};
    for (const char* printer : printers) {
        SCOPED_TRACE(printer);
        resetAll();
        state.fileAccessEnabled = true;
        greekState();
        printerStartWith(printer);
        ASSERT_TRUE(runLoop("Q"));
        std::vector<std::string> before;
        for (int row = 1; row <= 25; ++row) before.push_back(rowText(row));
        const CalculatorState unchanged = state;

        EXPECT_FALSE(runLoop("<Alt-P>A "));
        EXPECT_EQ(cellsText(kXRow, 4, 57), kPrinterNotReady);
        EXPECT_TRUE(runLoop("<Alt-P>A xQ"));
        for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowText(row), before[row - 1]) << "row " << row;
        EXPECT_EQ(state.radius, unchanged.radius);
        EXPECT_EQ(state.mode, unchanged.mode);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(state.stackText[k], unchanged.stackText[k]);
    }
    EXPECT_FALSE(std::filesystem::exists("/dev/talmorix-no-such-printer")) << "a missing device is never made";
}

// A printer that could not be opened is tried again at the next Alt-P.
TEST_F(PrintedReport, PrinterThatAppearsLaterIsUsed) {
    const std::filesystem::path later = directory / "later";
    printerStartWith((later / "paper.txt").c_str());
    EXPECT_TRUE(runLoop("<Alt-P>S xQ"));
    std::filesystem::create_directory(later);
    EXPECT_TRUE(runLoop("<Alt-P>S Q"));
    EXPECT_EQ(linesOf(readFile(later / "paper.txt")).size(), 8u);
}

// A pseudo-terminal in raw mode stands in for the printer port: the
// calculator writes to its slave, the test reads what arrived.
struct PortStandIn {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    std::string device;
    int slave = -1;

    PortStandIn() {
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        device = ptsname(master);
        slave = open(device.c_str(), O_RDWR | O_NOCTTY);
        termios modes{};
        tcgetattr(slave, &modes);
        cfmakeraw(&modes);
        tcsetattr(slave, TCSANOW, &modes);
    }
    ~PortStandIn() {
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }
    std::string arrived() const {
        std::string got;
        fcntl(master, F_SETFL, O_NONBLOCK);
        char chunk[512];
        for (ssize_t n; (n = read(master, chunk, sizeof chunk)) > 0;) got.append(chunk, static_cast<std::size_t>(n));
        return got;
    }
};

// A device gets the PC code page, not UTF-8.
TEST_F(PrintedReport, DeviceGetsThePcCodePage) {
    const PortStandIn port;
    ASSERT_GE(port.slave, 0);
    printerStartWith(port.device.c_str());
    state.sexagesimalDescription[0] = makeDisplayText("0;59\xF8");
    // A crafted save file's title-setting escape, and a delete.
    state.sexagesimalDescription[1] = makeDisplayText("\x1b]0;owned\x07\x7F\x01\x1b[2J");
    EXPECT_TRUE(runLoop("<Alt-P>D Q"));
    const Lines lines = linesOf(port.arrived());
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[4], blanks(24) + "0;59\xF8");
    EXPECT_EQ(lines[6], blanks(24) + "?]0;owned????[2J");
    for (const std::string& line : lines)
        for (char c : line) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) << int(c);
}

// A port whose output is held (flow control, a printer that takes nothing)
// is a printer not ready once the wait is over, and the keys are read again.
// The wait is shortened here; an end-to-end test waits out the real one.
TEST_F(PrintedReport, ADeviceThatTakesNothingIsNotReadyAfterTheWait) {
    constexpr std::chrono::milliseconds kPatience{300};
    const PortStandIn port;
    ASSERT_GE(port.slave, 0);
    ASSERT_EQ(tcflow(port.slave, TCOOFF), 0);
    printerStartWith(port.device.c_str(), kPatience);
    greekState();
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_FALSE(runLoop("<Alt-P>A "));
    const auto waited = std::chrono::steady_clock::now() - asked;
    EXPECT_EQ(cellsText(kXRow, 4, 57), kPrinterNotReady);
    EXPECT_GE(waited, kPatience);
    EXPECT_LT(waited, kPatience + std::chrono::seconds(2));
    EXPECT_TRUE(runLoop("xQ"));
    EXPECT_EQ(port.arrived(), "");
}

// Each report opens the file again: one removed or rotated meanwhile is
// made anew instead of the report going to the old one.
TEST_F(PrintedReport, AFileRemovedMeanwhileIsMadeAgain) {
    EXPECT_TRUE(runLoop("<Alt-P>S Q"));
    ASSERT_EQ(printed().size(), 8u);
    std::filesystem::rename(paper, directory / "paper.txt.1");
    EXPECT_TRUE(runLoop("<Alt-P>S Q"));
    EXPECT_EQ(printed().size(), 8u);
    EXPECT_EQ(linesOf(readFile(directory / "paper.txt.1")).size(), 8u);
    std::filesystem::remove(paper);
    EXPECT_TRUE(runLoop("<Alt-P>S Q"));
    EXPECT_EQ(printed().size(), 8u);
}

// A print command starts as any program does: what the calculator ignores
// (a closed pipe, the file size limit) still ends it by default.
TEST_F(PrintedReport, APrintCommandIgnoresNoSignalTheCalculatorIgnores) {
    const std::filesystem::path seen = directory / "ignored.txt";
    printerStartWith(("|grep '^SigIgn' /proc/self/status >'" + seen.string() + "'; cat >/dev/null").c_str());
    const auto before = std::signal(SIGXFSZ, SIG_IGN);  // as on the terminal
    EXPECT_TRUE(runLoop("<Alt-P>S Q"));
    std::signal(SIGXFSZ, before);
    const std::string line = readFile(seen);
    ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
    const unsigned long long ignored = std::stoull(line.substr(line.find_first_not_of(" \t", 7)), nullptr, 16);
    for (int signal : {SIGPIPE, SIGXFSZ}) EXPECT_EQ(ignored >> (signal - 1) & 1, 0u) << signal;
}

}  // namespace
}  // namespace talmorix::screen_test
