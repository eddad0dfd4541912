// The fit on the calculator's own engine and worker processes: a search
// from coarse to fine finds what the whole search finds, with the same
// intervals, on a grid small enough for both.
#include "table_command/table_fit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sexagesimal/constants.h"
#include "system/key_script.h"
#include "tables/table_file.h"

namespace talmorix {
namespace {

TableValue sexagesimal(const SexagesimalNumber& x) {
    TableValue v;
    v.sexagesimal = x;
    return v;
}

// The count is derived from the grid by countSteps and not passed in, so it cannot disagree with
// the ends and the step given here. Fill the grid first: counting before from, to and step are set
// would count a different grid.
FitParameter parameter(int field, const SexagesimalNumber& from, const SexagesimalNumber& to,
                       const SexagesimalNumber& step) {
    FitParameter p;
    p.field = field;
    p.grid.from = sexagesimal(from);
    p.grid.to = sexagesimal(to);
    p.grid.step = sexagesimal(step);
    p.count = countSteps(p.grid, kMostWholeGrid).count;
    return p;
}

TEST(TableFit, CoarseToFineFindsTheWholeSearchsBestOnTheEngine) {
    // A solar equation every 12 degrees at two places, e = 2;17,23 and the
    // apogee 71;13, one entry miscopied.
    TableSettings made;
    // With e in memory 1 and the apogee in memory 2, the keys work out the arc tangent of e·sin k
    // / (60 + e·cos k), where k is the argument less the apogee and is kept in memory 3.
    made.keys = "rc2 - st3 si rc1 * rc3 co rc1 * 60+ / ata";
    made.places = 2;
    const std::vector<Key> keys = parseKeyScript(made.keys).keys;
    MemorySetting e, apogee;
    e.field = 1;
    e.value = sexagesimal(sexFromPlaces({2}, {17, 23}));
    apogee.field = 2;
    apogee.value = sexagesimal(sexFromPlaces({71}, {13}));
    made.memory = {e, apogee};
    engineStart(made, keys);
    std::string text;
    for (int degrees = 0; degrees < 360; degrees += 12) {
        const TableValue x = sexagesimal(sexFromPlaces({degrees}));
        text += valueText(x, Mode::greek) + "\t" + valueText(engineRun(x).value, Mode::greek) + "\n";
    }
    // The seven characters replaced are the tab and "-1;13,", which makes the entry 0;5 too large
    // in size. If the text were not found, replace would throw on npos, so the table cannot go on
    // unspoilt.
    text.replace(text.find("\t-1;13,"), 7, "\t-1;18,");  // at 36
    std::vector<TableRow> rows;
    for (const TableFileLine& line : splitTableLines(text, kMostEntries).lines)
        rows.push_back(readTableRow(line, Mode::greek, 1));

    TableSettings settings = made;
    // The true e and apogee are taken out of the settings and the engine is started again, so the
    // fit cannot read the answer from memory.
    settings.memory.clear();
    engineStart(settings, keys);
    FitRequest request;
    request.settings = &settings;
    request.keys = &keys;
    request.rows = &rows;
    request.parameters = {parameter(1, sexFromPlaces({2}, {16, 50}), sexFromPlaces({2}, {18}), sexFromPlaces({0}, {0, 1})),
                          parameter(2, sexFromPlaces({70}, {50}), sexFromPlaces({71}, {30}), sexFromPlaces({0}, {1}))};
    // The request holds pointers to settings, keys and rows, so these locals have to outlive both
    // runFit calls.
    request.jobs = 4;
    for (FitCriterion criterion : {FitCriterion::errors, FitCriterion::squares, FitCriterion::minimax}) {
        SCOPED_TRACE(static_cast<int>(criterion));
        request.criterion = criterion;
        request.mostWholeGrid = kMostWholeGrid;
        const FitOutcome whole = runFit(request);
        // A limit of 0 leaves no grid small enough to be searched whole, which forces the coarse
        // search on the same request.
        request.mostWholeGrid = 0;
        const FitOutcome coarse = runFit(request);
        ASSERT_TRUE(whole.search.wholeGrid);
        ASSERT_FALSE(coarse.search.wholeGrid);
        ASSERT_FALSE(whole.search.ranked.empty());
        ASSERT_FALSE(coarse.search.ranked.empty());
        EXPECT_EQ(coarse.search.ranked.front().places, whole.search.ranked.front().places);
        EXPECT_LT(coarse.search.computed, whole.search.computed);
        ASSERT_EQ(coarse.search.intervals.size(), 2u);
        for (size_t p = 0; p < 2; ++p) {
            EXPECT_EQ(coarse.search.intervals[p].count, whole.search.intervals[p].count);
            EXPECT_EQ(coarse.search.intervals[p].low, whole.search.intervals[p].low);
            EXPECT_EQ(coarse.search.intervals[p].high, whole.search.intervals[p].high);
        }
        // A count of mismatches does not care how far off the miscopied entry is, so the true
        // parameters miss just that one row. The places count steps from the start of each grid:
        // 2;16,50 + 33 × 0;0,1 = 2;17,23 and 70;50 + 23 × 0;1 = 71;13.
        if (criterion == FitCriterion::errors) {
            EXPECT_EQ(whole.search.ranked.front().places, (GridPlaces{33, 23, 0, 0}));  // 2;17,23 and 71;13
            EXPECT_EQ(whole.search.ranked.front().mismatches, 1);
        }
    }
}

}  // namespace
}  // namespace talmorix
