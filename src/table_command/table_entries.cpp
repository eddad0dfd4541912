#include "table_command/table_entries.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <type_traits>

#include "system/worker_processes.h"
#include "tables/progress_text.h"

namespace talmorix {

namespace {

constexpr long long kRun = 256;  // arguments a worker takes at a time
constexpr auto kProgressAfter = std::chrono::seconds(1);
constexpr int kProgressEveryMilliseconds = 100;

static_assert(std::is_trivially_copyable<EngineEntry>::value, "entries are left in shared memory");
static_assert(std::is_trivially_destructible<EngineEntry>::value, "entries are left in shared memory");
static_assert(std::atomic<long long>::is_always_lock_free, "the counters are shared between processes");

struct alignas(64) Counters {  // a whole cache line, which also aligns the entries after it
    std::atomic<long long> next{0};
    std::atomic<long long> done{0};
};

// A progress bar shown by the calling process, from the count of entries
// done, at most every tenth of a second and only once a run is long.
struct Progress {
    bool show = false;
    long long total = 0;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastShown;
    bool shown = false;
};

void showProgress(Progress& progress, long long done) {
    if (!progress.show) return;
    const auto now = std::chrono::steady_clock::now();
    const auto elapsed = now - progress.started;
    if (elapsed < kProgressAfter) return;
    if (progress.shown && now - progress.lastShown < std::chrono::milliseconds(kProgressEveryMilliseconds)) return;
    std::fprintf(stderr, "\r%s\033[K",
                 progressLine(done, progress.total, std::chrono::duration<double>(elapsed).count(), "entries").c_str());
    std::fflush(stderr);
    progress.shown = true;
    progress.lastShown = now;
}

void clearProgress(const Progress& progress) {
    if (progress.shown) std::fputs("\r\033[K", stderr);
}

struct Work {
    const std::vector<TableValue>* arguments = nullptr;
    Counters* counters = nullptr;
    EngineEntry* entries = nullptr;
    bool alone = false;  // in the calling process: it shows the progress itself
    Progress progress;
};

void reportProgress(void* context) {
    Work& work = *static_cast<Work*>(context);
    showProgress(work.progress, work.counters->done.load());
}

void computeRuns(int, void* context) {
    Work& work = *static_cast<Work*>(context);
    const long long total = static_cast<long long>(work.arguments->size());
    for (;;) {
        const long long first = work.counters->next.fetch_add(kRun);
        if (first >= total) return;
        const long long end = std::min(total, first + kRun);
        for (long long i = first; i < end; ++i)
            new (&work.entries[i]) EngineEntry(engineRun((*work.arguments)[static_cast<std::size_t>(i)]));
        work.counters->done.fetch_add(end - first);
        if (work.alone) reportProgress(context);
    }
}

void carveEntries(char* block, bool shared, void* context) {
    Work& work = *static_cast<Work*>(context);
    work.counters = new (block) Counters;
    work.entries = reinterpret_cast<EngineEntry*>(block + sizeof(Counters));
    work.alone = !shared;
}

}  // namespace

ComputedEntries computeEntries(const std::vector<TableValue>& arguments, int jobs, bool showProgress) {
    const long long total = static_cast<long long>(arguments.size());
    const long long workers = std::min<long long>(jobs, (total + kRun - 1) / kRun);
    Work work;
    work.arguments = &arguments;
    work.progress.show = showProgress;
    work.progress.total = total;
    WorkerBlockJob job;
    // A short table is computed here alone.
    job.workers = total >= kEntriesWorthWorkers && workers > 1 ? static_cast<int>(workers) : 0;
    job.bytes = sizeof(Counters) + sizeof(EngineEntry) * arguments.size();
    job.carve = carveEntries;
    job.work = computeRuns;
    job.waiting = reportProgress;
    job.periodMilliseconds = kProgressEveryMilliseconds;
    const WorkerBlock block = runInWorkerBlock(job, &work);
    clearProgress(work.progress);
    ComputedEntries computed;
    computed.memory = block.memory;
    computed.entries = work.entries;
    computed.count = arguments.size();
    return computed;
}

// ---- Streamed --------------------------------------------------------------

namespace {

// Chunks in flight: made and not yet taken. Enough that a worker seldom
// waits for the caller, few enough that memory stays small.
constexpr long long kSlotsPerWorker = 8;
constexpr long long kMostSlots = 256;  // 16 MB of room, whatever the number of workers
// Room for a row's texts: a value of every place with its argument takes
// about a hundred characters. Only what is written is ever touched.
constexpr std::size_t kTextRoomPerEntry = 256;
// A chunk's room; a chunk that needs more is made again by the caller.
constexpr std::size_t kChunkRoom = kTextRoomPerEntry * kRun;
constexpr uint64_t kNoRoom = UINT64_MAX;
constexpr auto kPeerWait = std::chrono::microseconds(50);
constexpr std::size_t kMostColumns = 8;

struct alignas(64) StreamCounters {
    std::atomic<long long> nextMeasured{0};  // the next chunk to measure
    std::atomic<long long> measured{0};      // workers that have measured all they took
    std::atomic<long long> next{0};          // the next chunk to make
    std::atomic<long long> taken{0};         // chunks the caller has taken, all before this
    std::atomic<long long> done{0};          // entries made
    std::atomic<bool> stop{false};           // the caller takes no more
    std::atomic<int> widths[kMostColumns] = {};  // the widest of every worker's
};

// A chunk's place in the ring: chunk k goes to slot k % slots once the
// chunk before it there was taken.
struct alignas(64) Slot {
    std::atomic<long long> ready{0};  // k + 1 once chunk k is in it
    uint64_t bytes = 0;               // kNoRoom: the chunk did not fit
};

static_assert(std::atomic<int>::is_always_lock_free, "the widths are shared between processes");

struct Stream {
    const StreamedRows* rows = nullptr;
    long long chunks = 0;
    long long slotCount = 0;
    long long workers = 0;
    StreamCounters* counters = nullptr;
    Slot* slots = nullptr;
    char* rooms = nullptr;
    // In the caller, kept across a fall back to it alone:
    std::vector<int> known;  // the widths, once measured
    bool begun = false;
    long long taken = 0;
    bool stopped = false;  // `take` refused a chunk: nothing more is made
    bool progressBelow = false;
    bool alone = false;  // the workers were lost, or never worth starting
    std::string made;    // the caller's own chunk
    Progress progress;
};

long long chunkFirst(long long chunk) { return chunk * kRun; }
long long chunkEnd(const Stream& stream, long long chunk) { return std::min(stream.rows->count, (chunk + 1) * kRun); }

void widenShared(std::atomic<int>& shared, int mine) {
    int seen = shared.load(std::memory_order_relaxed);
    while (mine > seen && !shared.compare_exchange_weak(seen, mine, std::memory_order_relaxed)) {
    }
}

// A worker's first pass: the chunks it takes, then the widest of all once
// every worker has measured its share.
std::vector<int> measureShare(Stream& stream) {
    std::vector<int> widths = stream.rows->widths;
    for (;;) {
        const long long chunk = stream.counters->nextMeasured.fetch_add(1);
        if (chunk >= stream.chunks) break;
        stream.rows->measure(chunkFirst(chunk), chunkEnd(stream, chunk), widths);
    }
    for (size_t c = 0; c < widths.size(); ++c) widenShared(stream.counters->widths[c], widths[c]);
    stream.counters->measured.fetch_add(1, std::memory_order_release);
    while (stream.counters->measured.load(std::memory_order_acquire) < stream.workers)
        std::this_thread::sleep_for(kPeerWait);
    for (size_t c = 0; c < widths.size(); ++c) widths[c] = stream.counters->widths[c].load(std::memory_order_relaxed);
    return widths;
}

void makeChunks(Stream& stream, const std::vector<int>& widths) {
    std::string made;
    for (;;) {
        if (stream.counters->stop.load(std::memory_order_relaxed)) return;
        const long long chunk = stream.counters->next.fetch_add(1);
        if (chunk >= stream.chunks) return;
        while (stream.counters->taken.load(std::memory_order_acquire) + stream.slotCount <= chunk) {
            if (stream.counters->stop.load(std::memory_order_relaxed)) return;
            std::this_thread::sleep_for(kPeerWait);
        }
        made.clear();
        stream.rows->write(chunkFirst(chunk), chunkEnd(stream, chunk), widths, made);
        const long long at = chunk % stream.slotCount;
        Slot& slot = stream.slots[at];
        if (made.size() <= kChunkRoom) {
            std::memcpy(stream.rooms + static_cast<std::size_t>(at) * kChunkRoom, made.data(), made.size());
            slot.bytes = made.size();
        } else {
            slot.bytes = kNoRoom;
        }
        slot.ready.store(chunk + 1, std::memory_order_release);
        stream.counters->done.fetch_add(chunkEnd(stream, chunk) - chunkFirst(chunk));
    }
}

void begin(Stream& stream) {
    stream.rows->begin(stream.known);
    stream.begun = true;
}

// Hands a chunk on; false once `take` wants no more.
bool handOn(Stream& stream, std::string_view chunk) {
    if (stream.progressBelow && stream.progress.shown) {
        clearProgress(stream.progress);
        stream.progress.shown = false;
        stream.progress.lastShown = {};
    }
    if (stream.rows->take(chunk)) return true;
    stream.stopped = true;
    if (stream.counters) stream.counters->stop = true;
    return false;
}

// The caller makes the chunk itself and hands it on.
bool takeOwnChunk(Stream& stream, long long chunk) {
    stream.made.clear();
    stream.rows->write(chunkFirst(chunk), chunkEnd(stream, chunk), stream.known, stream.made);
    return handOn(stream, stream.made);
}

// In the caller while the workers work: the widths once all have measured,
// then every chunk ready, in order.
void takeReadyChunks(void* context) {
    Stream& stream = *static_cast<Stream*>(context);
    if (stream.stopped) return;
    if (!stream.begun) {
        if (stream.counters->measured.load(std::memory_order_acquire) < stream.workers) return;
        for (size_t c = 0; c < stream.known.size(); ++c) stream.known[c] = stream.counters->widths[c].load();
        begin(stream);
    }
    while (stream.taken < stream.chunks) {
        const long long at = stream.taken % stream.slotCount;
        const Slot& slot = stream.slots[at];
        if (slot.ready.load(std::memory_order_acquire) != stream.taken + 1) break;
        const bool more =
            slot.bytes == kNoRoom
                ? takeOwnChunk(stream, stream.taken)
                : handOn(stream, std::string_view(stream.rooms + static_cast<std::size_t>(at) * kChunkRoom, slot.bytes));
        if (!more) return;
        stream.counters->taken.store(++stream.taken, std::memory_order_release);
    }
    showProgress(stream.progress, stream.counters->done.load());
}

// The caller alone, from where the workers left off.
void makeRestHere(Stream& stream) {
    if (stream.stopped) return;
    if (!stream.begun) {
        if (stream.rows->measure)
            for (long long chunk = 0; chunk < stream.chunks; ++chunk)
                stream.rows->measure(chunkFirst(chunk), chunkEnd(stream, chunk), stream.known);
        begin(stream);
    }
    for (; stream.taken < stream.chunks; ++stream.taken) {
        if (!takeOwnChunk(stream, stream.taken)) return;
        showProgress(stream.progress, chunkEnd(stream, stream.taken));
    }
}

void makeStream(int, void* context) {
    Stream& stream = *static_cast<Stream*>(context);
    if (stream.alone) {
        makeRestHere(stream);
        return;
    }
    makeChunks(stream, stream.rows->measure ? measureShare(stream) : stream.rows->widths);
}

// The counters, the slots, then each slot's room.
std::size_t streamBytes(const Stream& stream) {
    return sizeof(StreamCounters) + (sizeof(Slot) + kChunkRoom) * static_cast<std::size_t>(stream.slotCount);
}

void carveStream(char* block, bool shared, void* context) {
    Stream& stream = *static_cast<Stream*>(context);
    stream.alone = !shared;
    stream.counters = new (block) StreamCounters;
    char* at = block + sizeof(StreamCounters);
    stream.slots = reinterpret_cast<Slot*>(at);
    std::uninitialized_default_construct_n(stream.slots, stream.slotCount);
    stream.rooms = at + sizeof(Slot) * static_cast<std::size_t>(stream.slotCount);
    for (size_t c = 0; c < stream.known.size(); ++c) stream.counters->widths[c] = stream.known[c];
}

}  // namespace

void streamRows(const StreamedRows& rows, int jobs, ProgressBar progress) {
    Stream stream;
    stream.rows = &rows;
    stream.chunks = (rows.count + kRun - 1) / kRun;
    stream.known = rows.widths;
    stream.progress.show = progress != ProgressBar::hidden;
    stream.progressBelow = progress == ProgressBar::shownBelowOutput;
    stream.progress.total = rows.count;
    stream.workers = std::min<long long>(jobs, stream.chunks);
    if (rows.count < kEntriesWorthWorkers || stream.workers < 2 || rows.widths.size() > kMostColumns) {
        makeRestHere(stream);
        clearProgress(stream.progress);
        return;
    }
    if (!rows.measure) begin(stream);
    stream.slotCount = std::min({kSlotsPerWorker * stream.workers, kMostSlots, stream.chunks});
    WorkerBlockJob job;
    job.workers = static_cast<int>(stream.workers);
    job.bytes = streamBytes(stream);
    job.carve = carveStream;
    job.work = makeStream;
    job.waiting = takeReadyChunks;
    job.periodMilliseconds = 0;
    const WorkerBlock block = runInWorkerBlock(job, &stream);
    if (block.shared) takeReadyChunks(&stream);
    makeRestHere(stream);  // nothing is left once the workers have made it all
    clearProgress(stream.progress);
}

}  // namespace talmorix
