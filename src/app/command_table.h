// The commands the loop recognises: one row per key, with its handler.
#pragma once

#include <cstdint>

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

// The handler of an ordinary key, or nullptr when the key does nothing.
CommandHandler characterCommand(uint8_t key);
// The handler of an extended key, or nullptr when the key does nothing.
CommandHandler extendedCommand(uint8_t scanCode);

}  // namespace talmorix
