// Test helper: seeded random sexagesimal numbers in normal form, drawn from a
// mix of shapes that reach the places where the arithmetic goes wrong:
// full-width, short, tiny, near the top of the range, sparse, runs of 59.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "sexagesimal/sexagesimal_number.h"

namespace talmorix::testing {

// A property stops reporting after this many failing cases.
constexpr int kMaxReportedFailures = 5;

class RandomSexagesimal {
public:
    explicit RandomSexagesimal(uint64_t seed) : seed_(seed), engine_(seed) {}

    // Any normal-form number, zero now and then, either sign.
    SexagesimalNumber any();
    // A nonzero normal-form number whose first nonzero place is `leading`.
    SexagesimalNumber withLeadingPlace(int leading);
    // A uniform integer in [low, high].
    int between(int low, int high);
    bool coin() { return between(0, 1) == 1; }

    // "seed 0x…" to put in a failure message, with the case number.
    std::string where(int caseNumber) const;

private:
    int digit() { return between(0, 59); }
    int nonzeroDigit() { return between(1, 59); }
    // Fills places first ... last by one of the digit patterns.
    void fill(SexagesimalNumber& x, int first, int last);
    void randomSign(SexagesimalNumber& x);

    uint64_t seed_;
    std::mt19937_64 engine_;
};

}  // namespace talmorix::testing
