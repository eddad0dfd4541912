// Text files read or written whole, for the table command's argument and
// table files and its plot, and whether standard error is a terminal (for
// its progress bar).
#pragma once

#include <cstddef>
#include <string>

namespace talmorix {

// Reads the file at `path` ("-": standard input) into `text`. Refused with
// a reason in `whyNot` when it cannot be opened or read, or when it is longer
// than `most` bytes (then it is not read further).
bool readTextFile(const char* path, std::size_t most, std::string& text, std::string& whyNot);

// Writes `text` as the whole file at `path`, created or replaced. A regular
// file is written under a temporary name beside it and renamed into place,
// so that a run stopped half way leaves the old file or none, never half of
// one; a replaced file keeps its permission bits, and a symbolic link stays
// and gets the new file where it points. Anything else (a device, a FIFO) is
// written as it stands. Refused with a reason in `whyNot` when it cannot be
// written.
bool writeTextFile(const char* path, const std::string& text, std::string& whyNot);

// Whether both paths ("-": standard input) name one file, by device and
// inode: other spellings, symbolic and hard links alike. False when either
// does not exist.
bool sameFile(const char* a, const char* b);

bool standardErrorIsTerminal();
bool standardOutputIsTerminal();

}  // namespace talmorix
