// The notice a terminal too small for the screen shows instead of it.
#pragma once

#include <string>
#include <vector>

namespace talmorix {

// "TALMORIX needs a terminal of at least 80 × 25; this one is W × H. Enlarge
// it, or press Q to quit."
std::u32string sizeNoticeText(int width, int height);
// `text` in lines of at most `width` characters, broken at blanks where a
// word fits on a line, otherwise within the word.
std::vector<std::u32string> wrapText(const std::u32string& text, int width);

}  // namespace talmorix
