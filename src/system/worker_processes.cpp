#include "system/worker_processes.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

namespace talmorix {

namespace {

constexpr long kNanosecondsPerMillisecond = 1000000;
constexpr int kLookEveryMilliseconds = 1;

void pause(int milliseconds) {
    timespec wait{milliseconds / 1000, (milliseconds % 1000) * kNanosecondsPerMillisecond};
    nanosleep(&wait, nullptr);
}

// The signals that would end the parent while its workers run: it ends them
// first. Any other end (SIGKILL among them) reaches them as their parent's death.
constexpr int kStopSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU};
constexpr std::size_t kStopSignalCount = sizeof kStopSignals / sizeof kStopSignals[0];

// What the handler reads: set before any signal is let through; an id of 0
// is a worker already waited for.
const pid_t* workerIds = nullptr;
volatile sig_atomic_t workerCount = 0;
struct sigaction before[kStopSignalCount];

sigset_t stopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kStopSignals) sigaddset(&set, signal);
    return set;
}

// Async-signal-safe: kill, sigaction, sigprocmask and raise.
void endWorkersThenStop(int signal) {
    for (sig_atomic_t i = 0; i < workerCount; ++i)
        if (workerIds[i] > 0) kill(workerIds[i], SIGKILL);
    for (std::size_t i = 0; i < kStopSignalCount; ++i)
        if (kStopSignals[i] == signal) sigaction(signal, &before[i], nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
}

void watchStopSignals() {
    struct sigaction action {};
    action.sa_handler = endWorkersThenStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A signal ignored (as under nohup) stays ignored.
    for (std::size_t i = 0; i < kStopSignalCount; ++i) {
        sigaction(kStopSignals[i], nullptr, &before[i]);
        if (before[i].sa_handler != SIG_IGN) sigaction(kStopSignals[i], &action, nullptr);
    }
}

void unwatchStopSignals() {
    for (std::size_t i = 0; i < kStopSignalCount; ++i) sigaction(kStopSignals[i], &before[i], nullptr);
    workerCount = 0;
    workerIds = nullptr;
}

// A worker takes the signals as they were before its parent watched them,
// and dies with its parent, also when the parent died before this ran.
void becomeWorker(pid_t parent) {
    for (std::size_t i = 0; i < kStopSignalCount; ++i) sigaction(kStopSignals[i], &before[i], nullptr);
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(1);
}

}  // namespace

int availableCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0) return CPU_COUNT(&cores);
    const unsigned all = std::thread::hardware_concurrency();
    return all == 0 ? 1 : static_cast<int>(all);
}

void* sharedBlock(std::size_t bytes) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void releaseSharedBlock(void* block, std::size_t bytes) {
    if (block) munmap(block, bytes);
}

bool runWorkerProcesses(int count, void (*work)(int worker, void* context), void* context,
                        void (*waiting)(void* context), int periodMilliseconds) {
    // Buffered output would otherwise be written once more by every process.
    std::fflush(stdout);
    std::fflush(stderr);
    std::vector<pid_t> started;
    started.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    workerIds = started.data();
    workerCount = 0;
    watchStopSignals();
    // Held back while a worker is made, so that none is started unseen.
    const sigset_t stops = stopSignalSet();
    sigset_t mask;
    const pid_t parent = getpid();
    bool ok = true;
    for (int worker = 0; worker < count; ++worker) {
        sigprocmask(SIG_BLOCK, &stops, &mask);
        const pid_t pid = fork();
        if (pid == 0) {
            becomeWorker(parent);
            sigprocmask(SIG_SETMASK, &mask, nullptr);
            work(worker, context);
            _exit(0);
        }
        if (pid > 0) {
            started.push_back(pid);
            workerCount = static_cast<sig_atomic_t>(started.size());
        }
        sigprocmask(SIG_SETMASK, &mask, nullptr);
        if (pid < 0) {
            ok = false;
            break;
        }
    }
    // Looked at often, so that the end of the work is seen at once; `waiting`
    // is called at its own, slower period.
    std::size_t running = started.size();
    int sinceWaiting = 0;
    while (running > 0) {
        int status = 0;
        const pid_t ended = waitpid(-1, &status, WNOHANG);
        if (ended > 0) {
            // An ended worker's id may be reused: it is no longer signalled.
            for (pid_t& id : started)
                if (id == ended) id = 0;
            --running;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
            continue;
        }
        if (ended < 0 && errno != EINTR) break;
        if (sinceWaiting >= periodMilliseconds) {
            if (waiting) waiting(context);
            sinceWaiting = 0;
        }
        pause(kLookEveryMilliseconds);
        sinceWaiting += kLookEveryMilliseconds;
    }
    unwatchStopSignals();
    return ok;
}

}  // namespace talmorix
