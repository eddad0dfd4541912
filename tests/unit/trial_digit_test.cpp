// The integer shortcut of division's trial digit must give the digit that the
// floating-point quotient cut toward zero gives, for every remainder lead.
#include <gtest/gtest.h>

#include <cstdint>

#include "random_sexagesimal.h"
#include "sexagesimal/trial_digit.h"

namespace talmorix {
namespace {

// The working remainder's top place stays below 60 × 61.
constexpr int64_t kLargestTop = 60 * 61;
// Around 2^20 / 60 the shortcut hands over to the floating point.
constexpr int64_t kHandOverTop = (int64_t{1} << 20) / 60;

struct DivisorLead {
    int d4;
    int d3;
};

int countDisagreements(const DivisorLead& lead, int64_t firstTop, int64_t lastTop) {
    const TrialDivisor trial = sexTrialDivisor(lead.d4, lead.d3);
    int disagreements = 0;
    for (int64_t top = firstTop; top <= lastTop; ++top)
        for (int second = 0; second < 60; ++second)
            if (sexQuickTrialDigit(top, second, trial) != sexTrialDigit(top, second, trial.lead))
                ++disagreements;
    return disagreements;
}

TEST(TrialDigit, ShortcutAgreesForEveryRemainderLead) {
    const DivisorLead edges[] = {{1, 0}, {1, 1}, {1, 59}, {2, 0}, {7, 13}, {30, 0},
                                 {59, 59}, {60, 0}, {60, 59}};
    for (const DivisorLead& lead : edges)
        EXPECT_EQ(countDisagreements(lead, 0, kLargestTop), 0) << lead.d4 << "," << lead.d3;

    testing::RandomSexagesimal random(0x7121A1ULL);
    for (int n = 0; n < 8; ++n) {
        const DivisorLead lead{random.between(1, 60), random.between(0, 59)};
        EXPECT_EQ(countDisagreements(lead, 0, kLargestTop), 0) << lead.d4 << "," << lead.d3;
    }
}

TEST(TrialDigit, ShortcutAgreesWhereItHandsOver) {
    for (const DivisorLead& lead : {DivisorLead{1, 0}, DivisorLead{13, 47}, DivisorLead{60, 59}})
        EXPECT_EQ(countDisagreements(lead, kHandOverTop - 2, kHandOverTop + 2), 0) << lead.d4;
}

// At a whole ratio the floating point decides: (8 + 53/60 + 1/60) ÷ (1 + 29/60)
// is 6 exactly but rounds just below it, so the trial digit is 5.
TEST(TrialDigit, WholeRatiosAreLeftToTheFloatingPoint) {
    const TrialDivisor trial = sexTrialDivisor(1, 29);  // M = 89, n = 534 = 6 × 89
    EXPECT_EQ(sexTrialDigit(8, 53, trial.lead), 5);
    EXPECT_EQ(sexQuickTrialDigit(8, 53, trial), 5);
    EXPECT_EQ(sexQuickTrialDigit(8, 54, trial), 6);  // n = 535: the integer quotient
    EXPECT_EQ(sexQuickTrialDigit(0, 0, trial), 0);
}

}  // namespace
}  // namespace talmorix
