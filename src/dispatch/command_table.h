// The commands the loop recognises: one row per command with the keys that
// type it, its handler and whether it reads or writes the memory fields.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/undo_history.h"

namespace talmorix {

// The loop's current key. A handler that reads further keys (number entry)
// leaves the key that ended it here and clears readNext, so that the loop
// runs that key next without reading a fresh one.
struct CommandKeys {
    uint8_t key = 0;  // upper-cased character; 0 for an extended key
    uint8_t scanCode = 0;
    bool readNext = true;
};

using CommandHandler = void (*)(CommandKeys& keys);

constexpr uint8_t kQuitKey = 'Q';
constexpr int kLongestCommand = 3;

// The handler of the character command typed as `typed` (upper-cased keys),
// or nullptr when no command is typed so.
CommandHandler characterCommand(std::string_view typed);
// True when some longer command begins with `typed`: the loop then waits for
// its next key.
bool commandContinues(std::string_view typed);
// True when `key` may follow `typed` on the way to a command.
bool commandAccepts(std::string_view typed, char key);
// The handler of an extended key, or nullptr when the key does nothing.
CommandHandler extendedCommand(uint8_t scanCode);

// Whether the command typed as `typed`, or that of an extended key, may read
// or write the values of the memory fields; false when there is no such
// command.
bool characterCommandTouchesMemory(std::string_view typed);
bool extendedCommandTouchesMemory(uint8_t scanCode);

// Whether the command typed as `typed` is an arithmetic or trigonometric one,
// whose result a scribe working to fewer places would cut before going on.
bool characterCommandComputes(std::string_view typed);

// The name of a command as the notice of its undo shows it: the keys typed
// with a blank between two ("S T"), × for *; a digit gives none, as the
// number typed names its entry. An extended key by its name ("Alt-M").
CommandName characterCommandName(std::string_view typed);
CommandName extendedCommandName(uint8_t scanCode);

}  // namespace talmorix
