// Alt-P: the stack, the memory fields and their descriptions of the set in
// use, printed as plain lines.
#pragma once

namespace talmorix {

// Asks what to print (S, M, D, A or ESC) and for the printer to be turned
// on, then prints; error 3 after the first line group the printer failed,
// and nothing more. Changes nothing but the printer's paper.
void printReport();

}  // namespace talmorix
