// Decoding of the bytes a terminal sends into PC keys (character, scan code).
// Pure: no terminal is needed, so every sequence can be checked in tests.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/console.h"

namespace talmorix {

// A sequence the terminal description names for a key, tried before the
// built-in sequences so that an unusual terminal still works.
struct KeySequence {
    std::string bytes;
    Key key;
};

struct DecodeOptions {
    // While a free text is typed, U+00C1…U+00DA and U+00E1…U+00FA are
    // accented letters; otherwise they are Alt-letters of an 8-bit-meta
    // terminal.
    bool textEntry = false;
    // Input is UTF-8; otherwise each byte is one Latin-1 character.
    bool utf8 = true;
    // More bytes may still arrive: a sequence cut short waits for its rest
    // instead of being taken as it stands (a lone ESC is then incomplete).
    bool moreMayFollow = true;
    const std::vector<KeySequence>* terminalKeys = nullptr;
};

enum class DecodeStatus {
    key,         // `key` was read from the first `length` bytes
    ignored,     // the first `length` bytes are no key the program knows
    incomplete,  // the bytes so far begin a sequence; wait for more
};

struct Decoded {
    DecodeStatus status = DecodeStatus::incomplete;
    Key key;
    std::size_t length = 0;
    // A bracketed paste (ESC [ 200 ~ text ESC [ 201 ~) is the key kScanPaste;
    // its text stands at pasteStart for pasteLength bytes of the input.
    std::size_t pasteStart = 0;
    std::size_t pasteLength = 0;
};

// The bytes a terminal puts around pasted text once bracketed paste is on.
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

// Decodes the first key at the start of `bytes` (which must not be empty).
Decoded decodeKey(std::string_view bytes, const DecodeOptions& options);

// A pasted UTF-8 text as the PC code page characters typing it into a free
// text gives. False at the first byte that types no character (a control
// character, a line break, a character the page lacks), whose offset is then
// in `refusedAt`.
bool pastedCharacters(std::string_view text, std::string& characters, std::size_t& refusedAt);

}  // namespace talmorix
