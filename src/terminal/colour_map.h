// How the PC palette appears on a terminal with 8, 16 or more colours, or
// with none.
#pragma once

#include <cstdint>

namespace talmorix {

struct TerminalColour {
    int foreground = -1;  // terminal colour number; -1 is the terminal's default
    int background = -1;
    bool bold = false;     // stands in for a bright foreground the terminal lacks
    bool reverse = false;  // a light background on a terminal without colours
};

// The terminal colours for palette colours `foreground` on `background`
// (0-15) on a terminal with `colourCount` colours (0 when it has none).
TerminalColour mapColours(uint8_t foreground, uint8_t background, int colourCount);

}  // namespace talmorix
