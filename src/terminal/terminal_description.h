// What the terminal description ($TERM in the terminfo database) says about
// the terminal, read before anything is sent to it.
#pragma once

#include <string>
#include <vector>

#include "terminal/key_decoder.h"

namespace talmorix {

struct TerminalDescription {
    bool found = false;              // a usable description exists for $TERM
    bool canAddressCursor = false;   // it can place the cursor anywhere
    bool hasAlternateScreen = false;
    // Sent when the program dies: normal attributes and colours, the
    // alternate screen left (or the screen cleared), the cursor shown.
    std::string resetBytes;
    // F1–F10 and the cursor keys as the description names them.
    std::vector<KeySequence> keys;
};

// Reads the description for the terminal open on `descriptor`; writes nothing.
TerminalDescription readTerminalDescription(int descriptor);

}  // namespace talmorix
