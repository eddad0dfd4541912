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

// Writes `text` as the whole file at `path`, created or replaced. Refused
// with a reason in `whyNot` when it cannot be opened or written.
bool writeTextFile(const char* path, const std::string& text, std::string& whyNot);

bool standardErrorIsTerminal();
bool standardOutputIsTerminal();

}  // namespace talmorix
