// The calculator's main loop: draws the screen, then reads and runs one
// command after another until Q.
#pragma once

namespace talmorix {

void runCommandLoop();

}  // namespace talmorix
