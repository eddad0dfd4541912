// The calculator without a screen: each table entry starts from a fresh
// calculator with the argument in X, runs the key program through the real
// command dispatcher and takes X. Nothing is drawn, nothing is read or
// written but the thread's own calculator, so threads may run side by side.
#pragma once

#include <string_view>
#include <vector>

#include "platform/console.h"
#include "tables/table_settings.h"

namespace talmorix {

struct EngineEntry {
    bool ok = false;  // false when a message was shown (or the keys ran out inside a command)
    TableValue value;  // X after the keys, of the system of the mode they left
    Mode mode = Mode::greek;    // the mode the keys left
    std::string_view message;  // the message shown, when !ok
    bool incomplete = false;   // the keys ran out while a command still waited for one
};

// Sets up this thread's calculator: the settings, the memory fields and the
// keys (with R O or T R and the places appended when the settings cut the
// results). `program` must outlive the entries run.
void engineStart(const TableSettings& settings, const std::vector<Key>& program);

// Memory field `field` holds `value` before each entry from now on.
void engineSetMemory(int field, const TableValue& value);

// One entry: the argument in X of a fresh calculator, Y, Z and T zero.
EngineEntry engineRun(const TableValue& argument);

}  // namespace talmorix
