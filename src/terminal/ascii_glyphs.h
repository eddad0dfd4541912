// Readable ASCII stand-ins for the screen's characters on a terminal whose
// character set has no box drawing (a locale that is not UTF-8).
#pragma once

namespace talmorix {

// `c` itself when it is ASCII; otherwise the nearest ASCII character: lines
// become - = |, corners and junctions +, ° o, π p, accented letters their
// base letter, anything else ?.
char asciiGlyph(char32_t c);

}  // namespace talmorix
