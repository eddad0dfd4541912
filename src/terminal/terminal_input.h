// Keys from the terminal: its bytes read as they come and decoded into PC
// keys, an unfinished sequence (a lone ESC among them) taken as it stands
// after the escape delay. A letter typed soon after a lone Esc is its Alt key.
#pragma once

#include <string_view>
#include <vector>

#include "terminal/key_decoder.h"

namespace talmorix {

struct InputSettings {
    int descriptor = 0;
    int wakeDescriptor = -1;  // readable when a signal wants the wait to end
    bool utf8 = true;
    // A letter that arrives this long after a lone Esc is still its Alt key;
    // the rest of a terminal's key sequence is awaited 25 ms, or this if shorter.
    int escapeWindowMilliseconds = 500;
    std::vector<KeySequence> terminalKeys;
};

enum class InputResult {
    key,
    woken,   // the wake descriptor became readable; bytes read so far are kept
    closed,  // the terminal is gone (end of file or an error on reading)
};

void inputStart(InputSettings settings);
// Waits for the next key. `textEntry` as in DecodeOptions.
InputResult inputReadKey(bool textEntry, Key& key);
// Forgets the bytes received and not yet decoded.
void inputDiscard();
// The UTF-8 text of the last paste key read (kScanPaste).
std::string_view inputPastedText();

// The escape window the user asked for in ESCDELAY (milliseconds), or 500.
int escapeWindowFromEnvironment();

}  // namespace talmorix
