// `talmorix table`: computes a table with the calculator's keys, compares it
// with a transcribed one or finds the parameter it was computed with.
#pragma once

namespace talmorix {

// Runs the command on words[2 ...] (words[1] is "table"); returns the exit
// status: 0, 1 when a line of a file could not be read, 2 for a usage mistake.
int runTableCommand(int count, const char* const* words);

}  // namespace talmorix
