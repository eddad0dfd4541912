// The case of the ASCII letters alone: keys, answers, option values and
// command words are read so, and every other byte (the PC code page's
// accented letters among them) stays as it is.
#pragma once

#include <cstdint>

namespace talmorix {

constexpr char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr uint8_t upperAscii(uint8_t c) { return static_cast<uint8_t>(upperAscii(static_cast<char>(c))); }

constexpr char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace talmorix
