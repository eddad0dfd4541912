// What the errors against the true value come to: e of every entry summed up
// as mean, spread, extremes and the share of correctly rounded entries, the
// same by equal parts of the arguments' span, and a histogram in tenths.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace talmorix {

// One entry's e, with its argument as a number and its row.
struct TruePoint {
    double argument = 0;
    double e = 0;
    long long row = 0;
};

struct TrueErrors {
    std::vector<TruePoint> points;
    long long failed = 0;  // entries whose true value could not be computed
};

// e as written in a row: signed, two decimals ("+0.27").
std::string errorText(double e);

// The summary's lines, without line breaks. `againstTable`: e is the table
// value's (else the computed value's); `argumentText` gives a row's argument.
std::vector<std::string> trueSummaryLines(const TrueErrors& errors, int ranges, bool againstTable,
                                          const std::function<std::string(long long row)>& argumentText);

}  // namespace talmorix
