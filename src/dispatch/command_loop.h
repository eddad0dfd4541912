// The calculator's main loop: draws the screen, then reads and runs one
// command after another until Q.
#pragma once

#include "dispatch/command_table.h"

namespace talmorix {

void runCommandLoop();

// One turn of that loop: erases the echo, reads a key unless `keys` holds
// one left by number entry, echoes it and runs its command. The table engine
// runs a key program through it without drawing the screen first.
void runOneCommand(CommandKeys& keys);

}  // namespace talmorix
