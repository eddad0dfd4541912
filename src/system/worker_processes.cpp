#include "system/worker_processes.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <new>
#include <thread>
#include <vector>

namespace talmorix {

namespace {

constexpr long kNanosecondsPerMicrosecond = 1000;
constexpr long kMicrosecondsPerMillisecond = 1000;
constexpr long kLookEveryMicroseconds = 200;
constexpr std::align_val_t kBlockAlignment{64};  // a cache line

void pause(long microseconds) {
    timespec wait{microseconds / 1000000, (microseconds % 1000000) * kNanosecondsPerMicrosecond};
    nanosleep(&wait, nullptr);
}

// The signals that would end the parent while its workers run: it ends them
// first. Any other end (SIGKILL among them) reaches them as their parent's death.
constexpr int kStopSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU};
constexpr std::size_t kStopSignalCount = sizeof kStopSignals / sizeof kStopSignals[0];

// What the handler reads: set before any signal is let through. The list
// never moves (its room is kept from the start); an id the caller has just
// waited for may still be in it for a moment.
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

void watchStopSignals(const std::vector<pid_t>& workers) {
    workerIds = workers.data();
    workerCount = 0;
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

bool runWorkerProcesses(int count, void (*work)(int worker, void* context), void* context,
                        void (*waiting)(void* context), int periodMilliseconds) {
    // Buffered output would otherwise be written once more by every process.
    std::fflush(stdout);
    std::fflush(stderr);
    std::vector<pid_t> running;
    running.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    watchStopSignals(running);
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
            running.push_back(pid);
            workerCount = static_cast<sig_atomic_t>(running.size());
        }
        sigprocmask(SIG_SETMASK, &mask, nullptr);
        if (pid < 0) {
            ok = false;
            break;
        }
    }
    // The caller does the work again, and a worker may be waiting for a share
    // that will never come.
    const auto stopOthers = [&running] {
        for (pid_t pid : running) kill(pid, SIGKILL);
    };
    if (!ok) stopOthers();
    // Looked at often, so that the end of the work is seen at once; `waiting`
    // is called at its own, slower period.
    long sinceWaiting = 0;  // microseconds
    while (!running.empty()) {
        int status = 0;
        const pid_t ended = waitpid(-1, &status, WNOHANG);
        if (ended > 0) {
            running.erase(std::remove(running.begin(), running.end(), ended), running.end());
            workerCount = static_cast<sig_atomic_t>(running.size());
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                if (ok) stopOthers();
                ok = false;
            }
            continue;
        }
        if (ended < 0 && errno != EINTR) break;
        if (sinceWaiting >= periodMilliseconds * kMicrosecondsPerMillisecond) {
            if (waiting) waiting(context);
            sinceWaiting = 0;
        }
        pause(kLookEveryMicroseconds);
        sinceWaiting += kLookEveryMicroseconds;
    }
    unwatchStopSignals();
    return ok;
}

namespace {

// The block in the process's own memory; like a fresh shared block, only
// the pages written are ever taken.
std::shared_ptr<char> ownBlock(std::size_t bytes) {
    return std::shared_ptr<char>(static_cast<char*>(::operator new(bytes, kBlockAlignment)),
                                 [](char* block) { ::operator delete(block, kBlockAlignment); });
}

// A zeroed block that processes started later share; nullptr when the
// system gives none.
std::shared_ptr<char> sharedMemory(std::size_t bytes) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return nullptr;
    return std::shared_ptr<char>(static_cast<char*>(block), [bytes](char* b) { munmap(b, bytes); });
}

}  // namespace

WorkerBlock runInWorkerBlock(const WorkerBlockJob& job, void* context) {
    WorkerBlock block;
    if (job.workers > 0) block.memory = sharedMemory(job.bytes);
    if (block.memory) {
        job.carve(block.memory.get(), true, context);
        block.shared =
            runWorkerProcesses(job.workers, job.work, context, job.waiting, job.periodMilliseconds);
        if (block.shared) return block;
    }
    block.memory = ownBlock(job.bytes);
    job.carve(block.memory.get(), false, context);
    job.work(0, context);
    return block;
}

}  // namespace talmorix
