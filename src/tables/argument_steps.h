// Arguments stepped from a first to a last value (both included), exactly in
// the chosen number system: the i-th is first + i × step, never a running
// sum, so no error gathers along a long table.
#pragma once

#include <string>
#include <vector>

#include "notation/value_reader.h"
#include "tables/exact_units.h"
#include "tables/table_settings.h"

namespace talmorix {

// A decimal range as its texts write it, in units of one power of ten: the
// i-th argument is (first + i × step) × 10^exponent before its one rounding
// to 80 bits, so it is the value its decimal text gives when typed.
struct DecimalSteps {
    WideInteger first = 0;
    WideInteger last = 0;
    WideInteger step = 0;
    int exponent = 0;
};

struct ArgumentRange {
    TableValue from;
    TableValue to;
    TableValue step;
    DecimalSteps decimal;  // of a decimal range, from readDecimalSteps
};

// The decimal range's texts as counts of one power of ten; false, and why,
// when one of them needs more digits than the counts hold.
bool readDecimalSteps(const ValueReading& from, const ValueReading& to, const ValueReading& step, DecimalSteps& steps,
                      std::string& why);

constexpr long long kMostEntries = 1000000;

struct StepCount {
    bool ok = false;
    long long count = 0;
    std::string why;  // when !ok
};

// How many arguments the range holds; refused for a zero step, a step that
// leads away from `to`, or more than `most` arguments.
StepCount countSteps(const ArgumentRange& range, long long most = kMostEntries);

// from + i × step. False when it does not fit the number system.
bool argumentAt(const ArgumentRange& range, long long i, TableValue& value);
// Whether each of the first `count` arguments fits the number system.
bool rangeFits(const ArgumentRange& range, long long count);

}  // namespace talmorix
