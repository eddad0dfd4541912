// One entry of a compared table as the pictures of it need it, and the
// settings the plot's legend names.
#pragma once

#include <cstdint>
#include <string>

#include "tables/exact_units.h"

namespace talmorix {

enum class EntryOutcome {
    compared,    // d is known
    missing,     // the table has no value here ("-" or "?")
    unreadable,  // the table's line or value could not be read
    failed,      // the computation ended in a message
};

struct PictureEntry {
    bool hasArgument = true;   // an unreadable line may have none
    double argument = 0;       // its place on the argument axis
    std::string argumentText;  // in the table's notation
    std::string tableText;
    std::string computedText;
    EntryOutcome outcome = EntryOutcome::compared;
    WideInteger d = 0;  // table − computed in units of the last place, when compared
    std::string reading;  // the copying error that explains d, if one does
    bool hasSecondDifference = false;
    WideInteger secondDifference = 0;  // of the table column, in units of the last place
    bool hasTrueError = false;  // with --true: e = table − true value, in units of the last place
    double trueError = 0;
    std::string trueText;
};

struct PictureLegend {
    std::string keys;
    std::string radius;
    std::string unit;
    std::string places;
    std::string rounding;
    std::string memory;  // the memory fields set, "1 = 23;51,20, 2 = 60"; empty for none
};

}  // namespace talmorix
