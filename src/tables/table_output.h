// The writers of a table: aligned text, tsv, csv and json. Each takes the
// columns and rows as texts, so every kind of table (computed, compared,
// ranked) goes through the same four.
#pragma once

#include <string>
#include <vector>

#include "notation/letter_numerals.h"

namespace talmorix {

enum class TableFormat { text, tsv, csv, json };

struct OutputColumn {
    std::string name;
    bool numeric = false;  // json writes it as a number; an empty text as null
    bool values = false;   // its cells are values, written in the table's numerals
    bool json = false;     // json writes its text as it is, an object's; an empty text as null
};

// The numerals the value columns are written in (digits as computed, or letters).
struct NumeralWriting {
    Numerals numerals = Numerals::digits;
    AbjadOrder abjad = AbjadOrder::eastern;
};

struct OutputTable {
    std::vector<OutputColumn> columns;
    std::vector<std::vector<std::string>> rows;  // one text per column
    NumeralWriting numerals;
};

// Text: "# " and `settingsLine`, "# " and the column names, then the rows in
// columns two blanks apart (a file --compare reads back). Tsv and csv: the
// rows alone (csv quotes a text that holds a comma, a quote or a line
// break). Json: one object, {"settings": `settingsJson`, "entries": [...]},
// each entry an object named by the columns; `settingsJson` is an object's
// text already.
std::string writeTable(const OutputTable& table, TableFormat format, const std::string& settingsLine,
                       const std::string& settingsJson);

// The same in pieces, for a table written as its rows are made: the head,
// each row's line (the first row's json differs), the end. A text table
// needs the widths of its columns first, from every row's texts.
struct TableShape {
    std::vector<OutputColumn> columns;
    TableFormat format = TableFormat::text;
    std::vector<int> widths;  // text: the widest name or text of each column
    NumeralWriting numerals;
};
TableShape tableShape(std::vector<OutputColumn> columns, TableFormat format, NumeralWriting numerals = {});
void widenColumns(TableShape& shape, const std::vector<std::string>& cells);
std::string tableHead(const TableShape& shape, const std::string& settingsLine, const std::string& settingsJson);
void appendTableRow(const TableShape& shape, const std::vector<std::string>& cells, bool firstRow, std::string& out);
std::string tableEnd(const TableShape& shape, bool anyRows);

// A value's cell in `numerals`: as it is where the letters cannot write it
// (an error, a decimal fraction, an integer part above 359).
std::string valueCell(const NumeralWriting& numerals, const std::string& text);

// A json string literal of `text` (UTF-8 kept, control characters escaped).
std::string jsonString(const std::string& text);
// A csv field: quoted where it holds a comma, a quote or a line break.
std::string csvField(const std::string& text);

// Characters of a UTF-8 text, for aligning columns.
int displayWidth(const std::string& text);

}  // namespace talmorix
