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
    std::string type = "sexagesimal";  // "sexagesimal", "integer and sexagesimal", "decimal", "historical"
    int fractionalPlaces = 0;
    std::string unit;
    std::string name;
};

struct DishasTable {
    int argumentCount = 1;
    DishasNumbers numbers[3];  // argument 1, argument 2, entry
    std::vector<DishasCell> arguments[2];
    std::vector<std::vector<DishasCell>> entries;  // a row per first argument, a cell per second (one without)
    std::vector<std::string> notes;  // what was read but not applied (a symmetry of another kind)
};

// Whether a file's text is a table content rather than lines of a table.
bool looksLikeDishas(std::string_view text);

// The table content of `text`; false with `why` when it is not one.
bool readDishas(std::string_view text, DishasTable& table, std::string& why);

// A cell's value as the calculator's notation writes it ("-0;2,10"), its
// fractional places as the column declares them; "-" for a missing value and
// "" with `why` for one it cannot write so.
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

// A cell of a value written in the calculator's notation ("-0;2,10"), or
// without a value for "-".
DishasCell dishasCell(const std::string& text, int fractionalPlaces);

// A table content of a one-argument table, the arguments' and the values'
// places as given (a value of one integer place is an integer and
// sexagesimal number, one of more sexagesimal).
std::string writeDishas(const std::vector<DishasCell>& arguments, const std::vector<DishasCell>& entries,
                        int argumentPlaces, int valuePlaces);

}  // namespace talmorix
