// The map of a compared table's differences: one character per entry, 60 to
// a line, each line led by the argument of its first entry.
#pragma once

#include <string>
#include <vector>

#include "tables/picture_entry.h"

namespace talmorix {

// Whether the map is written with colour escapes; the caller decides from the
// terminal it writes to.
enum class MapColouring { plain, colours };

constexpr int kMapEntriesPerLine = 60;

// "." for d = 0, "+" and "-" for d = ±1, "#" for |d| ≥ 2, "?" for an entry
// that was not compared.
char mapCharacter(EntryOutcome outcome, int64_t d);
char mapCharacter(const PictureEntry& entry);

// The key line, then the map lines, each ending in a newline; entries in the
// order given. Nothing at all for no entries.
std::string writeErrorMap(const std::vector<PictureEntry>& entries, MapColouring colouring);

// The same from each entry's character and the arguments that lead the
// lines, those of entries 0, 60, 120 ...
std::string writeErrorMap(const std::string& characters, const std::vector<std::string>& leads,
                          MapColouring colouring);

// A grid's map: the key line, then one line per row of the grid led by its
// first argument, one character per cell (`rows` holds each row's).
std::string writeGridMap(const std::vector<std::string>& rows, const std::vector<std::string>& leads,
                         MapColouring colouring);

// Several witnesses' maps, their lines interleaved: for each stretch of 60
// arguments a ruler led by its first argument (a | every tenth entry), then
// one line per witness led by its name, so that shared deviations line up.
std::string writeWitnessMap(const std::vector<std::string>& names, const std::vector<std::string>& characters,
                            const std::vector<std::string>& leads, MapColouring colouring);

}  // namespace talmorix
