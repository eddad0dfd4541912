// What a compared table comes to: how many entries agree, how many differ
// by one unit of the last place and by more, and where.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tables/compared_entry.h"

namespace talmorix {

// The entries with |d| >= 2 the summary names; the rest it counts.
constexpr std::size_t kListedArguments = 20;

struct TableSummary {
    long long compared = 0;
    long long missing = 0;
    long long unreadable = 0;
    long long failed = 0;
    long long exact = 0;     // d = 0
    long long offByOne = 0;  // |d| = 1
    long long more = 0;      // |d| >= 2
    std::vector<std::string> moreArguments;  // the first kListedArguments, with their marks: "17 (**[2])"
    WideInteger largest = 0;                 // |d|
    std::string largestArgument;
    // The arguments out of step with their neighbours or repeated, each with
    // the argument its place suggests: "71 (17 by its place)".
    std::vector<std::string> argumentsOutOfStep;
};

// An entry with |d| >= 2 as the summary lists it: "17 (**[2])".
std::string listedArgument(const ComparedEntry& entry);

TableSummary summarizeTable(const std::vector<ComparedEntry>& entries);
// One entry more, for a table summed up as it is written.
void addToSummary(TableSummary& summary, const ComparedEntry& entry);

// The argument column checked: entries whose argument was read, in order,
// in `mode`'s notation.
void checkArguments(TableSummary& summary, const std::vector<ComparedEntry>& entries, Mode mode);
// The same from each read argument's count, for a table not held: `name`
// gives the text of the argument of a row.
struct ArgumentCount {
    WideInteger count = 0;
    long long row = 0;
    bool isDecimal = false;
};
void checkArgumentCounts(TableSummary& summary, const std::vector<ArgumentCount>& arguments,
                         const std::function<std::string(long long row)>& name, Mode mode);

// The line naming the arguments out of step, `what` the arguments'
// name: "arguments out of step: 21 (12 by its place), 14 repeated".
std::string outOfStepLine(const std::string& what, const std::vector<std::string>& outOfStep);

// The summary as lines of text, without line breaks.
std::vector<std::string> summaryLines(const TableSummary& summary);

}  // namespace talmorix
