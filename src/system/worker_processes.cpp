#include "system/worker_processes.h"

#include <sched.h>
#include <sys/mman.h>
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
    bool ok = true;
    for (int worker = 0; worker < count; ++worker) {
        const pid_t pid = fork();
        if (pid == 0) {
            work(worker, context);
            _exit(0);
        }
        if (pid < 0) {
            ok = false;
            break;
        }
        running.push_back(pid);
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
