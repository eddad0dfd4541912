// The lines of a transcribed table: one entry per line, argument and value,
// the columns separated by a tab or, in a line without a tab, by two or more
// blanks. Blank lines and lines starting with "#" are skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talmorix {

struct TableFileLine {
    int line = 0;  // counted from 1
    std::vector<std::string_view> columns;  // views into the text
};

struct TableFileLines {
    std::vector<TableFileLine> lines;
    bool tooMany = false;  // more entries than asked for: the rest is not read
};

// The entry lines of `text`, at most `most` of them.
TableFileLines splitTableLines(std::string_view text, long long most);

// The same one line at a time, for a long table: where each entry line
// starts, then the line itself.
struct TableLineStart {
    std::size_t offset = 0;  // in the text
    int line = 0;            // counted from 1
};
struct TableLineStarts {
    std::vector<TableLineStart> starts;
    bool tooMany = false;
};
TableLineStarts findTableLines(std::string_view text, long long most);
TableFileLine tableLineAt(std::string_view text, const TableLineStart& start);

// Which columns of a wider file hold the argument and the value, counted
// from 1; 0 and 0 for a file of the two alone.
struct ColumnChoice {
    int argument = 0;
    int value = 0;
    bool given() const { return argument > 0; }
};

// The argument and value columns of `line` as a line of the two alone;
// false with `why` when the line has too few columns.
bool chooseColumns(const TableFileLine& line, const ColumnChoice& choice, TableFileLine& chosen, std::string& why);

// A table value that stands for no value: "-" or "?".
bool isMissingValue(std::string_view text);

}  // namespace talmorix
