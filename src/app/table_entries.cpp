/*
 * Computes one entry for each argument, in worker processes that share a block of memory or in the
 * calling process alone. Both ways go through computeRuns, which claims runs of arguments from a
 * common counter and stores each entry at its argument's index, so the order does not depend on
 * which worker finishes first. The shared block holds the Counters followed by the array of
 * entries. When the workers cannot be used or do not succeed, computeEntries does the whole table
 * itself.
 */
#include "app/table_entries.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <new>
#include <type_traits>

#include "platform/worker_processes.h"
#include "tables/progress_text.h"

namespace talmorix {

namespace {

constexpr long long kRun = 256;  // arguments a worker takes at a time
constexpr auto kProgressAfter = std::chrono::seconds(1);
constexpr int kProgressEveryMilliseconds = 100;

static_assert(std::is_trivially_copyable<EngineEntry>::value, "entries are left in shared memory");
static_assert(std::atomic<long long>::is_always_lock_free, "the counters are shared between processes");

struct alignas(64) Counters {  // a whole cache line, which also aligns the entries after it
    // Index of the first argument not yet claimed; it passes the total when workers look for more
    // work and find none.
    std::atomic<long long> next{0};
    // Serves the progress line only; nothing waits on it.
    std::atomic<long long> done{0};
};

struct Work {
    const std::vector<TableValue>* arguments = nullptr;
    Counters* counters = nullptr;
    EngineEntry* entries = nullptr;
    bool alone = false;  // in the calling process: it shows the progress itself
    bool showProgress = false;
    std::chrono::steady_clock::time_point started;
    bool progressShown = false;
};

void reportProgress(void* context) {
    Work& work = *static_cast<Work*>(context);
    if (!work.showProgress) return;
    const auto elapsed = std::chrono::steady_clock::now() - work.started;
    if (elapsed < kProgressAfter) return;
    const long long total = static_cast<long long>(work.arguments->size());
    // The carriage return and the erase code rewrite the same line, so a shorter text leaves no
    // remains of a longer one.
    std::fprintf(stderr, "\r%s\033[K",
                 progressLine(work.counters->done.load(), total, std::chrono::duration<double>(elapsed).count(),
                              "entries")
                     .c_str());
    std::fflush(stderr);
    work.progressShown = true;
}

void computeRuns(int, void* context) {
    Work& work = *static_cast<Work*>(context);
    const long long total = static_cast<long long>(work.arguments->size());
    for (;;) {
        // fetch_add gives each worker a different start. With 5000 arguments the last run starts
        // at 4864 and is cut to 136 entries; the next claim gets 5120 and returns.
        const long long first = work.counters->next.fetch_add(kRun);
        if (first >= total) return;
        const long long end = std::min(total, first + kRun);
        for (long long i = first; i < end; ++i)
            work.entries[i] = engineRun((*work.arguments)[static_cast<std::size_t>(i)]);
        // Added after the whole run, so the count never includes entries still being computed.
        work.counters->done.fetch_add(end - first);
        if (work.alone) reportProgress(context);
    }
}

}  // namespace

std::vector<EngineEntry> computeEntries(const std::vector<TableValue>& arguments, int jobs, bool showProgress) {
    const long long total = static_cast<long long>(arguments.size());
    std::vector<EngineEntry> entries(arguments.size());
    Work work;
    work.arguments = &arguments;
    work.showProgress = showProgress;
    work.started = std::chrono::steady_clock::now();
    // Rounds the number of runs up and starts no more workers than that: 5000 arguments make 20
    // runs, so 32 jobs give 20 workers.
    const long long workers = std::min<long long>(jobs, (total + kRun - 1) / kRun);
    bool done = false;
    if (total >= kEntriesWorthWorkers && workers > 1) {
        const std::size_t bytes = sizeof(Counters) + sizeof(EngineEntry) * arguments.size();
        if (void* block = sharedBlock(bytes)) {
            work.counters = new (block) Counters;
            work.entries = reinterpret_cast<EngineEntry*>(static_cast<char*>(block) + sizeof(Counters));
            // The block is raw memory, so the entries must be constructed before the workers
            // assign to them.
            std::uninitialized_default_construct_n(work.entries, arguments.size());
            done = runWorkerProcesses(static_cast<int>(workers), computeRuns, &work, reportProgress,
                                      kProgressEveryMilliseconds);
            // The copy must come before the release, after which the entries are gone.
            if (done) std::copy(work.entries, work.entries + total, entries.begin());
            releaseSharedBlock(block, bytes);
        }
    }
    if (!done) {
        // A short table, or no shared memory or a worker lost: every entry here.
        Counters counters;
        // Fresh counters make the run start at argument 0 again, so nothing a failed set of
        // workers claimed is skipped. The entries go straight into the returned vector.
        work.counters = &counters;
        work.entries = entries.data();
        work.alone = true;
        computeRuns(0, &work);
    }
    // Erases the progress line, but only if one was written.
    if (work.progressShown) std::fputs("\r\033[K", stderr);
    return entries;
}

}  // namespace talmorix
