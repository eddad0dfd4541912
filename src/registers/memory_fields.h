// The memory fields of the register set in use: S T, R C, the descriptions
// (Alt-D, Alt-C) and Alt-Z. Each asks its question on the prompt line.
#pragma once

namespace talmorix {

// S T: field n := X; a described field asks whether its description goes.
void storeCommand();
// R C: pushes field n; the field keeps its value.
void recallCommand();
// Alt-D: a text of up to 55 characters shown in place of field n's value.
void describeCommand();
// Alt-C: field n shows its value again.
void cancelDescriptionCommand();
// Alt-Z: the stack (S), the fields with their descriptions (M) or both (A).
void clearCommand();

}  // namespace talmorix
