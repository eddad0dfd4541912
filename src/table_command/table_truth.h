// The table command's true values: the key program read once for the true
// evaluator, each entry's true value beside the calculator's, and e, its
// error in units of the last place, as the rows show it.
#pragma once

#include <string>
#include <vector>

#include "tables/table_compare.h"
#include "tables/table_settings.h"
#include "terminal/console.h"
#include "truth/true_evaluator.h"

namespace talmorix {

// False, with the reason, when the keys hold a command without a real meaning.
bool trueValuesStart(const TableSettings& settings, const std::vector<Key>& keys, std::string& why);
// Memory field `field` holds `value` before each entry from now on (a fit's candidate).
void trueSetMemory(int field, const TableValue& value);

struct TrueCells {
    bool computed = false;  // the true value is known
    bool hasError = false;  // and e with it
    std::string trueText;   // the true value at the places shown, or "error: ..."
    std::string errorText;  // e, or empty
    double e = 0;
    double argument = 0;  // the argument as a number, for the ranges
};

// A computed entry: e of the computed value, in units of --places or of place 15.
TrueCells computedTrueCells(const TableSettings& settings, const TableValue& argument, const ComputedValue& computed);
// A compared row: e of the table value, in units of its last place.
TrueCells comparedTrueCells(const TableSettings& settings, const TableRow& row);

}  // namespace talmorix
