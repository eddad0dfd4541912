#include "table_command/table_fit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <new>
#include <type_traits>

#include "table_command/table_engine.h"
#include "system/worker_processes.h"
#include "tables/progress_text.h"

namespace talmorix {

namespace {

constexpr auto kProgressAfter = std::chrono::seconds(1);
constexpr int kProgressEveryMilliseconds = 100;

static_assert(std::atomic<long long>::is_always_lock_free, "the counters are shared between processes");
static_assert(std::is_trivially_copyable<CandidateScore>::value, "scores are copied through shared memory");

// What the workers share: the next grid place to take, the count done, the
// bound every worker's fifth best sets, and each worker's best five.
struct alignas(64) Meeting {  // a whole cache line, which also aligns what follows
    std::atomic<long long> next{0};
    std::atomic<long long> done{0};
    std::atomic<long long> bound{-1};  // mismatches beyond which a value cannot enter; -1 while unknown
};

// One value's score, when every value is listed: at its place on the grid.
struct ListedScore {
    long long mismatches = -1;  // -1: not scored (its argument did not fit)
    long double sumOfSquares = 0;
};

struct WorkerBest {
    int count = 0;
    CandidateScore best[kRankedCandidates];
};

struct Fit {
    const FitRequest* request = nullptr;
    std::vector<long long> order;
    Meeting* meeting = nullptr;
    WorkerBest* results = nullptr;  // one a worker
    ListedScore* listed = nullptr;  // one a grid place, when every value is listed
    int jobs = 1;
    std::chrono::steady_clock::time_point started;
    bool progressShown = false;
};

// The lowest bound wins: a worker that already holds five better values
// rules the candidate out for every worker.
void lowerBound(std::atomic<long long>& bound, long long mine) {
    long long seen = bound.load(std::memory_order_relaxed);
    while ((seen < 0 || mine < seen) && !bound.compare_exchange_weak(seen, mine, std::memory_order_relaxed)) {
    }
}

// Each row's entry run as far as the commands that leave the memory alone,
// once in a worker; every value goes on from there. Kept only while they fit
// in a modest share of memory.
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
    for (const TableRow& row : *r.rows)
        if (row.entry.status == EntryStatus::compared) p.rows.push_back(engineRunPrefix(row.entry.argument));
    return p;
}

// Scores one value; false when it was given up as worse than the fifth best.
bool scoreCandidate(const Fit& fit, const Prefixes& prefixes, CandidateScore& score) {
    const FitRequest& r = *fit.request;
    std::size_t compared = 0;
    for (const TableRow& row : *r.rows) {
        if (row.entry.status != EntryStatus::compared) continue;
        const EngineEntry computed = prefixes.used ? engineRunFrom(prefixes.rows[compared], r.field, score.value)
                                                   : engineRun(row.entry.argument);
        ++compared;
        WideInteger d = 0;
        if (!computed.ok || !rowDifference(row, computed.value, r.settings->cut, d)) {
            ++score.mismatches;
        } else if (d != 0) {
            ++score.mismatches;
            const long double size = static_cast<long double>(d);
            score.sumOfSquares += size * size;
        }
        if (fit.listed) continue;  // every value's own count is wanted: none is given up
        const long long bound = fit.meeting->bound.load(std::memory_order_relaxed);
        if (bound >= 0 && score.mismatches > bound) return false;
    }
    return true;
}

void runCandidates(int worker, void* context) {
    Fit& fit = *static_cast<Fit*>(context);
    const FitRequest& r = *fit.request;
    engineStart(*r.settings, *r.keys);
    const Prefixes prefixes = runPrefixes(r);
    BestCandidates best;
    for (;;) {
        const long long at = fit.meeting->next.fetch_add(1);
        if (at >= static_cast<long long>(fit.order.size())) break;
        CandidateScore score;
        score.index = fit.order[static_cast<size_t>(at)];
        if (argumentAt(r.grid, score.index, score.value)) {
            if (!prefixes.used) engineSetMemory(r.field, score.value);
            if (scoreCandidate(fit, prefixes, score)) {
                if (fit.listed) fit.listed[score.index] = ListedScore{score.mismatches, score.sumOfSquares};
                best.offer(score);
                if (best.mismatchBound() >= 0) lowerBound(fit.meeting->bound, best.mismatchBound());
            }
        }
        fit.meeting->done.fetch_add(1);
    }
    WorkerBest& mine = fit.results[worker];
    mine.count = static_cast<int>(best.best.size());
    for (int i = 0; i < mine.count; ++i) mine.best[i] = best.best[static_cast<size_t>(i)];
}

void showProgress(void* context) {
    Fit& fit = *static_cast<Fit*>(context);
    if (!fit.request->showProgress) return;
    const auto elapsed = std::chrono::steady_clock::now() - fit.started;
    if (elapsed < kProgressAfter) return;
    const double seconds = std::chrono::duration<double>(elapsed).count();
    const long long total = static_cast<long long>(fit.order.size());
    std::fprintf(stderr, "\r%s\033[K", progressLine(fit.meeting->done.load(), total, seconds, "values").c_str());
    std::fflush(stderr);
    fit.progressShown = true;
}

}  // namespace

