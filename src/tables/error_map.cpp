#include "tables/error_map.h"

#include <algorithm>
#include <cstdlib>

namespace talmorix {

namespace {

constexpr const char* kKeyLine =
    "Map of d, 60 entries to a line: . d = 0  + d = 1  - d = -1  # |d| >= 2  ? missing or unreadable\n";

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

void appendCharacters(std::string& out, const std::vector<PictureEntry>& entries, size_t first, size_t end,
                      MapColouring colouring) {
    const char* current = nullptr;
    for (size_t i = first; i < end; ++i) {
        const char c = mapCharacter(entries[i]);
        if (colouring == MapColouring::colours) {
            const char* wanted = colourOf(c);
            if (wanted != current) {
                out += wanted ? wanted : kColourOff;
                current = wanted;
            }
        }
        out += c;
    }
    if (current) out += kColourOff;
}

}  // namespace

char mapCharacter(const PictureEntry& entry) {
    if (entry.outcome != EntryOutcome::compared) return '?';
    if (entry.d == 0) return '.';
    if (entry.d == 1) return '+';
    if (entry.d == -1) return '-';
    return '#';
}

std::string writeErrorMap(const std::vector<PictureEntry>& entries, MapColouring colouring) {
    if (entries.empty()) return {};
    // The leading arguments are right-aligned so that the maps' columns line up.
    size_t width = 0;
    for (size_t first = 0; first < entries.size(); first += kMapEntriesPerLine)
        width = std::max(width, entries[first].argumentText.size());
    std::string out = kKeyLine;
    for (size_t first = 0; first < entries.size(); first += kMapEntriesPerLine) {
        const std::string& lead = entries[first].argumentText;
        out.append(width - lead.size(), ' ');
        out += lead;
        out += "  ";
        appendCharacters(out, entries, first, std::min(entries.size(), first + kMapEntriesPerLine), colouring);
        out += '\n';
    }
    return out;
}

}  // namespace talmorix
