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
                                        std::size(kIgnoredSignals) + kRealTimeSignals + 2;  // and SIGWINCH, SIGTSTP
constexpr std::size_t kResetCapacity = 512;
// How long the quit sequence may take once further stop requests came.
constexpr unsigned kForceEndSeconds = 3;
// The last resort should putting the terminal back block as well.
constexpr unsigned kLastResortSeconds = 1;

// Everything the handlers touch is fixed-size and set before they run.
volatile sig_atomic_t stopSignal = 0;
volatile sig_atomic_t forceArmed = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t suspendAsked = 0;
bool suspendHandled = false;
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

// Async-signal-safe: only write, tcsetattr, sigaction, sigprocmask, alarm and raise.
void restoreTerminalNow() {
    if (resetOutput >= 0 && resetLength > 0) (void)!write(resetOutput, resetBytes, resetLength);
    if (modesSaved) tcsetattr(modesInput, TCSAFLUSH, &savedModes);
}

void unblock(int signal) {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

void dieOf(int signal) {
    restoreTerminalNow();
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    unblock(signal);
    raise(signal);
}

// The quit sequence did not end in time: the program ends of the first stop
// request, and of the alarm should even the terminal's reset block.
void forceEnd() {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(SIGALRM, &fallback, nullptr);
    unblock(SIGALRM);
    alarm(kLastResortSeconds);
    dieOf(stopSignal);
}

// Closing a window brings stop signals from the kernel and from the shell
// within milliseconds, while the first one's save runs: later ones only set
// a deadline, so that a quit sequence that hangs still ends.
void onStop(int signal, siginfo_t* info, void*) {
    if (stopSignal == 0) {
        stopSignal = signal;
        wake();
        return;
    }
    const bool deadline = signal == SIGALRM && info && info->si_code == SI_KERNEL;
    if (forceArmed && deadline) {
        forceEnd();
        return;
    }
    if (!forceArmed) {
        forceArmed = 1;
        alarm(kForceEndSeconds);
    }
}

void onCrash(int signal) { dieOf(signal); }

void onResize(int) {
    resized = 1;
    wake();
}

void onSuspend(int) {
    suspendAsked = 1;
    wake();
}

void handle(int signal, const struct sigaction& action) {
    if (previousCount == kHandledSignals) return;
    Previous& slot = previous[previousCount++];
    slot.signal = signal;
    sigaction(signal, &action, &slot.action);
}

void handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    handle(signal, action);
}

void handleStop(int signal) {
    struct sigaction action {};
    action.sa_sigaction = onStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    handle(signal, action);
}

// Ctrl-Z is taken only where it would stop the process: a SIGTSTP ignored
// or handled by whoever started the program stays so. Handled here, it also
// keeps ncurses from setting SIGTSTP aside around every screen update.
void handleSuspend() {
    struct sigaction now {};
    suspendHandled = sigaction(SIGTSTP, nullptr, &now) == 0 && now.sa_handler == SIG_DFL;
    if (suspendHandled) handle(SIGTSTP, onSuspend);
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
    forceArmed = 0;
    resized = 0;
    suspendAsked = 0;
    for (int signal : kStopSignals) handleStop(signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) handleStop(signal);
    for (int signal : kCrashSignals) handle(signal, onCrash);
    for (int signal : kIgnoredSignals) handle(signal, SIG_IGN);
    handle(SIGWINCH, onResize);
    handleSuspend();
    return true;
}

void signalsRemove() {
    if (forceArmed) alarm(0);
    forceArmed = 0;
    for (std::size_t i = 0; i < previousCount; ++i) sigaction(previous[i].signal, &previous[i].action, nullptr);
    previousCount = 0;
    for (int& end : wakePipe) {
        if (end >= 0) close(end);
        end = -1;
    }
    resetLength = 0;
    modesSaved = false;
    suspendHandled = false;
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

bool signalsTakeSuspend() {
    if (!suspendAsked) return false;
    suspendAsked = 0;
    return true;
}

void signalsSuspend() {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    struct sigaction ours {};
    if (!suspendHandled || sigaction(SIGTSTP, &fallback, &ours) != 0) return;
    unblock(SIGTSTP);
    // Stops here until SIGCONT; at once back where the kernel drops the stop,
    // as for a process group no shell could resume.
    raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace talmorix
