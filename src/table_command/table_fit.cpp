#include "table_command/table_fit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>

#include "system/worker_processes.h"
#include "table_command/table_truth.h"
#include "tables/progress_text.h"

namespace talmorix {

namespace {

constexpr auto kProgressAfter = std::chrono::seconds(1);
constexpr int kProgressEveryMilliseconds = 100;
// Each worker's best, for the search to refine around.
constexpr int kMostKept = 16;

static_assert(std::atomic<long long>::is_always_lock_free, "the counters are shared between processes");
static_assert(std::atomic<double>::is_always_lock_free, "the bound is shared between processes");
static_assert(std::is_trivially_copyable<CandidateScore>::value, "scores are copied through shared memory");

// What the workers share: the next candidate to take, the count done, and
// the bound on the criterion's first key beyond which a candidate is given up.
struct alignas(64) Meeting {  // a whole cache line, which also aligns what follows
    std::atomic<long long> next{0};
    std::atomic<long long> done{0};
    std::atomic<double> bound{std::numeric_limits<double>::infinity()};
};

// One candidate's score, when every one is listed: at its place in the batch.
struct ListedScore {
    bool scored = false;  // false: given up, or its values did not fit
    CandidateScore score;
};

struct WorkerBest {
    int count = 0;
    CandidateScore best[kMostKept];
};

// The grid places of one compared entry's parameter with d = 0.
struct SharedInterval {
    std::atomic<long long> count{0};
    std::atomic<long long> low{std::numeric_limits<long long>::max()};
    std::atomic<long long> high{-1};
};

struct Batch {
    const FitRequest* request = nullptr;
    const std::vector<GridPlaces>* candidates = nullptr;
    ScoreLimits limits;
    int jobs = 1;
    Meeting* meeting = nullptr;
    WorkerBest* results = nullptr;      // one a worker
    ListedScore* listed = nullptr;      // one a candidate, with limits.every
    SharedInterval* entries = nullptr;  // one a compared row, when asked
    std::size_t compared = 0;
    std::chrono::steady_clock::time_point started;
    bool progressShown = false;
};

// The bound as a double never below the key it stands for, so that no
// candidate that ties it is given up.
double boundAbove(long double key) {
    double b = static_cast<double>(key);
    if (static_cast<long double>(b) < key) b = std::nextafter(b, std::numeric_limits<double>::infinity());
    return b;
}

// The lowest bound wins: a worker that already holds enough better
// candidates rules the candidate out for every worker.
void lowerBound(std::atomic<double>& bound, double mine) {
    double seen = bound.load(std::memory_order_relaxed);
    while (mine < seen && !bound.compare_exchange_weak(seen, mine, std::memory_order_relaxed)) {
    }
}

void lowest(std::atomic<long long>& at, long long mine) {
    long long seen = at.load(std::memory_order_relaxed);
    while (mine < seen && !at.compare_exchange_weak(seen, mine, std::memory_order_relaxed)) {
    }
}

void highest(std::atomic<long long>& at, long long mine) {
    long long seen = at.load(std::memory_order_relaxed);
    while (mine > seen && !at.compare_exchange_weak(seen, mine, std::memory_order_relaxed)) {
    }
}

// Each row's entry run as far as the commands that leave the memory alone,
// once in a worker; every candidate goes on from there. Kept only while
// they fit in a modest share of memory.
constexpr std::size_t kMostPrefixBytes = std::size_t{64} << 20;

struct Prefixes {
    bool used = false;
    std::vector<EnginePrefix> rows;  // one a compared row, in order
};

Prefixes runPrefixes(const FitRequest& r) {
    Prefixes p;
    std::size_t compared = 0;
    for (const TableRow& row : *r.rows) compared += row.entry.status == EntryStatus::compared ? 1 : 0;
    if (compared * sizeof(EnginePrefix) > kMostPrefixBytes) return p;
    p.used = true;
    p.rows.reserve(compared);
    for (std::size_t i = 0; i < r.rows->size(); ++i) {
        const TableRow& row = (*r.rows)[i];
        if (row.entry.status != EntryStatus::compared) continue;
        p.rows.push_back(r.seconds ? engineRunCellPrefix(row.entry.argument, (*r.seconds)[i], r.secondField)
                                   : engineRunPrefix(row.entry.argument));
    }
    return p;
}

// A row's entry, or a grid cell's, with the candidate's fields set already.
EngineEntry runRow(const FitRequest& r, std::size_t i) {
    const TableRow& row = (*r.rows)[i];
    return r.seconds ? engineRunCell(row.entry.argument, (*r.seconds)[i], r.secondField) : engineRun(row.entry.argument);
}

// Scores one candidate; false when it was given up beyond the bound.
// `entries`: the worker's own intervals of the compared entries, when kept.
bool scoreCandidate(const Batch& batch, const Prefixes& prefixes, const std::vector<FieldValue>& values,
                    CandidateScore& score, std::vector<GridInterval>& entries) {
    const FitRequest& r = *batch.request;
    const FitCriterion criterion = r.criterion;
    const bool pruning = !batch.limits.every || batch.limits.bounded;
    const bool truth = criterion == FitCriterion::trueSquares;
    if (truth)
        for (const FieldValue& v : values) trueSetMemory(v.field, v.value);
    std::size_t compared = 0;
    for (std::size_t i = 0; i < r.rows->size(); ++i) {
        const TableRow& row = (*r.rows)[i];
        if (row.entry.status != EntryStatus::compared) continue;
        const EngineEntry computed = prefixes.used
                                         ? engineRunFrom(prefixes.rows[compared], values.data(), static_cast<int>(values.size()))
                                         : runRow(r, i);
        WideInteger d = 0;
        if (!computed.ok || !rowDifference(row, computed.value, r.settings->cut, d)) {
            ++score.mismatches;
            ++score.failures;
        } else if (d != 0) {
            ++score.mismatches;
            const long double size = static_cast<long double>(d);
            score.sumOfSquares += size * size;
            score.largest = std::max(score.largest, wideAbs(d));
        } else if (!entries.empty()) {
            entries[compared].add(score.places[0]);
        }
        if (truth) {
            // e of the table value against this candidate's true value.
            const TrueCells t = comparedTrueCells(*r.settings, row);
            if (t.hasError)
                score.sumOfTrueSquares += static_cast<long double>(t.e) * t.e;
            else
                ++score.failures;
        }
        ++compared;
        if (pruning && leadingKey(score, criterion) > batch.meeting->bound.load(std::memory_order_relaxed)) return false;
    }
    return true;
}

void runCandidates(int worker, void* context) {
    Batch& batch = *static_cast<Batch*>(context);
    const FitRequest& r = *batch.request;
    engineStart(*r.settings, *r.keys);
    const Prefixes prefixes = runPrefixes(r);
    BestCandidates best;
    best.criterion = r.criterion;
    best.most = std::min(batch.limits.keep, kMostKept);
    std::vector<FieldValue> values;
    // Kept apart and merged once at the end: the workers updating shared
    // intervals entry by entry would fight over their cache lines.
    std::vector<GridInterval> entries(batch.entries ? batch.compared : 0);
    const long long count = static_cast<long long>(batch.candidates->size());
    for (;;) {
        const long long at = batch.meeting->next.fetch_add(1);
        if (at >= count) break;
        CandidateScore score;
        score.places = (*batch.candidates)[static_cast<size_t>(at)];
        if (candidateValues(r, score.places, values)) {
            if (!prefixes.used)
                for (const FieldValue& v : values) engineSetMemory(v.field, v.value);
            if (scoreCandidate(batch, prefixes, values, score, entries)) {
                if (batch.listed) {
                    batch.listed[at].scored = true;
                    batch.listed[at].score = score;
                } else {
                    best.offer(score);
                    if (best.full()) lowerBound(batch.meeting->bound, boundAbove(leadingKey(best.best.back(), r.criterion)));
                }
            }
        }
        batch.meeting->done.fetch_add(1);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].count == 0) continue;
        SharedInterval& e = batch.entries[i];
        e.count.fetch_add(entries[i].count, std::memory_order_relaxed);
        lowest(e.low, entries[i].low);
        highest(e.high, entries[i].high);
    }
    WorkerBest& mine = batch.results[worker];
    mine.count = static_cast<int>(best.best.size());
    for (int i = 0; i < mine.count; ++i) mine.best[i] = best.best[static_cast<size_t>(i)];
}

