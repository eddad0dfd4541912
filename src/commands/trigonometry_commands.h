// CH, CO, SI, TA, ACH, ACO, ASI and ATA: each works on X in the number system
// of the current mode, with the radius and angle unit of the moment. A
// failure shows its message and leaves X as it was.
#pragma once

namespace talmorix {

void chordCommand();        // CH   2·radius·|sin(x/2)|
void cosineCommand();       // CO   radius·cos x
void sineCommand();         // SI   radius·sin x
void tangentCommand();      // TA   radius·tan x
void arcChordCommand();     // ACH  2·arcsin(x / (2·radius))
void arcCosineCommand();    // ACO  arccos(x / radius)
void arcSineCommand();      // ASI  arcsin(x / radius)
void arcTangentCommand();   // ATA  arctan(x / radius)

}  // namespace talmorix
