/*
 * Builds the notice from the needed and the present size, and breaks text into lines no wider than
 * a given width.
 */
#include "terminal/size_notice.h"

#include "terminal/console.h"

namespace talmorix {

namespace {

std::u32string number(int value) {
    std::u32string text;
    for (char c : std::to_string(value)) text += static_cast<char32_t>(c);
    return text;
}

}  // namespace

std::u32string sizeNoticeText(int width, int height) {
    return U"TALMORIX needs a terminal of at least " + number(kScreenColumns) + U" × " + number(kScreenRows) +
           U"; this one is " + number(width) + U" × " + number(height) + U". Enlarge it, or press Q to quit.";
}

std::vector<std::u32string> wrapText(const std::u32string& text, int width) {
    std::vector<std::u32string> lines;
    // With a limit of 0 the loop below would never advance.
    if (width < 1) return lines;
    const auto limit = static_cast<std::size_t>(width);
    std::size_t start = 0;
    while (start < text.size()) {
        if (text.size() - start <= limit) {
            lines.push_back(text.substr(start));
            break;
        }
        // The search starts just past the line's last place, so a word that fills the line stays
        // whole: "ab cd" at width 2 gives "ab" and "cd".
        std::size_t cut = text.rfind(U' ', start + limit);
        // A blank at or before `start` cannot end this line, so the word is cut instead.
        const bool blankInLine = cut != std::u32string::npos && cut > start;
        if (!blankInLine) cut = start + limit;
        lines.push_back(text.substr(start, cut - start));
        start = blankInLine ? cut + 1 : cut;
    }
    return lines;
}

}  // namespace talmorix
