// What a table is computed with: the key program and the calculator's
// settings, the places the results are cut to, and how values are read.
#pragma once

#include <string>
#include <vector>

#include "notation/letter_numerals.h"
#include "notation/modes.h"
#include "science/base_circle.h"
#include "decimal/decimal_value.h"
#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

// A value of either number system: decimal in the Decimal mode, else
// sexagesimal.
struct TableValue {
    bool isDecimal = false;
    DecimalValue decimal = 0;
    SexagesimalNumber sexagesimal{};
};

// How a computed value is cut to fewer places: at --places, and at the
// places of a table value it is compared with.
enum class PlaceCut { round, truncate };

constexpr int kAllPlaces = -1;

// Memory field `field` holds `value` before each entry.
struct MemorySetting {
    int field = 0;
    std::string text;  // as given
    TableValue value;
};

struct TableSettings {
    std::string keys;  // the key program, in the key-script syntax
    Mode mode = Mode::greek;
    int radius = 1;
    AngleUnit unit = AngleUnit::degrees;
    int places = kAllPlaces;  // results cut after this place; kAllPlaces keeps them all
    PlaceCut cut = PlaceCut::round;
    // Every arithmetic or trigonometric result of the keys cut after this
    // place before the next command (kAllPlaces: none), as R O or T R does.
    int eachPlaces = kAllPlaces;
    PlaceCut eachCut = PlaceCut::round;
    int integerGroups = 1;  // integer groups of a value written without ";"
    std::vector<MemorySetting> memory;
    int secondField = -1;  // --arg2 N: the memory field a grid's second argument goes into; -1 for Y
    Numerals numerals = Numerals::digits;  // of the values written
    NumeralReading letters;                // how abjad letters are read
    std::string method;  // how the entries between computed ones were filled ("nodes 6+0, linear"), if they were
};

// Whether the results are compared with a table: each is then cut once more,
// at the places of the table value beside it.
enum class TableUse { computing, comparing };

// One line naming the keys, radius, unit, places and rounding, as the head
// of a text table and on standard error beside tsv and csv.
std::string describeSettings(const TableSettings& settings, TableUse use);

// The places part of it: "2 places", "all places"; comparing, "each at its
// table value's places", after "2 places, then" with --places.
std::string placesDescription(const TableSettings& settings, TableUse use);

}  // namespace talmorix
