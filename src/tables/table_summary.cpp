#include "tables/table_summary.h"

namespace talmorix {

namespace {

// A long list ends with the count of what it leaves out.
std::string joined(const std::vector<std::string>& texts, long long count) {
    std::string out;
    for (const std::string& t : texts) out += (out.empty() ? "" : ", ") + t;
    const long long left = count - static_cast<long long>(texts.size());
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
    const WideInteger size = wideAbs(e.d);
    if (size == 0) {
        ++s.exact;
    } else if (size == 1) {
        ++s.offByOne;
    } else {
        ++s.more;
        if (s.moreArguments.size() < kListedArguments) s.moreArguments.push_back(e.argumentText + " (" + markText(e) + ")");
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

std::vector<std::string> summaryLines(const TableSummary& s) {
    std::vector<std::string> lines;
    std::string counts = "compared " + std::to_string(s.compared) + ", missing " + std::to_string(s.missing);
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
    return lines;
}

}  // namespace talmorix
