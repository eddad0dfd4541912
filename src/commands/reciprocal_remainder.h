// R E and R M on the stack in use.
#pragma once

namespace talmorix {

// X ← 1 ÷ X; division by zero and overflow are reported and change nothing.
void reciprocalCommand();
// X ← the remainder of Y ÷ X with the sign of Y, and the stack drops.
void remainderCommand();

}  // namespace talmorix
