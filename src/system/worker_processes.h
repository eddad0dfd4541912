// Work shared among processes: each runs with a copy of the caller's memory
// (its own calculator among it) and they meet in one block of shared memory.
#pragma once

#include <cstddef>

namespace talmorix {

// The cores this process may run on (its affinity, as taskset sets it);
// at least 1.
int availableCores();

// A zeroed block of `bytes` that processes started later share; nullptr
// when the system gives none.
void* sharedBlock(std::size_t bytes);
void releaseSharedBlock(void* block, std::size_t bytes);

// Runs work(worker, context) for worker 0 ... count-1, each in a process of
// its own, and calls waiting(context) about every `periodMilliseconds` until
// all have ended. False when a process could not be started or did not end
// normally (the others are waited for all the same). No worker outlives the
// caller: a stop signal that would end it ends the workers first, and a
// worker whose parent is gone ends at once.
bool runWorkerProcesses(int count, void (*work)(int worker, void* context), void* context,
                        void (*waiting)(void* context), int periodMilliseconds);

}  // namespace talmorix
