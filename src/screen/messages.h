// The one-line messages shown in the X row until a key is pressed.
#pragma once

#include <cstdint>
#include <string_view>

#include "failures/error_codes.h"

namespace talmorix {

// The sexagesimal overflow message for a nonzero kind, the decimal one for 0.
void showOverflow(uint8_t kind);
// The numbered message (1-8); any other code shows nothing.
void showError(int16_t code);

// Messages shown so far, each counted before it waits for its key,
// and the text of the last one without its padding and key hint: how the
// table engine learns that an entry failed.
int messagesShown();
// The text a message would show, without its padding and key hint.
std::string_view errorText(int16_t code);
std::string_view overflowText(uint8_t kind);
std::string_view lastMessage();

}  // namespace talmorix
