// Work shared among processes: each runs with a copy of the caller's memory
// (its own calculator among it) and they meet in one block of shared memory.
#pragma once

#include <cstddef>
#include <memory>

namespace talmorix {

// The cores this process may run on (its affinity, as taskset sets it);
// at least 1.
int availableCores();

// Runs work(worker, context) for worker 0 ... count-1, each in a process of
// its own, and calls waiting(context) about every `periodMilliseconds` (0:
// as often as it looks at them, some thousands of times a second) until all
// have ended. False when a process could not be started or did not end
// normally; the others are then stopped, since the caller does their work
// once more. No worker outlives the caller: a stop signal that would end it
// ends the workers first, and a worker whose parent is gone ends at once.
bool runWorkerProcesses(int count, void (*work)(int worker, void* context), void* context,
                        void (*waiting)(void* context), int periodMilliseconds);

// Work done in one block of memory: by `workers` processes sharing it, or
// by the caller alone in a block of its own when `workers` is 0, the system
// gives no shared memory or a worker was lost.
struct WorkerBlockJob {
    int workers = 0;
    std::size_t bytes = 0;
    // Lays out a fresh block; `shared` false for the caller's own, where
    // work(0) does the whole of the work.
    void (*carve)(char* block, bool shared, void* context) = nullptr;
    void (*work)(int worker, void* context) = nullptr;
    void (*waiting)(void* context) = nullptr;  // in the caller, while the workers work
    int periodMilliseconds = 100;
};

struct WorkerBlock {
    std::shared_ptr<char> memory;  // aligned for any record; kept while a copy is
    bool shared = false;           // the workers did the work
};

WorkerBlock runInWorkerBlock(const WorkerBlockJob& job, void* context);

}  // namespace talmorix
