#include "terminal/ascii_glyphs.h"

namespace talmorix {

namespace {

constexpr char32_t kFirstNonAscii = 0x80;
constexpr char32_t kFirstLatin1Letter = 0xC0;
constexpr char32_t kLastLatin1Letter = 0xFF;
constexpr char32_t kFirstBoxDrawing = 0x2500;
constexpr char32_t kLastBoxDrawing = 0x257F;

// U+00C0 … U+00FF without their accents; × and ÷ are x and /.
constexpr char kLatin1Letters[] =
    "AAAAAAACEEEEIIII"
    "DNOOOOOxOUUUUYTs"
    "aaaaaaaceeeeiiii"
    "dnooooo/ouuuuyty";

// Within the block, whatever is not listed as a straight line becomes "+", dashed lines included.
char boxGlyph(char32_t c) {
    switch (c) {
        case U'─':
        case U'━': return '-';
        case U'═': return '=';
        case U'│':
        case U'┃':
        case U'║': return '|';
        default: return '+';
    }
}

char otherGlyph(char32_t c) {
    switch (c) {
        case U'°': return 'o';
        case U'π': return 'p';
        case U'±': return '+';
        case U'·':
        case U'∙': return '.';
        case U'µ': return 'u';
        case U'\u00A0': return ' ';
        case U'«': return '<';
        case U'»': return '>';
        default: return '?';
    }
}

}  // namespace

char asciiGlyph(char32_t c) {
    if (c < kFirstNonAscii) return static_cast<char>(c);
    if (c >= kFirstBoxDrawing && c <= kLastBoxDrawing) return boxGlyph(c);
    // The table has 64 entries in code point order: é is 0xE9, index 41, which holds "e".
    if (c >= kFirstLatin1Letter && c <= kLastLatin1Letter) return kLatin1Letters[c - kFirstLatin1Letter];
    return otherGlyph(c);
}

}  // namespace talmorix
