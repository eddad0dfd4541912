// A console backend without a terminal: the keys come from a list, the
// screen stays in memory and the tone is only counted. Used by --play and
// by the screen tests.
#pragma once

#include <cstddef>
#include <string>

#include "terminal/console.h"

namespace talmorix {

// Installs the backend on the console; `keys` must outlive the run. When a
// key is awaited after the last one, `onEnd` runs; it is meant not to
// return (if it does, ESC is delivered).
// Each paste key (kScanPaste) read brings the next of `pastes` as its text.
void scriptedKeysInstall(const Key* keys, size_t count, void (*onEnd)(), const std::string* pastes = nullptr,
                         size_t pasteCount = 0);
// Keys not read yet.
size_t scriptedKeysRemaining();
// Tones sounded since the install.
int scriptedBeepCount();
// The text last put on the clipboard since the install, and how many times.
const std::string& scriptedClipboard();
int scriptedCopyCount();

}  // namespace talmorix
