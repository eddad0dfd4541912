#include "system/worker_processes.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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
        started.push_back(pid);
    }
    // Looked at often, so that the end of the work is seen at once; `waiting`
    // is called at its own, slower period.
    std::size_t running = started.size();
    int sinceWaiting = 0;
    while (running > 0) {
        int status = 0;
        const pid_t ended = waitpid(-1, &status, WNOHANG);
        if (ended > 0) {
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
    return ok;
}

}  // namespace talmorix
