// A long table's entries as the worker processes leave them: the same as
// from the calling process alone; a streamed table's rows in order.
#include "table_command/table_entries.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "system/key_script.h"
#include "sexagesimal/sexagesimal_number.h"
#include "tables/table_compare.h"

namespace talmorix {
namespace {

TEST(TableEntries, EntriesFromWorkersAreTheCallersOwn) {
    TableSettings settings;
    settings.keys = "ch";
    settings.radius = 60;
    const KeyScript script = parseKeyScript(settings.keys);
    ASSERT_TRUE(script.ok);
    engineStart(settings, script.keys);

    std::vector<TableValue> arguments(6000);
    for (size_t i = 0; i < arguments.size(); ++i) {
        arguments[i].sexagesimal.place(0) = static_cast<int16_t>(i / 60 % 200);
        arguments[i].sexagesimal.place(1) = static_cast<int16_t>(i % 60);
    }
    const ComputedEntries alone = computeEntries(arguments, 1, false);
    const ComputedEntries shared = computeEntries(arguments, 3, false);
    ASSERT_EQ(alone.count, arguments.size());
    ASSERT_EQ(shared.count, arguments.size());
    for (size_t i = 0; i < arguments.size(); ++i) {
        ASSERT_EQ(shared.entries[i].ok, alone.entries[i].ok) << "row " << i;
        EXPECT_EQ(valueText(shared.entries[i].value, Mode::greek), valueText(alone.entries[i].value, Mode::greek))
            << "row " << i;
    }
}

// A streamed table's rows: row i reads "i:w" with w the widest of the first
// pass, and row 5000 is longer than a chunk's room, so the caller makes it.
constexpr long long kStreamed = 10000;
constexpr long long kLong = 5000;

int measured(long long i) { return static_cast<int>(i * 7 % 1013); }

std::string streamedRow(long long i, int widest) {
    std::string row = std::to_string(i) + ":" + std::to_string(widest);
    if (i == kLong) row.append(70000, 'x');
    return row + "\n";
}

struct StreamedRun {
    std::string taken;
    std::vector<int> begunWith;
    int begun = 0;
    bool begunFirst = true;  // before any chunk
};

// `loseWorkerAt`: a worker (never the caller) that comes to this row dies.
StreamedRun streamTable(int jobs, long long loseWorkerAt = -1) {
    const pid_t caller = getpid();
    StreamedRun run;
    StreamedRows rows;
    rows.count = kStreamed;
    rows.widths = {3};
    rows.measure = [](long long first, long long end, std::vector<int>& widths) {
        for (long long i = first; i < end; ++i) widths[0] = std::max(widths[0], measured(i));
    };
    rows.begin = [&run](const std::vector<int>& widths) {
        ++run.begun;
        run.begunWith = widths;
        run.begunFirst = run.taken.empty();
    };
    rows.write = [&](long long first, long long end, const std::vector<int>& widths, std::string& to) {
        for (long long i = first; i < end; ++i) {
            if (i == loseWorkerAt && getpid() != caller) _exit(1);
            to += streamedRow(i, widths[0]);
        }
    };
    rows.take = [&run](std::string_view chunk) {
        run.taken += chunk;
        return true;
    };
    streamRows(rows, jobs, ProgressBar::hidden);
    return run;
}

TEST(TableEntries, StreamedRowsComeInOrderAfterTheWidestOfTheFirstPass) {
    int widest = 3;
    for (long long i = 0; i < kStreamed; ++i) widest = std::max(widest, measured(i));
    std::string expected;
    for (long long i = 0; i < kStreamed; ++i) expected += streamedRow(i, widest);
    // One process, several, and several of which one is lost after the head was written.
    for (const auto& [jobs, lost] : {std::pair<int, long long>{1, -1}, {4, -1}, {4, 7000}}) {
        const StreamedRun run = streamTable(jobs, lost);
        EXPECT_EQ(run.begun, 1) << jobs << " jobs, lost at " << lost;
        EXPECT_TRUE(run.begunFirst);
        EXPECT_EQ(run.begunWith, std::vector<int>{widest});
        EXPECT_TRUE(run.taken == expected) << jobs << " jobs, lost at " << lost << ": " << run.taken.size() << " bytes";
    }
}

// Once the output has gone, nothing more is handed on, on one process or
// several.
TEST(TableEntries, AStreamStopsWhenItsTakerWantsNoMore) {
    for (int jobs : {1, 4}) {
        StreamedRows rows;
        rows.count = 1000000;
        rows.begin = [](const std::vector<int>&) {};
        rows.write = [](long long first, long long end, const std::vector<int>&, std::string& to) {
            for (long long i = first; i < end; ++i) to += std::to_string(i) + "\n";
        };
        int chunks = 0;
        rows.take = [&chunks](std::string_view) { return ++chunks < 3; };
        streamRows(rows, jobs, ProgressBar::hidden);
        EXPECT_EQ(chunks, 3) << jobs << " jobs";
    }
}

}  // namespace
}  // namespace talmorix
