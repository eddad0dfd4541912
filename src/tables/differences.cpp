/*
 * Subtracts neighbouring values of a column, then neighbouring differences, and gives the results
 * as texts in the asked mode. columnDifferences calls rowDifferences for each row from the second
 * on, so a column written row by row gets the same texts as a whole one.
 */
#include "tables/differences.h"

#include <utility>

#include "tables/exact_units.h"
#include "tables/table_compare.h"

namespace talmorix {

namespace {

// a - b, false when it does not fit.
bool difference(const ColumnValue& a, const ColumnValue& b, ColumnValue& out) {
    out = ColumnValue{};
    // An unknown operand, or a decimal against a sexagesimal, leaves out unknown yet returns true;
    // false is kept for a sexagesimal result that numberOfUnits refuses. The callers here go by
    // out.known alone, so each case ends as an empty text.
    if (!a.known || !b.known || a.value.isDecimal != b.value.isDecimal) return true;
    out.value.isDecimal = a.value.isDecimal;
    if (a.value.isDecimal) {
        out.value.decimal = a.value.decimal - b.value.decimal;
        out.known = true;
        return true;
    }
    out.known = numberOfUnits(unitsOf(a.value.sexagesimal) - unitsOf(b.value.sexagesimal), out.value.sexagesimal);
    return out.known;
}

std::string textOf(const ColumnValue& v, Mode mode) { return v.known ? valueText(v.value, mode) : ""; }

}  // namespace

RowDifferences rowDifferences(const ColumnValue* twoBefore, const ColumnValue* oneBefore, const ColumnValue& value,
                              Mode mode) {
    RowDifferences texts;
    if (!oneBefore) return texts;
    ColumnValue first;
    difference(value, *oneBefore, first);
    texts.first = textOf(first, mode);
    if (!twoBefore) return texts;
    ColumnValue firstBefore, second;
    difference(*oneBefore, *twoBefore, firstBefore);
    // For the decimals 1, 4, 9 the first differences are 5 and 3 and the second is 2; an unknown
    // first difference makes the second blank too.
    difference(first, firstBefore, second);
    texts.second = textOf(second, mode);
    return texts;
}

ColumnDifferences columnDifferences(const std::vector<ColumnValue>& column, Mode mode) {
    ColumnDifferences result;
    result.first.resize(column.size());
    result.second.resize(column.size());
    for (size_t i = 1; i < column.size(); ++i) {
        RowDifferences row = rowDifferences(i >= 2 ? &column[i - 2] : nullptr, &column[i - 1], column[i], mode);
        result.first[i] = std::move(row.first);
        result.second[i] = std::move(row.second);
    }
    return result;
}

}  // namespace talmorix
