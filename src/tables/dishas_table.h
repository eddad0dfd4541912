// A table content of the DISHAS platform, the JSON file in which its tables
// are exchanged: the arguments' and the entries' values as lists of places,
// each cell with its comment, whether it is suggested, and its critical
// apparatus; and the symmetries the table declares.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talmorix {

struct DishasCell {
    std::vector<std::string> places;  // as written; empty when the cell has no value
    std::string comment;
    bool suggested = false;
    std::vector<std::string> apparatus;  // one text a place
    bool filled = false;                 // made by a declared symmetry
};

// How one column of values is written: its type of number and how many of
// its places are fractional.
struct DishasNumbers {
    // "sexagesimal", "floating sexagesimal", "integer and sexagesimal",
    // "historical" (degrees below 30, signs below 12, then decimal digits),
    // "temporal" (days, hours, then sixtieths), "decimal"
    std::string type = "sexagesimal";
    int fractionalPlaces = 0;
    std::string unit;
    std::string name;
};

struct DishasTable {
    int argumentCount = 1;
    DishasNumbers numbers[3];  // argument 1, argument 2, entry
    std::vector<DishasCell> arguments[2];
    std::vector<std::vector<DishasCell>> entries;  // a row per first argument, a cell per second (one without)
    std::vector<std::string> notes;  // each declared symmetry that was not applied, with why
    std::string symmetries = "[]";   // as declared, the json text written back
    std::string members = "{}";      // the file's other members (its edition, table type), json text written back
};

// Whether a file's text is a table content rather than lines of a table.
bool looksLikeDishas(std::string_view text);

// The table content of `text`, its declared symmetries applied; false with
// `why` when it is not one.
bool readDishas(std::string_view text, DishasTable& table, std::string& why);

// A cell's value as the calculator's notation writes it ("-0;2,10"), its
// fractional places as the column declares them; a historical value in
// degrees ("239;45,02"), a temporal one in days with sixtieths. "-" for a
// missing value and "" with `why` for one it cannot write so.
std::string dishasValueText(const DishasCell& cell, const DishasNumbers& numbers, std::string& why);

// The places of a value written in the calculator's notation ("-0;2,10"
// at 2 places: "-0", "02", "10"), for a table content.
std::vector<std::string> dishasPlaces(const std::string& text, int fractionalPlaces);

// The table as the lines a compare file or a grid file holds, a line per
// entry (a line per first argument after the head in a grid); a cell that
// cannot be written is left as its places joined by blanks, which the
// reader then reports.
std::string dishasCompareText(const DishasTable& table);

// What the cells carry besides their values: each comment, suggestion and
// apparatus, and the entries a symmetry filled, as lines of text.
std::vector<std::string> dishasCellNotes(const DishasTable& table);

// A cell's mark beside d's: "{" and a letter for each thing it carries,
// a apparatus, c comment, s suggested, f filled by a symmetry, then "}";
// "" for a cell that carries none.
std::string dishasCellMark(const DishasCell& cell);

// The same as a json object: {"comment", "suggested", "critical_apparatus", "filled"}.
std::string dishasCellJson(const DishasCell& cell);

// A cell of a value written in the calculator's notation ("-0;2,10"), or
// without a value for "-".
DishasCell dishasCell(const std::string& text, int fractionalPlaces);

// The type of number that writes these cells, made by dishasCell: integer and
// sexagesimal when no value has more than one integer place, else sexagesimal.
std::string dishasTypeOf(const std::vector<DishasCell>& cells, int fractionalPlaces);

// The table as a table content: its cells as given, less those a symmetry
// filled, which its symmetries fill again when it is read.
std::string writeDishas(const DishasTable& table);

}  // namespace talmorix
