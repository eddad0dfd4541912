#include "terminal/terminal_signals.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

namespace talmorix {

namespace {

// Every signal whose default would end the process is one of three kinds.
// Stop requests: the state is saved and the terminal given back. Real-time
// signals are stop requests too.
constexpr int kStopSignals[] = {SIGTERM, SIGHUP,   SIGINT,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM,
                                SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,   SIGPWR, SIGSTKFLT};
// Crashes: the terminal is given back at once.
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL, SIGSYS, SIGTRAP};
// A write to a pipe nobody reads, or past the file size limit, fails as a
// write instead of ending the program.
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};
constexpr std::size_t kRealTimeSignals = 32;  // at most SIGRTMAX - SIGRTMIN + 1
constexpr std::size_t kHandledSignals = std::size(kStopSignals) + std::size(kCrashSignals) +
                                        std::size(kIgnoredSignals) + kRealTimeSignals + 1;  // and SIGWINCH
constexpr std::size_t kResetCapacity = 512;

// Everything the handlers touch is fixed-size and set before they run.
volatile sig_atomic_t stopSignal = 0;
volatile sig_atomic_t resized = 0;
int wakePipe[2] = {-1, -1};
int resetOutput = -1;
int modesInput = -1;
termios savedModes;
bool modesSaved = false;
char resetBytes[kResetCapacity];
std::size_t resetLength = 0;

struct Previous {
    int signal;
    struct sigaction action;
};
Previous previous[kHandledSignals];
std::size_t previousCount = 0;

void wake() {
    const int saved = errno;
    const char byte = 1;
    if (wakePipe[1] >= 0) (void)!write(wakePipe[1], &byte, 1);
    errno = saved;
}

// Async-signal-safe: only write, tcsetattr, sigaction and raise.
void restoreTerminalNow() {
    if (resetOutput >= 0 && resetLength > 0) (void)!write(resetOutput, resetBytes, resetLength);
    if (modesSaved) tcsetattr(modesInput, TCSAFLUSH, &savedModes);
}

void dieOf(int signal) {
    restoreTerminalNow();
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
}

// A second stop request means the first one did not end the program.
void onStop(int signal) {
    if (stopSignal != 0) {
        dieOf(signal);
        return;
    }
    stopSignal = signal;
    wake();
}

void onCrash(int signal) { dieOf(signal); }

void onResize(int) {
    resized = 1;
    wake();
}

void handle(int signal, void (*handler)(int)) {
    if (previousCount == kHandledSignals) return;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    Previous& slot = previous[previousCount++];
    slot.signal = signal;
    sigaction(signal, &action, &slot.action);
}

bool makeWakePipe() {
    if (pipe(wakePipe) != 0) return false;
    for (int end : wakePipe) {
        fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
        fcntl(end, F_SETFD, FD_CLOEXEC);
    }
    return true;
}

}  // namespace

bool signalsInstall(int inputDescriptor, int outputDescriptor, const std::string& crashReset) {
    if (previousCount > 0) return true;
    if (!makeWakePipe()) return false;
    resetLength = std::min(crashReset.size(), kResetCapacity);
    std::memcpy(resetBytes, crashReset.data(), resetLength);
    resetOutput = outputDescriptor;
    modesInput = inputDescriptor;
    modesSaved = tcgetattr(inputDescriptor, &savedModes) == 0;
    stopSignal = 0;
    resized = 0;
    for (int signal : kStopSignals) handle(signal, onStop);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) handle(signal, onStop);
    for (int signal : kCrashSignals) handle(signal, onCrash);
    for (int signal : kIgnoredSignals) handle(signal, SIG_IGN);
    handle(SIGWINCH, onResize);
    return true;
}

void signalsRemove() {
    for (std::size_t i = 0; i < previousCount; ++i) sigaction(previous[i].signal, &previous[i].action, nullptr);
    previousCount = 0;
    for (int& end : wakePipe) {
        if (end >= 0) close(end);
        end = -1;
    }
    resetLength = 0;
    modesSaved = false;
}

int signalsWakeDescriptor() { return wakePipe[0]; }

void signalsDrainWake() {
    char bytes[64];
    while (wakePipe[0] >= 0 && read(wakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

int signalsStopRequest() { return stopSignal; }

bool signalsTakeResize() {
    if (!resized) return false;
    resized = 0;
    return true;
}

}  // namespace talmorix