void showProgress(void* context) {
    Batch& batch = *static_cast<Batch*>(context);
    if (!batch.request->showProgress) return;
    const auto elapsed = std::chrono::steady_clock::now() - batch.started;
    if (elapsed < kProgressAfter) return;
    const double seconds = std::chrono::duration<double>(elapsed).count();
    const long long total = static_cast<long long>(batch.candidates->size());
    const char* what = batch.request->parameters.size() == 1 ? "values" : "candidates";
    std::fprintf(stderr, "\r%s\033[K", progressLine(batch.meeting->done.load(), total, seconds, what).c_str());
    std::fflush(stderr);
    batch.progressShown = true;
}

std::size_t comparedRows(const FitRequest& r) {
    std::size_t compared = 0;
    for (const TableRow& row : *r.rows) compared += row.entry.status == EntryStatus::compared ? 1 : 0;
    return compared;
}

// Lays the batch out in one block: the meeting, each worker's best, then
// every candidate's score and the entries' intervals when they are kept.
std::size_t batchBytes(const Batch& b) {
    return sizeof(Meeting) + sizeof(WorkerBest) * static_cast<std::size_t>(b.jobs) +
           (b.limits.every ? sizeof(ListedScore) * b.candidates->size() : 0) +
           (b.request->entryIntervals ? sizeof(SharedInterval) * b.compared : 0);
}

