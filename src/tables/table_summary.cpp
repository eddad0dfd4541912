/*
 * Counts how compared entries turned out and writes the result as lines of text. summarizeTable
 * feeds each entry to addToSummary, which can also be called as entries are made, without keeping
 * them. The argument check is a separate step: checkArguments or checkArgumentCounts adds its
 * findings to the same TableSummary, and has to run before summaryLines for them to be shown.
 */
#include "tables/table_summary.h"

#include <algorithm>

#include "tables/argument_check.h"
#include "tables/node_interpolation.h"
#include "tables/table_compare.h"

namespace talmorix {

namespace {

// A long list names its first kListedArguments of `count` items and ends
// with the count of the rest.
std::string joined(const std::vector<std::string>& texts, long long count) {
    std::string out;
    const std::size_t listed = std::min(texts.size(), kListedArguments);
    for (std::size_t i = 0; i < listed; ++i) out += (out.empty() ? "" : ", ") + texts[i];
    // Taken from `count`, not from the number of texts: addToSummary stops storing texts at the
    // limit but goes on counting.
    const long long left = count - static_cast<long long>(listed);
    if (left > 0) out += " \u2026 and " + std::to_string(left) + " more";
    return out;
}

}  // namespace

void addToSummary(TableSummary& s, const ComparedEntry& e) {
    switch (e.status) {
        case EntryStatus::missing:
            ++s.missing;
            return;
        case EntryStatus::unreadable:
            ++s.unreadable;
            return;
        case EntryStatus::failed:
            ++s.failed;
            return;
        case EntryStatus::compared:
            break;
    }
    ++s.compared;
    // Only the size of d matters from here on, not its sign: d = -3 counts in `more` and can
    // become the largest.
    const WideInteger size = wideAbs(e.d);
    if (size == 0) {
        ++s.exact;
    } else if (size == 1) {
        ++s.offByOne;
    } else {
        ++s.more;
        if (s.moreArguments.size() < kListedArguments) s.moreArguments.push_back(listedArgument(e));
    }
    // Strictly greater, so the first of several equally large differences keeps its argument, and
    // a d of 0 does not set one.
    if (size > s.largest) {
        s.largest = size;
        s.largestArgument = e.argumentText;
    }
}

std::string listedArgument(const ComparedEntry& entry) { return entry.argumentText + " (" + markText(entry) + ")"; }

TableSummary summarizeTable(const std::vector<ComparedEntry>& entries) {
    TableSummary s;
    for (const ComparedEntry& e : entries) addToSummary(s, e);
    return s;
}

void checkArgumentCounts(TableSummary& summary, const std::vector<ArgumentCount>& arguments,
                         const std::function<std::string(long long row)>& name, Mode mode) {
    std::vector<WideInteger> counts;
    counts.reserve(arguments.size());
    for (const ArgumentCount& a : arguments) counts.push_back(a.count);
    for (const ArgumentOutOfStep& out : argumentsOutOfStep(counts)) {
        // `out.index` counts within `arguments`, which may lack some entries; `row` leads back to
        // the entry whose text is shown. If the second of three entries was left out, index 1 has
        // row 2.
        const ArgumentCount& a = arguments[out.index];
        std::string text = name(a.row) + (out.repeated ? " repeated" : "");
        if (out.suggested) text += " (" + valueText(argumentOfCount(out.suggestion, a.isDecimal), mode) + " by its place)";
        summary.argumentsOutOfStep.push_back(text);
    }
}

void checkArguments(TableSummary& summary, const std::vector<ComparedEntry>& entries, Mode mode) {
    std::vector<ArgumentCount> arguments;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ComparedEntry& e = entries[i];
        ArgumentCount a;
        // The order matters: argumentCount is asked only about an argument that was read, and it
        // fills a.count. An entry that fails either test takes no part in the check.
        if (!e.argumentRead || !argumentCount(e.argument, a.count)) continue;
        a.row = static_cast<long long>(i);
        a.isDecimal = e.argument.isDecimal;
        arguments.push_back(a);
    }
    checkArgumentCounts(summary, arguments, [&entries](long long row) { return entries[static_cast<size_t>(row)].argumentText; },
                        mode);
}

std::string outOfStepLine(const std::string& what, const std::vector<std::string>& outOfStep) {
    return what + " out of step: " + joined(outOfStep, static_cast<long long>(outOfStep.size()));
}

std::vector<std::string> summaryLines(const TableSummary& s) {
    std::vector<std::string> lines;
    std::string counts = "compared " + std::to_string(s.compared) + ", missing " + std::to_string(s.missing);
    // Compared and missing are shown even when 0, unreadable and failed only when there are some.
    if (s.unreadable > 0) counts += ", unreadable " + std::to_string(s.unreadable);
    if (s.failed > 0) counts += ", failed " + std::to_string(s.failed);
    lines.push_back(counts);
    lines.push_back("d = 0: " + std::to_string(s.exact) + ", |d| = 1: " + std::to_string(s.offByOne) +
                    ", |d| >= 2: " + std::to_string(s.more));
    if (s.more > 0) lines.push_back("|d| >= 2 at: " + joined(s.moreArguments, s.more));
    if (s.largest > 0)
        lines.push_back("largest |d|: " + wideText(s.largest) + " at " + s.largestArgument);
    else
        lines.push_back("largest |d|: 0");
    if (!s.argumentsOutOfStep.empty()) lines.push_back(outOfStepLine("arguments", s.argumentsOutOfStep));
    return lines;
}

}  // namespace talmorix
