// The save file that carries the state from one run to the next.
#pragma once

namespace talmorix {

// True only when the whole file was read and every setting in it is valid;
// then every saved field of `state` has come from the file.
bool loadSaveFile();
// Writes the state; a failure is not reported.
void writeSaveFile();

}  // namespace talmorix
