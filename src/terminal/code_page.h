// The PC code page (437) that texts, descriptions and the save file use,
// and its mapping to Unicode for the terminal.
#pragma once

#include <cstdint>

namespace talmorix {

constexpr uint8_t kCp437Degree = 0xF8;  // °
constexpr uint8_t kCp437Pi = 0xE3;      // π

// The Unicode code point that a PC code page byte shows as.
char32_t cp437ToUnicode(uint8_t c);
// The PC code page byte for a code point, or -1 when the page has none.
int unicodeToCp437(char32_t u);

constexpr int kLongestUtf8 = 4;
// Writes the UTF-8 form of `u` at `out` and returns how many bytes it took.
int encodeUtf8(char32_t u, char out[kLongestUtf8]);

}  // namespace talmorix
