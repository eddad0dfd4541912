// Start-up of the calculator state and the quit sequence.
#pragma once

#include <string>

#include "app/command_line.h"

namespace talmorix {

// Sets file access from the command line, then loads the save file or,
// failing that, gives every field its default. Draws nothing.
void initialiseState(const StartOptions& options);

// Writes the save file when file access is on and clears the whole screen
// in blue; the caller then ends the program. False when the save failed,
// with the reason in `whyNotSaved`; the screen is cleared all the same.
bool runQuitSequence(std::string& whyNotSaved);

}  // namespace talmorix
