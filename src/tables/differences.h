// First and second differences down a column of values: constant first
// differences show where a table was filled by linear interpolation.
#pragma once

#include <string>
#include <vector>

#include "tables/table_settings.h"

namespace talmorix {

struct ColumnValue {
    bool known = false;  // false for a missing, unreadable or failed value
    TableValue value;
};

struct ColumnDifferences {
    std::vector<std::string> first;   // value i - value i-1, "" where either is unknown
    std::vector<std::string> second;  // first i - first i-1
};

// The texts in `mode`; the first row has no first difference, the first two
// no second.
ColumnDifferences columnDifferences(const std::vector<ColumnValue>& column, Mode mode);

// One row's, from its value and the two before it (nullptr where the column
// has none), for a column written as it is made.
struct RowDifferences {
    std::string first;
    std::string second;
};
RowDifferences rowDifferences(const ColumnValue* twoBefore, const ColumnValue* oneBefore, const ColumnValue& value,
                              Mode mode);

}  // namespace talmorix
