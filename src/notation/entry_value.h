// The number an entry stands for once an ending key comes: its kind, decimal
// or sexagesimal, and its exact value.
#pragma once

#include "notation/entry_grammar.h"
#include "decimal/decimal_value.h"
#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

struct EntryNumber {
    bool isDecimal = false;
    DecimalValue decimal = 0;
    SexagesimalNumber sexagesimal{};
    // The mode a sexagesimal number brings along when typed in Decimal mode
    // (G, S, Z or C); a plain sexagesimal integer keeps the current mode.
    Mode notation = Mode::decimal;
};

// False only while nothing is typed: the first digit was erased.
bool entryCanEnd(const EntryState& entry);

// The value of an entry that can end, typed while `mode` was current. A plain
// integer is decimal in Decimal mode, from ten digits on and from 60^5 on;
// otherwise every notation gives its exact sexagesimal value.
EntryNumber finishEntry(const EntryState& entry, Mode mode);

}  // namespace talmorix
