// Key scripts: a text in which every character is the key that types it,
// a line break is Enter and named keys stand in angle brackets (<Esc>,
// <F1>, <Alt-M>, ...; << is a plain <). <Paste:TEXT> is TEXT pasted into the
// terminal (TEXT holds no <, > or line break).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "terminal/console.h"

namespace talmorix {

struct KeyScript {
    std::vector<Key> keys;
    // The texts of the paste keys (<Paste:TEXT>), in their order.
    std::vector<std::string> pastes;
    bool ok = true;
    // Where the first mistake stands (both counted from 1), and what it is.
    int line = 0;
    int column = 0;
    std::string error;
};

// Reads a UTF-8 script. Stops at the first unknown or unterminated name,
// malformed UTF-8 or a character that the PC code page does not hold.
KeyScript parseKeyScript(std::string_view text);

}  // namespace talmorix
