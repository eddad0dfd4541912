// TEMPORARY: stand-ins until the save file is built. Loading always fails,
// so every run starts from the defaults, and nothing is ever written.
#include "app/save_file.h"

namespace talmorix {

bool loadSaveFile() { return false; }

void writeSaveFile() {}

}  // namespace talmorix