namespace {

// The meeting, then each worker's best, then every value's score when each
// is listed.
void carveFit(char* at, bool, void* context) {
    Fit& fit = *static_cast<Fit*>(context);
    fit.meeting = new (at) Meeting;
    at += sizeof(Meeting);
    fit.results = reinterpret_cast<WorkerBest*>(at);
    std::uninitialized_default_construct_n(fit.results, fit.jobs);
    at += sizeof(WorkerBest) * static_cast<std::size_t>(fit.jobs);
    fit.listed = nullptr;
    if (fit.request->everyValue) {
        fit.listed = reinterpret_cast<ListedScore*>(at);
        std::uninitialized_default_construct_n(fit.listed, fit.request->count);
    }
}

// Every value scored, best first.
std::vector<CandidateScore> rankedList(const FitRequest& request, const ListedScore* listed) {
    std::vector<CandidateScore> all;
    for (long long i = 0; i < request.count; ++i) {
        CandidateScore c;
        c.index = i;
        if (listed[i].mismatches < 0 || !argumentAt(request.grid, i, c.value)) continue;
        c.mismatches = listed[i].mismatches;
        c.sumOfSquares = listed[i].sumOfSquares;
        all.push_back(c);
    }
    std::sort(all.begin(), all.end(), isBetter);
    return all;
}

}  // namespace

std::vector<CandidateScore> runFit(const FitRequest& request) {
    Fit fit;
    fit.request = &request;
    fit.order = coarseToFineOrder(request.count);
    fit.started = std::chrono::steady_clock::now();
    fit.jobs = request.jobs < 1 ? 1 : request.jobs;
    WorkerBlockJob job;
    job.workers = fit.jobs;
    job.bytes = sizeof(Meeting) + sizeof(WorkerBest) * static_cast<std::size_t>(fit.jobs) +
                (request.everyValue ? sizeof(ListedScore) * static_cast<std::size_t>(request.count) : 0);
    job.carve = carveFit;
    job.work = runCandidates;
    job.waiting = showProgress;
    job.periodMilliseconds = kProgressEveryMilliseconds;
    const WorkerBlock block = runInWorkerBlock(job, &fit);
    if (fit.progressShown) std::fputs("\r\033[K", stderr);
    if (request.everyValue) return rankedList(request, fit.listed);
    BestCandidates best;
    const int workers = block.shared ? fit.jobs : 1;
    for (int w = 0; w < workers; ++w)
        for (int i = 0; i < fit.results[w].count; ++i) best.offer(fit.results[w].best[i]);
    return best.best;
}

}  // namespace talmorix
