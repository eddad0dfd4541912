// What the terminal costs: bytes sent for the first screen and for a change
// of one row, the write calls and time to present such a change, and the time
// from starting the program to its complete first screen. Everything runs on
// a pseudo-terminal; the bytes are counted where a terminal would read them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/command_line.h"
#include "app/start_up.h"
#include "terminal/console.h"
#include "terminal/terminal.h"
#include "screen/screen_layout.h"
#include "screen/work_area.h"

namespace talmorix {
namespace {

constexpr int kPatienceMilliseconds = 5000;
constexpr std::size_t kChunk = 65536;
constexpr int kXRow = 6;
// Written straight to the terminal after a presentation: when it comes out
// at the other side, everything before it has too.
const std::string kMark = "\x01\x02mark\x02\x01";
// The last text of the first screen (row 25, column 61).
const std::string kLastOfFirstScreen = "F10  switch display";

struct Pty {
    int master = -1;
    int slave = -1;
};

void useXterm() {
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
}

bool openPty(Pty& pty) {
    winsize size{};
    size.ws_row = kScreenRows;
    size.ws_col = kScreenColumns;
    if (openpty(&pty.master, &pty.slave, nullptr, nullptr, &size) != 0) return false;
    fcntl(pty.master, F_SETFL, fcntl(pty.master, F_GETFL) | O_NONBLOCK);
    return true;
}

void closePty(Pty& pty) {
    close(pty.master);
    close(pty.slave);
}

// Reads the master side until `until` has come; `before` gets what came
// before it. False when it did not come.
bool readUntil(int master, const std::string& until, std::string& before) {
    std::string got;
    char chunk[kChunk];
    while (got.find(until) == std::string::npos) {
        pollfd watched{master, POLLIN, 0};
        if (poll(&watched, 1, kPatienceMilliseconds) <= 0) break;
        const ssize_t n = read(master, chunk, sizeof chunk);
        if (n <= 0) break;
        got.append(chunk, static_cast<std::size_t>(n));
    }
    const std::size_t at = got.find(until);
    before = got.substr(0, at);
    return at != std::string::npos;
}

// The bytes sent since the last call.
std::size_t bytesSent(const Pty& pty) {
    (void)!write(pty.slave, kMark.data(), kMark.size());
    std::string sent;
    readUntil(pty.master, kMark, sent);
    return sent.size();
}

// The write calls this process has made so far (Linux counts them in
// /proc/self/io), or -1 where it does not.
long long writeCalls() {
    std::ifstream io("/proc/self/io");
    std::string name;
    long long value = 0;
    while (io >> name >> value)
        if (name == "syscw:") return value;
    return -1;
}

bool startOn(const Pty& pty, benchmark::State& state) {
    useXterm();
    std::string whyNot;
    if (terminalStartOn(pty.slave, pty.slave, true, whyNot) == TerminalStatus::started) return true;
    state.SkipWithError(whyNot.c_str());
    return false;
}

void drawFirstScreen() {
    StartOptions options;
    options.fileAccessEnabled = false;
    initialiseState(options);
    drawScreen();
    consolePresent();
}

void BM_BytesForTheFirstScreen(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        Pty pty;
        if (!openPty(pty)) return state.SkipWithError("no pseudo-terminal");
        if (!startOn(pty, state)) return closePty(pty);
        drawFirstScreen();
        bytes = bytesSent(pty);
        terminalStop();
        bytesSent(pty);
        closePty(pty);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BytesForTheFirstScreen)->Unit(benchmark::kMillisecond);

// X changes from one full-width value to another, as after a calculation.
void BM_PresentOneChangedRow(benchmark::State& state) {
    Pty pty;
    if (!openPty(pty)) return state.SkipWithError("no pseudo-terminal");
    if (!startOn(pty, state)) return closePty(pty);
    drawFirstScreen();
    bytesSent(pty);
    const std::string values[] = {"   1,23,45;12,34,56,7,8,9,10,11,12,13,14,15,16,17,18",
                                  "  59,20,41;33,2,17,48,29,50,1,36,24,9,55,40,31,6,22"};
    std::size_t total = 0;
    std::size_t presentations = 0;
    long long writes = 0;
    for (auto _ : state) {
        writeBoxText(values[presentations % 2], kXRow);
        const long long before = writeCalls();
        consolePresent();
        writes += writeCalls() - before;
        state.PauseTiming();
        total += bytesSent(pty);
        ++presentations;
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(total) / static_cast<double>(presentations);
    // One key's screen goes to the terminal in one write.
    if (writeCalls() >= 0) state.counters["writes"] = static_cast<double>(writes) / static_cast<double>(presentations);
    terminalStop();
    bytesSent(pty);
    closePty(pty);
}
BENCHMARK(BM_PresentOneChangedRow)->Unit(benchmark::kMicrosecond);

// From fork to the complete first screen at the terminal.
void BM_StartUpToFirstScreen(benchmark::State& state) {
    for (auto _ : state) {
        int master = -1;
        winsize size{};
        size.ws_row = kScreenRows;
        size.ws_col = kScreenColumns;
        const auto started = std::chrono::steady_clock::now();
        const pid_t child = forkpty(&master, nullptr, nullptr, &size);
        if (child == 0) {
            useXterm();
            execl(TALMORIX_BINARY, TALMORIX_BINARY, "/n", static_cast<char*>(nullptr));
            _exit(EXIT_FAILURE);
        }
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        std::string before;
        const bool shown = readUntil(master, kLastOfFirstScreen, before);
        const auto took = std::chrono::steady_clock::now() - started;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        kill(child, SIGTERM);
        readUntil(master, "\x1b[?1049l", before);
        waitpid(child, nullptr, 0);
        close(master);
        if (!shown) return state.SkipWithError("no first screen");
    }
}
BENCHMARK(BM_StartUpToFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talmorix
