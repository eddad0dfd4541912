// One entry of a table compared with a transcribed one: both values, their
// difference in units of the table value's last place, and its mark.
#pragma once

#include <cstdint>
#include <string>

#include "tables/exact_units.h"
#include "tables/table_settings.h"

namespace talmorix {

enum class EntryStatus {
    compared,    // both values known: d and the mark hold
    missing,     // the table value is "-" or "?"
    unreadable,  // the table line could not be read (reported as FILE:LINE)
    failed,      // the computation showed a message; computedText says which
};

// blank for d = 0, "*" for |d| = 1, "**" for more.
enum class EntryMark { none, one, more };

constexpr int kNoPlace = 99;

struct ComparedEntry {
    int line = 0;  // line of the compare file, counted from 1
    TableValue argument;
    bool argumentRead = false;  // `argument` holds the line's, whether or not its value could be read
    std::string argumentText;   // as written in the file
    std::string tableText;     // as written in the file
    std::string computedText;  // at the table value's places; the message when failed
    EntryStatus status = EntryStatus::compared;
    // table - computed in units of the table value's last place, exactly; a
    // decimal fraction on the last group makes the unit that fraction's last
    // digit.
    WideInteger d = 0;
    int places = 0;             // fractional places of the table value (after "F" in the Chinese notation)
    int lastPlaceDecimals = 0;  // decimals written on its last group
    bool tenThousandths = false;  // written in the Chinese notation: its places are of a ten-thousandth
    EntryMark mark = EntryMark::none;
    WideInteger tableCount = 0;  // the table value in units of its last place, when compared
    // The reading that explains |d| >= 2 as a copying error ("minutes 47 for
    // 41"), empty for none, and the place it changes when it changes one
    // place (-4 ... 15; a decimal value's decimals), else kNoPlace.
    std::string reading;
    int miscopiedPlace = kNoPlace;
};

// The mark's text: "", "*", "**", or "**" followed by the miscopied place.
std::string markText(const ComparedEntry& entry);

}  // namespace talmorix
