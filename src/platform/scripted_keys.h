// A console backend without a terminal: the keys come from a list, the
// screen stays in memory and the tone is only counted. Used by --play and
// by the screen tests.
#pragma once

#include <cstddef>

#include "platform/console.h"

namespace talmorix {

// Installs the backend on the console; `keys` must outlive the run. When a
// key is awaited after the last one, `onEnd` runs; it is meant not to
// return (if it does, ESC is delivered).
void scriptedKeysInstall(const Key* keys, size_t count, void (*onEnd)());
// Keys not read yet.
size_t scriptedKeysRemaining();
// Tones sounded since the install.
int scriptedBeepCount();

}  // namespace talmorix
