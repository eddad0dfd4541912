// What a compared table comes to: how many entries agree, how many differ
// by one unit of the last place and by more, and where.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/compared_entry.h"

namespace talmorix {

struct TableSummary {
    long long compared = 0;
    long long missing = 0;
    long long unreadable = 0;
    long long failed = 0;
    long long exact = 0;     // d = 0
    long long offByOne = 0;  // |d| = 1
    long long more = 0;      // |d| >= 2
    std::vector<std::string> moreArguments;  // with their marks: "17 (**[2])"
    WideInteger largest = 0;                // |d|
    std::string largestArgument;
    // The arguments out of step with their neighbours or repeated, each with
    // the argument its place suggests: "71 (17 by its place)".
    std::vector<std::string> argumentsOutOfStep;
};

TableSummary summarizeTable(const std::vector<ComparedEntry>& entries);
// One entry more, for a table summed up as it is written.
void addToSummary(TableSummary& summary, const ComparedEntry& entry);

// The argument column checked: entries whose argument was read, in order,
// in `mode`'s notation.
void checkArguments(TableSummary& summary, const std::vector<ComparedEntry>& entries, Mode mode);

// The summary as lines of text, without line breaks.
std::vector<std::string> summaryLines(const TableSummary& summary);

}  // namespace talmorix
