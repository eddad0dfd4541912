#include "tables/differences.h"

#include "tables/exact_units.h"
#include "tables/table_compare.h"

namespace talmorix {

namespace {

// a - b, false when it does not fit.
bool difference(const ColumnValue& a, const ColumnValue& b, ColumnValue& out) {
    out = ColumnValue{};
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

ColumnDifferences columnDifferences(const std::vector<ColumnValue>& column, Mode mode) {
    ColumnDifferences result;
    std::vector<ColumnValue> first(column.size());
    for (size_t i = 1; i < column.size(); ++i) difference(column[i], column[i - 1], first[i]);
    result.first.resize(column.size());
    result.second.resize(column.size());
    for (size_t i = 1; i < column.size(); ++i) result.first[i] = textOf(first[i], mode);
    for (size_t i = 2; i < column.size(); ++i) {
        ColumnValue second;
        difference(first[i], first[i - 1], second);
        result.second[i] = textOf(second, mode);
    }
    return result;
}

}  // namespace talmorix
