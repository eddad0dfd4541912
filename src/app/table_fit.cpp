/*
 * Tries many values for one memory field and keeps those whose computed results agree best with
 * the given rows. runFit lays out the order of the candidates and starts the threads; each thread
 * starts its own engine, claims candidates from a shared counter and scores them row by row. Good
 * scores go into the shared best list, and its mismatch bound lets the other threads give up poor
 * candidates early. The list is read only after all threads have joined.
 */
#include "app/table_fit.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "app/table_engine.h"
#include "tables/progress_text.h"

namespace talmorix {

namespace {

constexpr auto kProgressAfter = std::chrono::seconds(1);
constexpr auto kProgressEvery = std::chrono::milliseconds(100);

struct SharedFit {
    const FitRequest* request = nullptr;
    std::vector<long long> order;
    std::atomic<long long> next{0};
    std::atomic<long long> done{0};
    std::atomic<long long> bound{-1};  // the fifth best's mismatches; -1 while unknown
    // Guards best while the threads run; the counters and bound are atomic and are read without
    // it.
    std::mutex bestLock;
    BestCandidates best;
};

// Scores one value; false when it was given up as worse than the fifth best.
bool scoreCandidate(SharedFit& fit, CandidateScore& score) {
    const FitRequest& r = *fit.request;
    for (const TableRow& row : *r.rows) {
        if (row.entry.status != EntryStatus::compared) continue;
        const EngineEntry computed = engineRun(row.entry.argument);
        std::int64_t d = 0;
        // A failed run or a row without a usable difference counts as a mismatch but adds nothing
        // to the sum of squares.
        if (!computed.ok || !rowDifference(row, computed.value, r.settings->cut, r.cutDecimal, d)) {
            ++score.mismatches;
        } else if (d != 0) {
            ++score.mismatches;
            // Widened before squaring, because a difference of 4000000000 has a square of 1.6e19,
            // too large for 64 signed bits.
            const long double size = static_cast<long double>(d);
            score.sumOfSquares += size * size;
        }
        // A relaxed read is enough: an older, higher bound costs extra rows but drops no candidate
        // that belongs in the list. With a bound of 3 the fourth mismatch ends the scoring, while
        // a tie goes on.
        const long long bound = fit.bound.load(std::memory_order_relaxed);
        if (bound >= 0 && score.mismatches > bound) return false;
    }
    return true;
}

void runCandidates(SharedFit& fit) {
    const FitRequest& r = *fit.request;
    // The engine is thread_local, so each thread has to set up its own before its first candidate.
    engineStart(*r.settings, *r.keys);
    for (;;) {
        const long long at = fit.next.fetch_add(1);
        if (at >= static_cast<long long>(fit.order.size())) return;
        CandidateScore score;
        score.index = fit.order[static_cast<size_t>(at)];
        if (argumentAt(r.grid, score.index, score.value)) {
            engineSetMemory(r.field, score.value);
            if (scoreCandidate(fit, score)) {
                std::lock_guard<std::mutex> hold(fit.bestLock);
                fit.best.offer(score);
                // Stored while the lock is held, so an older bound cannot overwrite a newer one.
                fit.bound.store(fit.best.mismatchBound());
            }
        }
        // Counts every claimed index, also one without a value or given up; otherwise
        // showProgressUntilDone would wait for ever.
        fit.done.fetch_add(1);
    }
}

void showProgressUntilDone(SharedFit& fit, std::vector<std::thread>& workers) {
    const auto started = std::chrono::steady_clock::now();
    const long long total = static_cast<long long>(fit.order.size());
    bool shown = false;
    while (fit.done.load() < total) {
        std::this_thread::sleep_for(kProgressEvery);
        const auto elapsed = std::chrono::steady_clock::now() - started;
        if (elapsed < kProgressAfter) continue;
        const double seconds = std::chrono::duration<double>(elapsed).count();
        std::fprintf(stderr, "\r%s\033[K", progressLine(fit.done.load(), total, seconds, "values").c_str());
        std::fflush(stderr);
        shown = true;
    }
    // A full count does not mean the threads have returned, and they still use fit, so they are
    // joined here.
    for (std::thread& t : workers) t.join();
    if (shown) std::fputs("\r\033[K", stderr);
}

}  // namespace

std::vector<CandidateScore> runFit(const FitRequest& request) {
    SharedFit fit;
    fit.request = &request;
    fit.order = coarseToFineOrder(request.count);
    const int jobs = request.jobs < 1 ? 1 : request.jobs;
    std::vector<std::thread> workers;
    // std::ref is needed because a thread copies its arguments, and SharedFit with its mutex and
    // atomics cannot be copied.
    for (int j = 0; j < jobs; ++j) workers.emplace_back(runCandidates, std::ref(fit));
    if (request.showProgress) {
        showProgressUntilDone(fit, workers);
    } else {
        for (std::thread& t : workers) t.join();
    }
    return fit.best.best;
}

}  // namespace talmorix