void carveBatch(char* at, bool shared, void* context) {
    Batch& b = *static_cast<Batch*>(context);
    if (!shared) b.jobs = 1;  // the caller does the whole batch itself
    b.meeting = new (at) Meeting;
    if (b.limits.bounded) b.meeting->bound.store(boundAbove(leadingKey(b.limits.bound, b.request->criterion)));
    at += sizeof(Meeting);
    b.results = reinterpret_cast<WorkerBest*>(at);
    std::uninitialized_default_construct_n(b.results, b.jobs);
    at += sizeof(WorkerBest) * static_cast<std::size_t>(b.jobs);
    b.listed = nullptr;
    if (b.limits.every) {
        b.listed = reinterpret_cast<ListedScore*>(at);
        std::uninitialized_default_construct_n(b.listed, b.candidates->size());
        at += sizeof(ListedScore) * b.candidates->size();
    }
    b.entries = nullptr;
    if (b.request->entryIntervals) {
        b.entries = reinterpret_cast<SharedInterval*>(at);
        for (std::size_t i = 0; i < b.compared; ++i) new (b.entries + i) SharedInterval;
    }
}

struct BatchResult {
    std::vector<CandidateScore> scores;
    std::vector<GridInterval> entries;
};

BatchResult scoreBatch(const FitRequest& request, const std::vector<GridPlaces>& candidates, const ScoreLimits& limits) {
    Batch batch;
    batch.request = &request;
    batch.candidates = &candidates;
    batch.limits = limits;
    batch.compared = comparedRows(request);
    batch.started = std::chrono::steady_clock::now();
    const long long most = static_cast<long long>(candidates.size());
    batch.jobs = static_cast<int>(std::max(1LL, std::min<long long>(request.jobs < 1 ? 1 : request.jobs, most)));
    WorkerBlockJob job;
    job.workers = batch.jobs;
    job.bytes = batchBytes(batch);
    job.carve = carveBatch;
    job.work = runCandidates;
    job.waiting = showProgress;
    job.periodMilliseconds = kProgressEveryMilliseconds;
    const WorkerBlock block = runInWorkerBlock(job, &batch);
    if (batch.progressShown) std::fputs("\r\033[K", stderr);
    BatchResult result;
    if (batch.listed) {
        for (std::size_t i = 0; i < candidates.size(); ++i)
            if (batch.listed[i].scored) result.scores.push_back(batch.listed[i].score);
    } else {
        for (int w = 0; w < batch.jobs; ++w)
            for (int i = 0; i < batch.results[w].count; ++i) result.scores.push_back(batch.results[w].best[i]);
    }
    if (batch.entries)
        for (std::size_t i = 0; i < batch.compared; ++i) {
            GridInterval g;
            g.count = batch.entries[i].count.load();
            g.low = batch.entries[i].low.load();
            g.high = batch.entries[i].high.load();
            if (g.count == 0) g = GridInterval{};
            result.entries.push_back(g);
        }
    return result;
}

}  // namespace

bool candidateValues(const FitRequest& request, const GridPlaces& places, std::vector<FieldValue>& values) {
    values.resize(request.parameters.size());
    for (std::size_t p = 0; p < values.size(); ++p) {
        values[p].field = request.parameters[p].field;
        if (!argumentAt(request.parameters[p].grid, places[p], values[p].value)) return false;
    }
    return true;
}

FitOutcome runFit(const FitRequest& request) {
    FitOutcome outcome;
    FitGrid grid;
    grid.parameters = static_cast<int>(request.parameters.size());
    for (std::size_t p = 0; p < request.parameters.size(); ++p) grid.counts[p] = request.parameters[p].count;
    FitSearchPlan plan;
    plan.criterion = request.criterion;
    plan.listEvery = request.everyValue;
    plan.mostWholeGrid = request.mostWholeGrid;
    bool firstBatch = true;
    const ScoreCandidates score = [&](const std::vector<GridPlaces>& candidates, const ScoreLimits& limits) {
        FitRequest asked = request;
        // The entries' intervals are those of the whole grid, the first batch.
        asked.entryIntervals = request.entryIntervals && firstBatch;
        firstBatch = false;
        BatchResult batch = scoreBatch(asked, candidates, limits);
        if (asked.entryIntervals) outcome.entries = std::move(batch.entries);
        return batch.scores;
    };
    outcome.search = searchGrid(grid, plan, score);
    return outcome;
}

}  // namespace talmorix
