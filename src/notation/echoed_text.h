// A text from the input as a message shows it back: short enough to read, and
// nothing in it that a terminal would take as a command or cannot show.
#pragma once

#include <string>
#include <string_view>

namespace talmorix {

// Characters an echo keeps before it ends with "…".
constexpr int kEchoedCharacters = 40;

// `text` with each control character (NUL included, C1 as well) and each byte
// that is not part of UTF-8 written as \xHH, cut after kEchoedCharacters
// characters (an escape counts as one) with "…".
std::string echoedText(std::string_view text);

// `text` escaped as echoedText escapes it, and nothing cut: a text a file
// holds as content (a comment) shown in the output.
std::string escapedText(std::string_view text);

}  // namespace talmorix
