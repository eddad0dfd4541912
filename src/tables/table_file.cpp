/*
 * Cuts a table's text into entry lines and those into columns, all of them views, so the text must
 * outlive every result. Finding and splitting are separate steps: findTableLines notes where each
 * entry line starts, tableLineAt splits one such line when it is wanted, and splitTableLines does
 * both for the whole text. chooseColumns can then narrow a wider line to its argument and value.
 */
#include "tables/table_file.h"

namespace talmorix {

namespace {

// The carriage return counts as a blank, so a line ending in \r\n reads like one ending in \n.
constexpr std::string_view kBlanks = " \t\r";

std::string_view trimmed(std::string_view s) {
    const size_t first = s.find_first_not_of(kBlanks);
    // For a string of blanks alone, first is npos and substr would throw, hence the early return.
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

void splitAtTabs(std::string_view line, std::vector<std::string_view>& columns) {
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        columns.push_back(trimmed(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start)));
        if (tab == std::string_view::npos) return;
        start = tab + 1;
    }
}

// Two or more blanks in a row end a column; one blank belongs to the value
// (`1 24 51 10`).
void splitAtBlankRuns(std::string_view line, std::vector<std::string_view>& columns) {
    size_t start = 0;
    size_t at = 0;
    while (at < line.size()) {
        // The whole run is passed over, so three blanks end a column just as two do and no empty
        // column arises: `1 24   51` gives `1 24` and `51`. Between tabs an empty column is kept.
        if (line[at] == ' ' && at + 1 < line.size() && line[at + 1] == ' ') {
            columns.push_back(trimmed(line.substr(start, at - start)));
            while (at < line.size() && line[at] == ' ') ++at;
            start = at;
        } else {
            ++at;
        }
    }
    columns.push_back(trimmed(line.substr(start)));
}

}  // namespace

bool chooseColumns(const TableFileLine& line, const ColumnChoice& choice, TableFileLine& chosen, std::string& why) {
    chosen.line = line.line;
    // Emptied first, so a reused chosen keeps nothing old. When only the value column is lacking,
    // it is left holding the argument alone.
    chosen.columns.clear();
    const int count = static_cast<int>(line.columns.size());
    if (choice.argument > count) {
        why = "no column " + std::to_string(choice.argument) + " for the argument";
        return false;
    }
    chosen.columns.push_back(line.columns[static_cast<size_t>(choice.argument - 1)]);
    if (choice.value > count) {
        why = "no column " + std::to_string(choice.value) + " for the value";
        return false;
    }
    chosen.columns.push_back(line.columns[static_cast<size_t>(choice.value - 1)]);
    return true;
}

bool isMissingValue(std::string_view text) { return text == "-" || text == "?"; }

TableLineStarts findTableLines(std::string_view text, long long most) {
    TableLineStarts result;
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trimmed(text.substr(start, end - start));
        // Skipped lines are counted too, so the number is the line's place in the whole text.
        ++number;
        if (!line.empty() && line.front() != '#') {
            // Tested only once a further entry line turns up: with most = 2, two entries followed
            // by blank or # lines leave tooMany false.
            if (static_cast<long long>(result.starts.size()) >= most) {
                result.tooMany = true;
                break;
            }
            // The offset is that of the untrimmed line; tableLineAt finds the same end and trims
            // again, so it must be given the same text.
            result.starts.push_back(TableLineStart{start, number});
        }
        start = end + 1;
    }
    return result;
}

TableFileLine tableLineAt(std::string_view text, const TableLineStart& start) {
    size_t end = text.find('\n', start.offset);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trimmed(text.substr(start.offset, end - start.offset));
    TableFileLine entry;
    entry.line = start.line;
    // A single tab decides for the whole line: blank runs in it then stay inside their columns.
    if (line.find('\t') != std::string_view::npos)
        splitAtTabs(line, entry.columns);
    else
        splitAtBlankRuns(line, entry.columns);
    return entry;
}

TableFileLines splitTableLines(std::string_view text, long long most) {
    const TableLineStarts starts = findTableLines(text, most);
    TableFileLines result;
    result.tooMany = starts.tooMany;
    result.lines.reserve(starts.starts.size());
    for (const TableLineStart& start : starts.starts) result.lines.push_back(tableLineAt(text, start));
    return result;
}

}  // namespace talmorix
