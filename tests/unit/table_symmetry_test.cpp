// The relations a table's values satisfy for most entries, with the pairs
// that break them.
#include "tables/table_symmetry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace talmorix {
namespace {

std::string relations(const std::vector<SymmetryEntry>& entries, WideInteger turn) {
    std::string text;
    for (const SymmetryRelation& r : tableSymmetries(entries, turn)) {
        text += r.kind == SymmetryKind::mirror ? "f(" + std::to_string(static_cast<long>(r.shift)) + "-x)="
                                               : "f(x+" + std::to_string(static_cast<long>(r.shift)) + ")=";
        text += std::string(r.negated ? "-f" : "f") + "+" + std::to_string(static_cast<long>(r.k)) + " " +
                std::to_string(r.holding) + "/" + std::to_string(r.pairs);
        for (const auto& [x, y] : r.breaking)
            text += " " + std::to_string(static_cast<long>(entries[x].argument)) + "~" +
                    std::to_string(static_cast<long>(entries[y].argument));
        text += "; ";
    }
    return text;
}

// Sines of 0 to 360 by 10 in whole thousandths, one value miscopied at 20:
// the mirror at 180, the mirror at 360 (the range too) and the half turn,
// each broken by the pairs holding 20.
TEST(TableSymmetry, FindsASineTablesRelationsAndThePairsThatBreakThem) {
    std::vector<SymmetryEntry> sines;
    for (int x = 0; x <= 360; x += 10)
        sines.push_back({x, static_cast<WideInteger>(std::lround(1000 * std::sin(x * M_PI / 180)))});
    sines[2].value += 9;
    EXPECT_EQ(relations(sines, 360),
              "f(180-x)=f+0 8/9 20~160; f(360-x)=-f+0 17/18 20~340; f(x+180)=-f+0 18/19 20~200; ");
}

// A shift of the values is found as k; a table without symmetry has none.
TEST(TableSymmetry, AddsTheConstantAndFindsNothingInARisingTable) {
    std::vector<SymmetryEntry> shifted, rising;
    for (int x = 0; x <= 90; x += 10) {
        shifted.push_back({x, 500 + (x - 45) * (x - 45)});  // mirror at 90 (the range), k = 0
        rising.push_back({x, x * x * x});
    }
    EXPECT_EQ(relations(shifted, 0), "f(90-x)=f+0 5/5; ");
    std::vector<SymmetryEntry> periodic;
    const int pattern[] = {0, 9, 4, 1};
    for (int x = 0; x < 60; x += 5) periodic.push_back({x, pattern[x % 20 / 5] + x / 20 * 7});  // f(x + 20) = f(x) + 7
    EXPECT_EQ(relations(periodic, 80), "f(x+20)=f+7 8/8; f(x+40)=f+14 4/4; ");
    EXPECT_EQ(relations(rising, 360), "");
}

}  // namespace
}  // namespace talmorix
