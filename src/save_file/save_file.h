// The save file that carries the state from one run to the next: "SAVE.QV"
// in the current directory, found without regard to letter case.
#pragma once

#include <string>

namespace talmorix {

// True only when the whole file was read and every setting in it is valid;
// then every saved field of `state` has come from the file. On false
// `state` is as it was.
bool loadSaveFile();
// Writes the state to a temporary file beside the save file, puts it on the
// disk and renames it over the save file ("save.qv" when there is none), so
// that a failure at any step leaves the old file as it was and no temporary
// file behind. An old file that loading would reject is first renamed to
// "<name>.bad"; one that is not a regular file, or is read-only, is never
// replaced (the save fails). False when the state was not saved, with the
// reason in `whyNot` ("save.qv is read-only", "cannot write save.qv: No
// space left on device").
bool writeSaveFile(std::string& whyNot);

}  // namespace talmorix
