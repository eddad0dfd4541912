#include "table_command/table_entries.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>

#include "system/worker_processes.h"
#include "tables/progress_text.h"

namespace talmorix {

namespace {

constexpr long long kRun = 256;  // arguments a worker takes at a time
constexpr auto kProgressAfter = std::chrono::seconds(1);
constexpr int kProgressEveryMilliseconds = 100;
// Room for a row's texts: a value of every place with its argument takes
// about a hundred characters. Only what is written is ever touched.
constexpr std::size_t kTextRoomPerEntry = 256;

static_assert(std::is_trivially_copyable<EngineEntry>::value, "entries are left in shared memory");
static_assert(std::is_trivially_destructible<EngineEntry>::value, "entries are left in shared memory");
static_assert(std::atomic<long long>::is_always_lock_free, "the counters are shared between processes");

struct alignas(64) Counters {  // a whole cache line, which also aligns the entries after it
    std::atomic<long long> next{0};
    std::atomic<long long> done{0};
    std::atomic<long long> textsUsed{0};
};

// One block holds all: the counters, the entries, the spans, the texts.
struct Layout {
    std::size_t spans = 0;
    std::size_t texts = 0;
    std::size_t textRoom = 0;
    std::size_t bytes = 0;
};

Layout layoutFor(std::size_t count, bool withTexts) {
    Layout layout;
    layout.spans = sizeof(Counters) + sizeof(EngineEntry) * count;
    layout.texts = layout.spans + (withTexts ? sizeof(TextSpan) * count : 0);
    layout.textRoom = withTexts ? kTextRoomPerEntry * count : 0;
    layout.bytes = layout.texts + layout.textRoom;
    return layout;
}

struct Work {
    const std::vector<TableValue>* arguments = nullptr;
    const RowTextWriter* writer = nullptr;
    Counters* counters = nullptr;
    EngineEntry* entries = nullptr;
    TextSpan* spans = nullptr;
    char* texts = nullptr;
    std::size_t textRoom = 0;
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
    std::fprintf(stderr, "\r%s\033[K",
                 progressLine(work.counters->done.load(), total, std::chrono::duration<double>(elapsed).count(),
                              "entries")
                     .c_str());
    std::fflush(stderr);
    work.progressShown = true;
}

// A run's texts are made in `made` and then copied to where the counter
// gives them room, so that runs finished in any order leave them whole.
void writeTexts(Work& work, long long first, long long end, std::string& made) {
    made.clear();
    for (long long i = first; i < end; ++i) {
        const std::size_t start = made.size();
        (*work.writer)((*work.arguments)[static_cast<std::size_t>(i)], work.entries[i], made);
        new (&work.spans[i]) TextSpan{start, made.size() - start};
    }
    const auto at = static_cast<std::size_t>(work.counters->textsUsed.fetch_add(static_cast<long long>(made.size())));
    if (at + made.size() > work.textRoom) {
        for (long long i = first; i < end; ++i) work.spans[i] = TextSpan{};
        return;
    }
    std::memcpy(work.texts + at, made.data(), made.size());
    for (long long i = first; i < end; ++i) work.spans[i].offset += at;
}

void computeRuns(int, void* context) {
    Work& work = *static_cast<Work*>(context);
    const long long total = static_cast<long long>(work.arguments->size());
    std::string made;
    for (;;) {
        const long long first = work.counters->next.fetch_add(kRun);
        if (first >= total) return;
        const long long end = std::min(total, first + kRun);
        for (long long i = first; i < end; ++i)
            new (&work.entries[i]) EngineEntry(engineRun((*work.arguments)[static_cast<std::size_t>(i)]));
        if (work.writer) writeTexts(work, first, end, made);
        work.counters->done.fetch_add(end - first);
        if (work.alone) reportProgress(context);
    }
}

// The block in the process's own memory; like a fresh shared block, only
// the pages written are ever taken.
std::shared_ptr<char> ownBlock(std::size_t bytes) {
    constexpr std::align_val_t alignment{alignof(Counters)};
    return std::shared_ptr<char>(static_cast<char*>(::operator new(bytes, alignment)),
                                 [](char* block) { ::operator delete(block, alignment); });
}

std::shared_ptr<char> sharedMemory(std::size_t bytes) {
    char* block = static_cast<char*>(sharedBlock(bytes));
    if (!block) return nullptr;
    return std::shared_ptr<char>(block, [bytes](char* b) { releaseSharedBlock(b, bytes); });
}

}  // namespace

ComputedEntries computeEntries(const std::vector<TableValue>& arguments, int jobs, bool showProgress,
                               const RowTextWriter& writer) {
    const long long total = static_cast<long long>(arguments.size());
    const Layout layout = layoutFor(arguments.size(), static_cast<bool>(writer));
    const long long workers = std::min<long long>(jobs, (total + kRun - 1) / kRun);
    const bool shared = total >= kEntriesWorthWorkers && workers > 1;
    ComputedEntries computed;
    computed.memory = shared ? sharedMemory(layout.bytes) : nullptr;
    const bool sharing = computed.memory != nullptr;
    if (!sharing) computed.memory = ownBlock(layout.bytes);
    char* block = computed.memory.get();

    Work work;
    work.arguments = &arguments;
    if (writer) work.writer = &writer;
    work.counters = new (block) Counters;
    work.entries = reinterpret_cast<EngineEntry*>(block + sizeof(Counters));
    if (writer) {
        work.spans = reinterpret_cast<TextSpan*>(block + layout.spans);
        work.texts = block + layout.texts;
        work.textRoom = layout.textRoom;
    }
    work.showProgress = showProgress;
    work.started = std::chrono::steady_clock::now();
    const bool done = sharing && runWorkerProcesses(static_cast<int>(workers), computeRuns, &work, reportProgress,
                                                    kProgressEveryMilliseconds);
    if (!done) {
        // A short table, or no shared memory or a worker lost: every entry here.
        work.counters->next = 0;
        work.counters->done = 0;
        work.counters->textsUsed = 0;
        work.alone = true;
        computeRuns(0, &work);
    }
    if (work.progressShown) std::fputs("\r\033[K", stderr);
    computed.entries = work.entries;
    computed.count = arguments.size();
    computed.spans = work.spans;
    computed.texts = work.texts;
    return computed;
}

std::string_view rowText(const ComputedEntries& computed, std::size_t i) {
    if (!computed.spans || computed.spans[i].bytes == 0) return {};
    return {computed.texts + computed.spans[i].offset, static_cast<std::size_t>(computed.spans[i].bytes)};
}

}  // namespace talmorix
