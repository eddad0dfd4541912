/*
 * Turns columns and rows of texts into aligned text, tsv, csv or json, either all at once or piece
 * by piece. A TableShape carries the format, numerals and column widths through the steps:
 * tableShape starts it, widenColumns grows the widths, then tableHead, appendTableRow and tableEnd
 * write the output in that order. For text, every row has to pass through widenColumns before the
 * head is written, because head and rows are padded from the same widths. Measuring and writing
 * both convert cells through inNumerals, so the widths fit what is printed.
 */
#include "tables/table_output.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace talmorix {

namespace {

constexpr const char* kColumnGap = "  ";

// A text line: the cells in columns two blanks apart, no trailing blanks.
// The head line starts with "# ", so its first column is two wider there.
void appendTextLine(const std::vector<int>& widths, const std::vector<std::string>& cells, bool head, std::string& out) {
    // Empty cells at the end are dropped, and the last cell kept gets no padding; an empty cell
    // before it still does, which keeps the later columns in place.
    size_t last = cells.size();
    while (last > 0 && cells[last - 1].empty()) --last;
    for (size_t c = 0; c < last; ++c) {
        int width = displayWidth(cells[c]);
        if (head && c == 0) {
            out += "# ";
            width += 2;
        }
        out += cells[c];
        if (c + 1 < last) {
            // The widths must already cover this cell, as the cast would turn a negative
            // difference into a huge count. With a width of 5 and the cell "12", three blanks and
            // then the gap follow.
            out.append(static_cast<size_t>(widths[c] - width), ' ');
            out += kColumnGap;
        }
    }
    out += '\n';
}

// Empty cells are kept, trailing ones too, so the number of separators depends only on the number
// of cells.
void appendSeparatedLine(const std::vector<std::string>& cells, bool csv, std::string& out) {
    for (size_t c = 0; c < cells.size(); ++c) {
        if (c > 0) out += csv ? ',' : '\t';
        out += csv ? csvField(cells[c]) : cells[c];
    }
    out += '\n';
}

void appendJsonEntry(const std::vector<OutputColumn>& columns, const std::vector<std::string>& cells, bool first,
                     std::string& out) {
    // The comma goes before a later entry rather than after each one, so no entry has to know
    // whether another follows.
    out += first ? "\n  {" : ",\n  {";
    for (size_t c = 0; c < columns.size() && c < cells.size(); ++c) {
        if (c > 0) out += ", ";
        out += jsonString(columns[c].name) + ": ";
        if (columns[c].json)
            out += cells[c].empty() ? "null" : cells[c];
        else if (!columns[c].numeric)
            out += jsonString(cells[c]);
        else
            // JSON numbers take no plus sign ("+0.27" is 0.27).
            out += cells[c].empty() ? "null" : cells[c][0] == '+' ? cells[c].substr(1) : cells[c];
    }
    out += '}';
}

// The cells of the value columns in the table's numerals; a cell that is not
// a value the letters can write (an error, a decimal fraction) as it is.
const std::vector<std::string>& inNumerals(const TableShape& shape, const std::vector<std::string>& cells,
                                           std::vector<std::string>& converted) {
    // The result refers either to `cells` or to `converted`, so the caller must keep both alive
    // while it uses the result. Digits need no copy.
    if (shape.numerals.numerals == Numerals::digits) return cells;
    converted = cells;
    for (size_t c = 0; c < converted.size() && c < shape.columns.size(); ++c) {
        if (!shape.columns[c].values) continue;
        converted[c] = valueCell(shape.numerals, converted[c]);
    }
    return converted;
}

}  // namespace

std::string valueCell(const NumeralWriting& numerals, const std::string& text) {
    std::optional<std::string> letters = inLetterNumerals(text, numerals.numerals, numerals.abjad);
    return letters ? *letters : text;
}

int displayWidth(const std::string& text) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a letter of two bytes
    // adds 1.
    int width = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++width;
    return width;
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    // The bytes are taken as unsigned; as signed ones, those of a multi-byte character would
    // compare below 0x20 and be escaped as control characters.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

TableShape tableShape(std::vector<OutputColumn> columns, TableFormat format, NumeralWriting numerals) {
    TableShape shape;
    shape.numerals = numerals;
    shape.columns = std::move(columns);
    shape.format = format;
    // Sized from shape.columns, because `columns` has been moved from by now.
    shape.widths.assign(shape.columns.size(), 0);
    // The head line starts with "# ", so the first column is two wider there.
    for (size_t c = 0; c < shape.columns.size(); ++c)
        shape.widths[c] = displayWidth(shape.columns[c].name) + (c == 0 ? 2 : 0);
    return shape;
}

void widenColumns(TableShape& shape, const std::vector<std::string>& written) {
    std::vector<std::string> converted;
    const std::vector<std::string>& cells = inNumerals(shape, written, converted);
    for (size_t c = 0; c < cells.size() && c < shape.widths.size(); ++c)
        shape.widths[c] = std::max(shape.widths[c], displayWidth(cells[c]));
}

std::string tableHead(const TableShape& shape, const std::string& settingsLine, const std::string& settingsJson) {
    switch (shape.format) {
        case TableFormat::text: {
            std::string out = "# " + settingsLine + "\n";
            std::vector<std::string> names;
            for (const OutputColumn& column : shape.columns) names.push_back(column.name);
            appendTextLine(shape.widths, names, true, out);
            return out;
        }
        case TableFormat::tsv:
        case TableFormat::csv:
            return "";
        case TableFormat::json:
            break;
    }
    // The object and its entries array stay open here; tableEnd closes both.
    return "{\"settings\": " + settingsJson + ",\n \"entries\": [";
}

void appendTableRow(const TableShape& shape, const std::vector<std::string>& written, bool firstRow, std::string& out) {
    std::vector<std::string> converted;
    const std::vector<std::string>& cells = inNumerals(shape, written, converted);
    switch (shape.format) {
        case TableFormat::text:
            appendTextLine(shape.widths, cells, false, out);
            return;
        case TableFormat::tsv:
            appendSeparatedLine(cells, false, out);
            return;
        case TableFormat::csv:
            appendSeparatedLine(cells, true, out);
            return;
        case TableFormat::json:
            break;
    }
    appendJsonEntry(shape.columns, cells, firstRow, out);
}

std::string tableEnd(const TableShape& shape, bool anyRows) {
    if (shape.format != TableFormat::json) return "";
    // Without rows the array closes on the line that opened it, giving "entries": []}.
    return anyRows ? "\n ]}\n" : "]}\n";
}

std::string writeTable(const OutputTable& table, TableFormat format, const std::string& settingsLine,
                       const std::string& settingsJson) {
    TableShape shape = tableShape(table.columns, format, table.numerals);
    // The other formats do not use the widths, so only text needs this extra pass over the rows.
    if (format == TableFormat::text)
        for (const auto& row : table.rows) widenColumns(shape, row);
    std::string out = tableHead(shape, settingsLine, settingsJson);
    for (size_t r = 0; r < table.rows.size(); ++r) appendTableRow(shape, table.rows[r], r == 0, out);
    return out + tableEnd(shape, !table.rows.empty());
}

}  // namespace talmorix
