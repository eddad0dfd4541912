// The arithmetic keys of the dispatcher, each in the number system of the
// current mode. A sexagesimal result is tested for its marks before it is
// stored; a failure shows its message and leaves the stack as it was.
#pragma once

namespace talmorix {

void addCommand();         // +  X + Y
void subtractCommand();    // -  Y − X
void multiplyCommand();    // *  X × Y
void divideCommand();      // /  Y ÷ X
void squareCommand();      // S Q
void squareRootCommand();  // S R
void piCommand();          // P
}  // namespace talmorix
