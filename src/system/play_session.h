// --play: the program runs on the in-memory screen with the keys of a
// script and prints the final screen on standard output.
#pragma once

#include <string>

namespace talmorix {

// Reads and checks the whole script (`path`, or "-" for standard input)
// and installs it as the console backend. On failure nothing has run and
// `whyNot` says what is wrong, with the line and column of a mistake.
// When the script runs out while a key is awaited, the screen is printed
// and the process ends with status 0 (kOutputFailed when it could not be
// printed).
bool playStart(const char* path, bool withColours, std::string& whyNot);

// Prints the screen as it stands: its text, and the colour maps when asked.
void playPrintScreen();

}  // namespace talmorix
