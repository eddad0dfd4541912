// X with all its places: shown (Alt-X), copied to the clipboard (Alt-W), and
// a number pasted into the terminal pushed as if typed.
#pragma once

#include <string>

#include "screen/notice_line.h"

namespace talmorix {

// X of the stack in use, every place, in the form the entry line reads back
// in the current mode (Decimal: the shortest text that reads back exactly).
std::string xValueText();

// Alt-X: X with all its places on the prompt row until the next key.
FollowingKey showAllPlacesCommand();
// Alt-W: X with all its places to the clipboard; the prompt row says so
// until the next key.
FollowingKey copyCommand();
// A paste: exactly one number is pushed as if typed and ended with Enter;
// anything else rings the bell, changes nothing and the prompt row says why
// until the next key. The text never runs a command.
FollowingKey pasteCommand();

}  // namespace talmorix
