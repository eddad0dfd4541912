// One line of a transcribed table read, and compared with the value the key
// program computed for its argument.
#pragma once

#include <string>
#include <vector>

#include "tables/compared_entry.h"
#include "tables/last_place.h"
#include "tables/table_file.h"
#include "tables/table_settings.h"

namespace talmorix {

// What the key program gave for an argument.
struct ComputedValue {
    bool ok = false;
    TableValue value;
    std::string message;  // when !ok
};

struct TableRow {
    ComparedEntry entry;  // line, argument, texts, places; status missing or unreadable when so
    TableValue table;     // the table value, when there is one
    std::string why;  // when unreadable: what is wrong with the line
};

// Reads the argument and the table value of a line in `mode`.
TableRow readTableRow(const TableFileLine& line, Mode mode, int integerGroups, const NumeralReading& letters = {});
// The same from the chosen columns of a wider line.
TableRow readTableRow(const TableFileLine& line, const ColumnChoice& choice, Mode mode, int integerGroups,
                      const NumeralReading& letters = {});

// Fills in the computed text at the table value's precision, d and the mark.
void compareRow(TableRow& row, const ComputedValue& computed, Mode mode, PlaceCut cut);

// Each compared row with |d| >= 2 given the reading that explains it and
// its mark's place, against the scatter of the rows' d; the rows in the
// table's order, so that the lines beside a row are its neighbours.
void emendRows(std::vector<TableRow>& rows, Mode mode, bool degrees);

// d alone, for ranking candidates; false when the entry cannot be compared
// (the computation failed, or the values are of different systems).
bool rowDifference(const TableRow& row, const TableValue& computed, PlaceCut cut, WideInteger& d);

// The precision of the entry's table value.
WrittenPrecision precisionOf(const ComparedEntry& entry);

// The text of a value in `mode` (decimal values in decimal notation).
std::string valueText(const TableValue& value, Mode mode);
// The same with at least `places` fractional places written, trailing zero
// places included, so that a value cut to those places reads back with them.
std::string valueTextAtPlaces(const TableValue& value, Mode mode, int places);
// A sexagesimal value rounded to a written precision (halves away from
// zero) and written as a table value of that precision is: a Chinese one
// with its places after f, the decimals of the last place after a point.
std::string sexagesimalTextAtPrecision(const SexagesimalNumber& x, WrittenPrecision precision, Mode mode);

}  // namespace talmorix
