#include "tables/table_summary.h"

#include "tables/argument_check.h"
#include "tables/node_interpolation.h"
#include "tables/table_compare.h"

namespace talmorix {

namespace {

std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts) out += (out.empty() ? "" : ", ") + t;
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
    const WideInteger size = wideAbs(e.d);
    if (size == 0) {
        ++s.exact;
    } else if (size == 1) {
        ++s.offByOne;
    } else {
        ++s.more;
        s.moreArguments.push_back(e.argumentText + " (" + markText(e) + ")");
    }
    if (size > s.largest) {
        s.largest = size;
        s.largestArgument = e.argumentText;
    }
}

TableSummary summarizeTable(const std::vector<ComparedEntry>& entries) {
    TableSummary s;
    for (const ComparedEntry& e : entries) addToSummary(s, e);
    return s;
}

void checkArguments(TableSummary& summary, const std::vector<ComparedEntry>& entries, Mode mode) {
    std::vector<WideInteger> counts;
    std::vector<const ComparedEntry*> read;
    for (const ComparedEntry& e : entries) {
        WideInteger count = 0;
        if (e.status == EntryStatus::unreadable || !argumentCount(e.argument, count)) continue;
        counts.push_back(count);
        read.push_back(&e);
    }
    for (const ArgumentOutOfStep& out : argumentsOutOfStep(counts)) {
        std::string text = read[out.index]->argumentText + (out.repeated ? " repeated" : "");
        if (out.suggested) text += " (" + valueText(argumentOfCount(out.suggestion, read[out.index]->argument.isDecimal), mode) + " by its place)";
        summary.argumentsOutOfStep.push_back(text);
    }
}

std::vector<std::string> summaryLines(const TableSummary& s) {
    std::vector<std::string> lines;
    std::string counts = "compared " + std::to_string(s.compared) + ", missing " + std::to_string(s.missing);
    if (s.unreadable > 0) counts += ", unreadable " + std::to_string(s.unreadable);
    if (s.failed > 0) counts += ", failed " + std::to_string(s.failed);
    lines.push_back(counts);
    lines.push_back("d = 0: " + std::to_string(s.exact) + ", |d| = 1: " + std::to_string(s.offByOne) +
                    ", |d| >= 2: " + std::to_string(s.more));
    if (s.more > 0) lines.push_back("|d| >= 2 at: " + joined(s.moreArguments));
    if (s.largest > 0)
        lines.push_back("largest |d|: " + wideText(s.largest) + " at " + s.largestArgument);
    else
        lines.push_back("largest |d|: 0");
    if (!s.argumentsOutOfStep.empty()) lines.push_back("arguments out of step: " + joined(s.argumentsOutOfStep));
    return lines;
}

}  // namespace talmorix
