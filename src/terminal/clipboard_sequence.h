// The terminal control sequences of the clipboard and of bracketed paste.
#pragma once

#include <string>
#include <string_view>

namespace talmorix {

// Bracketed paste on and off: while on, the terminal marks pasted text (see
// kPasteStart and kPasteEnd), so that it is never taken for typed keys.
constexpr std::string_view kBracketedPasteOn = "\x1b[?2004h";
constexpr std::string_view kBracketedPasteOff = "\x1b[?2004l";

// The OSC 52 sequence that puts `text` (UTF-8) on the system clipboard:
// ESC ] 52 ; c ; base64 of the text, ended by BEL, which xterm-likes, tmux
// (set-clipboard on) and terminals over ssh take; others ignore it.
std::string clipboardSequence(std::string_view text);

// Standard base64 with "=" padding.
std::string base64(std::string_view bytes);

}  // namespace talmorix
