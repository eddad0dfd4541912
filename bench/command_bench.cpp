// What a command costs from its key to the presented screen, through the
// real command loop: Enter, + and S R in Greek mode on full-width operands,
// and the six commands of a declination table's entry at radius 60.
// Once on the cell screen with a key source that never runs dry and a
// present that does nothing, once on the terminal in a pseudo-terminal,
// where the keys are typed into the terminal and every present is drawn.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "dispatch/command_loop.h"
#include "terminal/console.h"
#include "terminal/keys.h"
#include "terminal/terminal.h"
#include "sexagesimal/constants.h"
#include "state/calculator_state.h"

namespace talmorix {
namespace {

constexpr SexagesimalNumber kFirst =
    sexFromPlaces({1, 23}, {45, 12, 34, 56, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17});
constexpr SexagesimalNumber kSecond =
    sexFromPlaces({59, 2}, {3, 58, 21, 40, 1, 19, 27, 33, 45, 52, 6, 38, 44, 9, 50});

// One command: the keys that type it, and the operands it finds each time,
// so that every round does the same work.
struct Command {
    std::string keys;
    void (*prepare)();
};

void keepTheStack() {}

// X, Y, Z, T alternate, so that every sum and every drop changes the rows.
void addOperands() {
    for (int k = 0; k < kStackSize; ++k) state.sexagesimalStack[k] = k % 2 == 0 ? kFirst : kSecond;
}

void rootOperand() { state.sexagesimalStack[0] = kSecond; }

// δ = arcsin(sin ε · sin λ) at radius 60 in degrees, ε = 23;51,20 in field 1:
// an entry of a declination table, X = λ = 37;20,45 and the rest zero.
constexpr SexagesimalNumber kObliquity = sexFromPlaces({23}, {51, 20});
constexpr SexagesimalNumber kLongitude = sexFromPlaces({37}, {20, 45});

void declinationEntry() {
    state.radius = 60;
    state.angleUnit = AngleUnit::degrees;
    state.sexagesimalMemory[1] = kObliquity;
    for (int k = 1; k < kStackSize; ++k) state.sexagesimalStack[k] = sexZero;
    state.sexagesimalStack[0] = kLongitude;
}

const Command kEnter{"\r", keepTheStack};
const Command kAdd{"+", addOperands};
const Command kSquareRoot{"sr", rootOperand};
const Command kDeclination{"sirc1si*60/asi", declinationEntry};

void startInGreekMode() {
    consoleScreen() = CellScreen{};
    state.fileAccessEnabled = false;
    setDefaults(state);
}

// ---- The cell screen --------------------------------------------------------

// Each command is one round: its first key starts the round and the next
// command's first key ends it, after the loop has presented the screen.
// When the rounds are done, Q ends the loop.
struct Rounds {
    benchmark::State* state = nullptr;
    const Command* command = nullptr;
    std::size_t next = 0;
};
Rounds rounds;

void presentNothing(const CellScreen&) {}

Key nextRoundKey() {
    if (rounds.next == rounds.command->keys.size()) rounds.next = 0;
    if (rounds.next == 0) {
        if (!rounds.state->KeepRunning()) return keyForCharacter('Q');
        rounds.command->prepare();
    }
    return keyForCharacter(static_cast<uint8_t>(rounds.command->keys[rounds.next++]));
}

void BM_KeyToCellScreen(benchmark::State& bench, const Command& command) {
    startInGreekMode();
    rounds = Rounds{&bench, &command, 0};
    consoleInstall(ConsoleBackend{presentNothing, nextRoundKey, nullptr}, true);
    runCommandLoop();
}
BENCHMARK_CAPTURE(BM_KeyToCellScreen, Enter, kEnter)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeyToCellScreen, AddGreek, kAdd)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeyToCellScreen, SquareRootGreek, kSquareRoot)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeyToCellScreen, DeclinationEntry, kDeclination)->Unit(benchmark::kMicrosecond);

// ---- The terminal -----------------------------------------------------------

constexpr int kPollMilliseconds = 20;
constexpr int kCommandsPerRun = 50;

// Reads what the terminal sends, so that it never waits for its reader.
struct Reader {
    int master = -1;
    std::atomic<bool> stop{false};
    std::atomic<std::size_t> bytes{0};
};

void readUntilStopped(Reader* reader) {
    char chunk[65536];
    while (!reader->stop) {
        pollfd watched{reader->master, POLLIN, 0};
        if (poll(&watched, 1, kPollMilliseconds) <= 0) continue;
        const ssize_t n = read(reader->master, chunk, sizeof chunk);
        if (n > 0) reader->bytes += static_cast<std::size_t>(n);
    }
}

void type(int master, const std::string& keys) {
    std::size_t written = 0;
    while (written < keys.size()) {
        const ssize_t n = write(master, keys.data() + written, keys.size() - written);
        if (n <= 0) return;
        written += static_cast<std::size_t>(n);
    }
}

// Seconds for one run of the loop on the keys typed ahead: the whole screen
// drawn (and presented as far as it changed), the keys, and Q.
double runOnTypedKeys(int master, const Command& command, int commands) {
    std::string keys;
    for (int k = 0; k < commands; ++k) keys += command.keys;
    keys += "q";
    command.prepare();
    type(master, keys);
    const auto started = std::chrono::steady_clock::now();
    runCommandLoop();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// A round is one run of kCommandsPerRun commands; the time of a run without
// commands is taken off, and what is left is shared among the commands.
void BM_KeyToTerminal(benchmark::State& bench, const Command& command) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    winsize size{};
    size.ws_row = kScreenRows;
    size.ws_col = kScreenColumns;
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return bench.SkipWithError("no pseudo-terminal");
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    Reader reader;
    reader.master = master;
    std::thread readerThread(readUntilStopped, &reader);
    std::string whyNot;
    if (terminalStartOn(slave, slave, true, whyNot) != TerminalStatus::started) {
        reader.stop = true;
        readerThread.join();
        close(master);
        close(slave);
        return bench.SkipWithError(whyNot.c_str());
    }
    startInGreekMode();
    runOnTypedKeys(master, command, 0);  // the first screen, drawn in full
    double emptyRun = 0;
    constexpr int kEmptyRuns = 20;
    for (int k = 0; k < kEmptyRuns; ++k) emptyRun += runOnTypedKeys(master, command, 0) / kEmptyRuns;
    const std::size_t bytesBefore = reader.bytes;
    for (auto _ : bench) {
        const double run = runOnTypedKeys(master, command, kCommandsPerRun);
        bench.SetIterationTime((run - emptyRun) / kCommandsPerRun);
    }
    terminalStop();
    reader.stop = true;
    readerThread.join();
    bench.counters["bytes"] = static_cast<double>(reader.bytes - bytesBefore) /
                              static_cast<double>(bench.iterations() * kCommandsPerRun);
    bench.counters["emptyRunUs"] = emptyRun * 1e6;
    close(master);
    close(slave);
}
BENCHMARK_CAPTURE(BM_KeyToTerminal, Enter, kEnter)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeyToTerminal, AddGreek, kAdd)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeyToTerminal, SquareRootGreek, kSquareRoot)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace talmorix
