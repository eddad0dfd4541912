/*
 * Writes the cell screen out as text: its characters row by row as UTF-8, or its colours as a map
 * of hexadecimal digits.
 */
#include "terminal/screen_text.h"

#include <cstdint>

#include "terminal/code_page.h"
#include "terminal/terminal_rows.h"

namespace talmorix {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr uint8_t kPaletteMask = 0x0F;

void appendUtf8(std::string& out, char32_t u) {
    char bytes[kLongestUtf8];
    out.append(bytes, static_cast<std::size_t>(encodeUtf8(u, bytes)));
}

void appendColourRows(std::string& out, const CellScreen& screen, uint8_t Cell::*colour) {
    for (const auto& row : screen.cells) {
        // The mask keeps the index within the 16 digits: 0x1F is written as F.
        for (const Cell& cell : row) out += kHexDigits[(cell.*colour) & kPaletteMask];
        out += '\n';
    }
}

}  // namespace

// `row` counts from 1 and is not checked here.
std::string screenRowText(const CellScreen& screen, int row) {
    std::string out;
    for (const Cell& cell : screen.cells[row - 1]) appendUtf8(out, cell.character);
    return out;
}

std::string screenText(const CellScreen& screen) { return screenTextOn(screen, kScreenRows); }

std::string screenTextOn(const CellScreen& screen, int terminalRows) {
    std::string out;
    for (int row = 1; row <= kScreenRows; ++row) {
        // A row the terminal does not show leaves no line, not even an empty one.
        if (terminalRowOf(row, terminalRows) == 0) continue;
        std::string line = screenRowText(screen, row);
        // On a row of blanks find_last_not_of gives npos, and npos + 1 is 0, so the whole line is
        // erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        out += '\n';
    }
    return out;
}

std::string screenColourMap(const CellScreen& screen) {
    std::string out = "foreground:\n";
    appendColourRows(out, screen, &Cell::foreground);
    out += "background:\n";
    appendColourRows(out, screen, &Cell::background);
    return out;
}

}  // namespace talmorix
