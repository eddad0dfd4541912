// The keys that end a typed number: the entry line pushes the number and the
// key runs next as a command (Enter only ends it).
#pragma once

#include "terminal/console.h"

namespace talmorix {

bool isEntryEndingKey(Key key);

}  // namespace talmorix
