// Filling a table between its nodes as a scribe would, in exact counts of
// the last place.
#include "tables/node_interpolation.h"

#include <gtest/gtest.h>

#include <vector>

namespace talmorix {
namespace {

struct FillCase {
    Interpolation scheme;
    PlaceCut cut;
    std::vector<WideInteger> nodes;     // k, k+1 (, k+2)
    std::vector<WideInteger> expected;  // j = 0 ... n - 1 of n = expected.size()
};

// 10 units over 6 steps is 1 each and 4 left over; halves of the linear
// fill round away from zero or are truncated toward it; a falling run
// spreads its units downward.
TEST(NodeInterpolation, FillsEachStepAsTheSchemeSays) {
    const FillCase cases[] = {
        {Interpolation::linear, PlaceCut::round, {100, 110}, {100, 102, 103, 105, 107, 108}},
        {Interpolation::linear, PlaceCut::truncate, {100, 110}, {100, 101, 103, 105, 106, 108}},
        {Interpolation::linear, PlaceCut::round, {-100, -110}, {-100, -102, -103, -105, -107, -108}},
        {Interpolation::distributedFirst, PlaceCut::round, {100, 110}, {100, 102, 104, 106, 108, 109}},
        {Interpolation::distributedLast, PlaceCut::round, {100, 110}, {100, 101, 102, 104, 106, 108}},
        {Interpolation::distributedFirst, PlaceCut::round, {110, 100}, {110, 108, 106, 104, 102, 101}},
        {Interpolation::distributedLast, PlaceCut::round, {110, 100}, {110, 109, 108, 106, 104, 102}},
        // Second difference 12 over 4 steps: j(j - 4)/32 * 12 is -1.125, -1.5, -1.125.
        {Interpolation::quadratic, PlaceCut::round, {0, 40, 92}, {0, 9, 19, 29}},
        {Interpolation::quadratic, PlaceCut::truncate, {0, 40, 92}, {0, 8, 18, 28}},
    };
    for (const FillCase& c : cases) {
        const WideInteger n = static_cast<WideInteger>(c.expected.size());
        std::vector<WideInteger> got;
        for (WideInteger j = 0; j < n; ++j) got.push_back(interpolatedCount(c.scheme, c.nodes.data(), j, n, c.cut));
        EXPECT_EQ(got, c.expected) << interpolationName(c.scheme) << (c.cut == PlaceCut::round ? " rounded" : " truncated");
    }
}

// The distributed fills reach the next node exactly and never step by more
// than one unit above the even share, whatever the difference.
TEST(NodeInterpolation, DistributedStepsDifferByAtMostOneUnit) {
    for (Interpolation scheme : {Interpolation::distributedFirst, Interpolation::distributedLast})
        for (WideInteger n = 1; n <= 12; ++n)
            for (WideInteger difference = -30; difference <= 30; ++difference) {
                const WideInteger nodes[2] = {500, 500 + difference};
                WideInteger before = 500, least = 1000, most = -1000;
                for (WideInteger j = 1; j <= n; ++j) {
                    const WideInteger value = interpolatedCount(scheme, nodes, j == n ? 0 : j, n, PlaceCut::round);
                    const WideInteger step = (j == n ? nodes[1] : value) - before;
                    least = std::min(least, step);
                    most = std::max(most, step);
                    before = j == n ? nodes[1] : value;
                }
                EXPECT_LE(most - least, 1) << interpolationName(scheme) << " n " << static_cast<long>(n) << " difference "
                                           << static_cast<long>(difference);
            }
}

TEST(NodeInterpolation, PlacesAnArgumentAmongTheNodes) {
    const NodeGrid grid{60, 10};  // nodes at ..., -50, 10, 70, ...
    NodePosition p;
    ASSERT_TRUE(nodePosition(10, grid, 5, p));
    EXPECT_EQ(p.k, 0);
    EXPECT_EQ(p.j, 0);
    ASSERT_TRUE(nodePosition(45, grid, 5, p));
    EXPECT_EQ(p.k, 0);
    EXPECT_EQ(p.j, 7);
    EXPECT_EQ(p.n, 12);
    ASSERT_TRUE(nodePosition(-5, grid, 5, p)) << "before the offset: the node below it";
    EXPECT_EQ(p.k, -1);
    EXPECT_EQ(p.j, 9);
    EXPECT_FALSE(nodePosition(12, grid, 5, p)) << "between the table's steps";
    EXPECT_FALSE(nodePosition(10, NodeGrid{62, 10}, 5, p)) << "a spacing that is not a whole number of steps";
}

TEST(NodeInterpolation, ReadsTheSchemesByName) {
    Interpolation scheme = Interpolation::linear;
    ASSERT_TRUE(interpolationOfName("distributed", scheme));
    EXPECT_EQ(scheme, Interpolation::distributedFirst);
    for (Interpolation s : kScannedSchemes) {
        ASSERT_TRUE(interpolationOfName(interpolationName(s), scheme));
        EXPECT_EQ(scheme, s);
    }
    EXPECT_FALSE(interpolationOfName("cubic", scheme));
    EXPECT_EQ(commonStep({30, 40, 60, 50}), 10);
    EXPECT_EQ(commonStep({30}), 0);
}

}  // namespace
}  // namespace talmorix
