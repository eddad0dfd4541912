#include "tables/table_output.h"

#include <algorithm>
#include <cstdio>

namespace talmorix {

namespace {

constexpr const char* kColumnGap = "  ";

std::string textTable(const OutputTable& table, const std::string& settingsLine) {
    std::vector<int> widths(table.columns.size(), 0);
    // The head line starts with "# ", so the first column is two wider there.
    for (size_t c = 0; c < table.columns.size(); ++c)
        widths[c] = displayWidth(table.columns[c].name) + (c == 0 ? 2 : 0);
    for (const auto& row : table.rows)
        for (size_t c = 0; c < row.size() && c < widths.size(); ++c) widths[c] = std::max(widths[c], displayWidth(row[c]));
    std::string out = "# " + settingsLine + "\n";
    // Each line is appended where it ends up: a long table is megabytes.
    std::size_t lineSize = 1;
    for (int width : widths) lineSize += static_cast<size_t>(width) + 2;
    out.reserve(out.size() + lineSize * (table.rows.size() + 1));
    const auto line = [&](const std::vector<std::string>& cells, bool head) {
        size_t last = cells.size();
        while (last > 0 && cells[last - 1].empty()) --last;  // no trailing blanks
        for (size_t c = 0; c < last; ++c) {
            int width = displayWidth(cells[c]);
            if (head && c == 0) {
                out += "# ";
                width += 2;
            }
            out += cells[c];
            if (c + 1 < last) {
                out.append(static_cast<size_t>(widths[c] - width), ' ');
                out += kColumnGap;
            }
        }
        out += '\n';
    };
    std::vector<std::string> names;
    for (const OutputColumn& column : table.columns) names.push_back(column.name);
    line(names, true);
    for (const auto& row : table.rows) line(row, false);
    return out;
}

std::string separatedTable(const OutputTable& table, bool csv) {
    std::string out;
    for (const auto& row : table.rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c > 0) out += csv ? ',' : '\t';
            out += csv ? csvField(row[c]) : row[c];
        }
        out += '\n';
    }
    return out;
}

std::string jsonTable(const OutputTable& table, const std::string& settingsJson) {
    std::string out = "{\"settings\": " + settingsJson + ",\n \"entries\": [";
    for (size_t r = 0; r < table.rows.size(); ++r) {
        out += r == 0 ? "\n  {" : ",\n  {";
        const auto& row = table.rows[r];
        for (size_t c = 0; c < table.columns.size() && c < row.size(); ++c) {
            if (c > 0) out += ", ";
            out += jsonString(table.columns[c].name) + ": ";
            if (!table.columns[c].numeric)
                out += jsonString(row[c]);
            else
                out += row[c].empty() ? "null" : row[c];
        }
        out += '}';
    }
    out += table.rows.empty() ? "]}\n" : "\n ]}\n";
    return out;
}

}  // namespace

int displayWidth(const std::string& text) {
    int width = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++width;
    return width;
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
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

std::string writeTable(const OutputTable& table, TableFormat format, const std::string& settingsLine,
                       const std::string& settingsJson) {
    switch (format) {
        case TableFormat::text:
            return textTable(table, settingsLine);
        case TableFormat::tsv:
            return separatedTable(table, false);
        case TableFormat::csv:
            return separatedTable(table, true);
        case TableFormat::json:
            break;
    }
    return jsonTable(table, settingsJson);
}

}  // namespace talmorix
