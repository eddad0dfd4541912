/*
 * Checks the tick marks that argumentTicks chooses for a range, notation, axis length and
 * character width. Each test passes its ticks through expectWellSpread, which holds the rules
 * common to all notations, and then looks at what is particular to its own range. greekValue turns
 * a label back into a number, so that the text can be compared with the tick's value.
 */
#include "tables/argument_axis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace talmorix {
namespace {

constexpr double kLength = 910;
constexpr double kCharacterWidth = 6.4;

std::vector<std::string> labels(const std::vector<AxisTick>& ticks) {
    std::vector<std::string> out;
    for (const AxisTick& t : ticks) out.push_back(t.label);
    return out;
}

// Round steps, evenly spaced, inside the range, labels apart on the axis.
void expectWellSpread(const std::vector<AxisTick>& ticks, double low, double high) {
    ASSERT_GE(ticks.size(), 2u);
    const double step = ticks[1].value - ticks[0].value;
    for (size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_GE(ticks[i].value, low - 1e-9);
        EXPECT_LE(ticks[i].value, high + 1e-9);
        if (i > 0) {
            EXPECT_NEAR(ticks[i].value - ticks[i - 1].value, step, step * 1e-9);
            const double apart = step / (high - low) * kLength;
            // Labels are taken as centred on their ticks, so neighbours need half of both widths:
            // "0" beside "180" needs 4 × 6.4 / 2 = 12.8. A zero or falling step makes apart no
            // more than 0 and fails here as well.
            const double halfWidths = (ticks[i].label.size() + ticks[i - 1].label.size()) * kCharacterWidth / 2;
            EXPECT_GT(apart, halfWidths) << ticks[i - 1].label << " and " << ticks[i].label;
        }
        EXPECT_EQ(ticks[i].label.find(' '), std::string::npos) << ticks[i].label;
    }
}

TEST(ArgumentAxis, WholeDegreesForAChordTableInEveryNotation) {
    const double low = -2.7, high = 182.7;  // 0;30 … 180 with a margin
    const auto greek = argumentTicks(low, high, Mode::greek, kLength, kCharacterWidth);
    expectWellSpread(greek, low, high);
    EXPECT_EQ(labels(greek).front(), "0");
    EXPECT_EQ(labels(greek).back(), "180");

    const auto sexagesimal = argumentTicks(low, high, Mode::sexagesimal, kLength, kCharacterWidth);
    expectWellSpread(sexagesimal, low, high);
    EXPECT_EQ(labels(sexagesimal).back(), "3,0;");  // as the table writes it: never to be read as 3;0
    bool hasNinety = false;
    // A step of 60 would also run evenly from 0 to 180 but miss 90, written 1,30; for 60 + 30.
    for (const AxisTick& t : sexagesimal) hasNinety |= t.value == 90 && t.label == "1,30;";
    EXPECT_TRUE(hasNinety);

    const auto zodiacal = argumentTicks(low, high, Mode::zodiacal, kLength, kCharacterWidth);
    expectWellSpread(zodiacal, low, high);

    const auto decimal = argumentTicks(low, high, Mode::decimal, kLength, kCharacterWidth);
    expectWellSpread(decimal, low, high);
}

// The value of a Greek-notation label such as "0;2,15".
double greekValue(const std::string& label) {
    const size_t semicolon = label.find(';');
    double value = std::stod(label.substr(0, semicolon));
    double unit = 1;
    // Each group weighs a sixtieth of the one before: "0;2,15" is 0 + 2/60 + 15/3600 = 0.0375. A
    // label without a semicolon skips the loop. In the last group next is npos, and substr cuts
    // the huge count at the end of the text.
    for (size_t at = semicolon; at != std::string::npos;) {
        const size_t next = label.find(',', at + 1);
        unit /= 60;
        value += unit * std::stod(label.substr(at + 1, next - at - 1));
        at = next;
    }
    return value;
}

TEST(ArgumentAxis, FractionsInSixtiethsWrittenExactly) {
    // 0;0,30 … 0;4: a step of whole sixtieths of a sixtieth, each label the tick's value.
    const auto ticks = argumentTicks(0.5 / 60, 4.0 / 60, Mode::greek, kLength, kCharacterWidth);
    expectWellSpread(ticks, 0.5 / 60, 4.0 / 60);
    const double step = ticks[1].value - ticks[0].value;
    EXPECT_NEAR(step * 3600, std::round(step * 3600), 1e-9);
    for (const AxisTick& t : ticks) {
        ASSERT_EQ(t.label.rfind("0;", 0), 0u) << t.label;
        EXPECT_NEAR(greekValue(t.label), t.value, 1e-12) << t.label;
    }
    EXPECT_EQ(labels(ticks).back(), "0;4");
}

TEST(ArgumentAxis, NegativeArgumentsCarryTheirSign) {
    const auto ticks = argumentTicks(-95, 95, Mode::greek, kLength, kCharacterWidth);
    expectWellSpread(ticks, -95, 95);
    EXPECT_EQ(ticks.front().label.front(), '-');
    bool hasZero = false;
    // The label is compared too because -0.0 == 0 holds, and a "-0" must not pass.
    for (const AxisTick& t : ticks) hasZero |= t.value == 0 && t.label == "0";
    EXPECT_TRUE(hasZero);
}

TEST(ArgumentAxis, ALongRangeOfDecimalArguments) {
    const auto ticks = argumentTicks(0, 2.5e6, Mode::decimal, kLength, kCharacterWidth);
    expectWellSpread(ticks, 0, 2.5e6);
    const double step = ticks[1].value - ticks[0].value;
    // Scales the step to its leading digit: 500000 has logarithm 5.69…, floor 5, which gives 5.
    // The 1e-12 keeps a power of ten whose logarithm falls just short of a whole number from
    // giving 10.
    const double leading = step / std::pow(10.0, std::floor(std::log10(step) + 1e-12));
    EXPECT_TRUE(std::fabs(leading - 1) < 1e-9 || std::fabs(leading - 2) < 1e-9 || std::fabs(leading - 5) < 1e-9)
        << step;
}

}  // namespace
}  // namespace talmorix
