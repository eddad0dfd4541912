/*
 * Turns the differences d of compared entries into text maps, one character an entry, under a key
 * line that explains the signs. Single entries go through mapCharacter; the map writers then cut
 * the character strings into lines, pad the leads on the left to a common width and hand each
 * stretch to appendCharacters, which adds the terminal colours when asked. Nothing is kept between
 * calls, but the writers index leads and rows without checking, so the caller's lists must match
 * in length. Empty input gives an empty string, without even the key.
 */
#include "tables/error_map.h"

#include <algorithm>
#include <cstdlib>

namespace talmorix {

namespace {

// The 60 here is plain text and has to be kept in step with kMapEntriesPerLine.
constexpr const char* kKeyLine =
    "Map of d, 60 entries to a line: . d = 0  + d = 1  - d = -1  # |d| >= 2  ? missing or unreadable\n";

constexpr const char* kGridKeyLine =
    "Map of d, a line per row, a character per cell: . d = 0  + d = 1  - d = -1  # |d| >= 2  ? missing or unreadable\n";

// Green for agreement, yellow for the last place, red for more; an entry not
// compared keeps the terminal's own colour.
const char* colourOf(char c) {
    switch (c) {
        case '.': return "\x1b[32m";
        case '+':
        case '-': return "\x1b[33m";
        case '#': return "\x1b[31m";
        default: return nullptr;
    }
}
constexpr const char* kColourOff = "\x1b[0m";

// Writes characters [first, end), with a colour code only where the colour changes: "..+-#" takes
// green once, yellow once for both signs, then red. `end` must not pass the string's size.
void appendCharacters(std::string& out, const std::string& characters, size_t first, size_t end, MapColouring colouring) {
    const char* current = nullptr;
    for (size_t i = first; i < end; ++i) {
        const char c = characters[i];
        if (colouring == MapColouring::colours) {
            const char* wanted = colourOf(c);
            if (wanted != current) {
                // A character without a colour, such as '?', has to switch off the one before it.
                out += wanted ? wanted : kColourOff;
                current = wanted;
            }
        }
        out += c;
    }
    // Without this the line break and the next line's lead would take on the last colour.
    if (current) out += kColourOff;
}

}  // namespace

char mapCharacter(EntryOutcome outcome, int64_t d) {
    // Tested before d, so d has no effect for an entry that was not compared.
    if (outcome != EntryOutcome::compared) return '?';
    if (d == 0) return '.';
    if (d == 1) return '+';
    if (d == -1) return '-';
    return '#';
}

char mapCharacter(const PictureEntry& entry) { return mapCharacter(entry.outcome, entry.d); }

std::string writeErrorMap(const std::vector<PictureEntry>& entries, MapColouring colouring) {
    std::string characters;
    std::vector<std::string> leads;
    characters.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        characters += mapCharacter(entries[i]);
        // The first entry of each line gives its lead, which is the count the overload below
        // expects.
        if (i % kMapEntriesPerLine == 0) leads.push_back(entries[i].argumentText);
    }
    return writeErrorMap(characters, leads, colouring);
}

// Needs a lead for every started line: at 60 to a line, 61 characters take two.
std::string writeErrorMap(const std::string& characters, const std::vector<std::string>& leads,
                          MapColouring colouring) {
    if (characters.empty()) return {};
    // The leading arguments are right-aligned so that the maps' columns line up.
    size_t width = 0;
    for (const std::string& lead : leads) width = std::max(width, lead.size());
    std::string out = kKeyLine;
    for (size_t first = 0, line = 0; first < characters.size(); first += kMapEntriesPerLine, ++line) {
        const std::string& lead = leads[line];
        out.append(width - lead.size(), ' ');
        out += lead;
        out += "  ";
        appendCharacters(out, characters, first, std::min(characters.size(), first + kMapEntriesPerLine), colouring);
        out += '\n';
    }
    return out;
}

// Rows may differ in length, as each is written whole on its own line; leads needs at least one
// per row.
std::string writeGridMap(const std::vector<std::string>& rows, const std::vector<std::string>& leads,
                         MapColouring colouring) {
    if (rows.empty()) return {};
    size_t width = 0;
    for (const std::string& lead : leads) width = std::max(width, lead.size());
    std::string out = kGridKeyLine;
    for (size_t r = 0; r < rows.size(); ++r) {
        out.append(width - leads[r].size(), ' ');
        out += leads[r];
        out += "  ";
        appendCharacters(out, rows[r], 0, rows[r].size(), colouring);
        out += '\n';
    }
    return out;
}

std::string writeWitnessMap(const std::vector<std::string>& names, const std::vector<std::string>& characters,
                            const std::vector<std::string>& leads, MapColouring colouring) {
    // The first witness sets the length for all, so the other strings must be at least as long.
    const size_t count = characters.empty() ? 0 : characters.front().size();
    if (count == 0) return {};
    size_t width = 0;
    for (const std::string& lead : leads) width = std::max(width, lead.size());
    for (const std::string& name : names) width = std::max(width, name.size());
    std::string out = kKeyLine;
    for (size_t first = 0, line = 0; first < count; first += kMapEntriesPerLine, ++line) {
        const size_t end = std::min(count, first + kMapEntriesPerLine);
        const std::string& lead = leads[line];
        out.append(width - lead.size(), ' ');
        out += lead;
        out += "  ";
        // A ruler with a bar at every tenth column: a last block of 25 entries has bars at 0, 10
        // and 20, and its four trailing blanks are dropped. The bar at column 0 always stops that
        // trimming.
        for (size_t i = first; i < end; ++i) out += (i - first) % 10 == 0 ? '|' : ' ';
        while (out.back() == ' ') out.pop_back();
        out += '\n';
        for (size_t w = 0; w < names.size(); ++w) {
            out.append(width - names[w].size(), ' ');
            out += names[w];
            out += "  ";
            appendCharacters(out, characters[w], first, end, colouring);
            out += '\n';
        }
    }
    return out;
}

}  // namespace talmorix
