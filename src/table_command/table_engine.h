// The calculator without a screen: each table entry starts from a fresh
// calculator with the argument in X, runs the key program through the real
// command dispatcher and takes X. Nothing is drawn and nothing is read or
// written but the calculator's state; the one state record makes it one
// engine to a process.
#pragma once

#include <string_view>
#include <vector>

#include "dispatch/command_table.h"
#include "terminal/console.h"
#include "state/calculator_state.h"
#include "tables/table_compare.h"
#include "tables/table_settings.h"

namespace talmorix {

struct EngineEntry {
    bool ok = false;  // false when a message was shown (or the keys ran out inside a command)
    TableValue value;  // X after the keys, of the system of the mode they left
    Mode mode = Mode::greek;    // the mode the keys left
    std::string_view message;  // the message shown, when !ok
    bool incomplete = false;   // the keys ran out while a command still waited for one
};

// The entry as a value to compare, or the message that stopped it.
ComputedValue computedOf(const EngineEntry& entry);

// Sets up the process's calculator: the settings, the memory fields and the
// keys (with R O or T R and the places appended when the settings cut the
// results). `program` must outlive the entries run.
void engineStart(const TableSettings& settings, const std::vector<Key>& program);

// Memory field `field` holds `value` before each entry from now on.
void engineSetMemory(int field, const TableValue& value);

// One entry: the argument in X of a fresh calculator, Y, Z and T zero.
EngineEntry engineRun(const TableValue& argument);

// The field of the second argument of a two-argument table when it is Y.
constexpr int kSecondInY = -1;

// One cell of a two-argument table: the first argument in X, the second in
// Y (kSecondInY) or in memory field `field`.
EngineEntry engineRunCell(const TableValue& first, const TableValue& second, int field);

// An entry run as far as its leading commands go that leave the memory
// fields alone, as the command table says of each. What they leave is the
// same whatever a memory field holds, so a fit runs them once for each
// argument and goes on from there for each value of the field.
struct EnginePrefix {
    CalculatorState state;
    CommandKeys keys;
    std::size_t next = 0;  // the program's next key
    int cursorColumn = 1;
    int cursorRow = 1;
    Rectangle window;
    uint8_t foreground = 0;
    uint8_t background = 0;
    bool finished = false;  // the entry ended within them
    EngineEntry entry;      // its result, when finished
};
EnginePrefix engineRunPrefix(const TableValue& argument);
// The same for a cell of a two-argument table, as engineRunCell starts it.
EnginePrefix engineRunCellPrefix(const TableValue& first, const TableValue& second, int field);
// A memory field and what it holds for one entry.
struct FieldValue {
    int field = 0;
    TableValue value;
};
// The entry of that argument with each of the `count` fields holding its
// value: the same as engineSetMemory for each and engineRun(argument).
EngineEntry engineRunFrom(const EnginePrefix& prefix, const FieldValue* fields, int count);

}  // namespace talmorix
