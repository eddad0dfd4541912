/*
 * Pairs characters, Alt letters and function key numbers with scan codes, found by position in
 * rows of a US keyboard or, failing that, in a short list of special keys.
 */
#include "terminal/keys.h"

#include <cstring>

#include "terminal/letter_case.h"

namespace talmorix {

namespace {

// Rows of the US layout and the scan code of their first key.
struct KeyRow {
    const char* plain;
    const char* shifted;
    uint8_t firstScanCode;
};

constexpr KeyRow kRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
};

uint8_t scanCodeOf(uint8_t character) {
    for (const KeyRow& row : kRows) {
        for (const char* keys : {row.plain, row.shifted}) {
            // For character 0 strchr would find the string's terminating NUL and give a false scan
            // code.
            const char* at = character != 0 ? std::strchr(keys, character) : nullptr;
            // 'w' stands at index 1 of the row that starts at 0x10, so it gives 0x11.
            if (at) return static_cast<uint8_t>(row.firstScanCode + (at - keys));
        }
    }
    switch (character) {
        case kCharEscape: return kScanEscape;
        case kCharBackspace: return kScanBackspace;
        case kCharEnter: return kScanEnter;
        case '\t': return 0x0F;
        case ' ': return 0x39;
        default: return 0;
    }
}

}  // namespace

Key keyForCharacter(uint8_t character) { return Key{character, scanCodeOf(character)}; }

Key altKey(char letter) {
    return Key{0, scanCodeOf(static_cast<uint8_t>(lowerAscii(letter)))};
}

// Numbers above 10 also give F10.
Key functionKey(int number) {
    return Key{0, static_cast<uint8_t>(number <= 9 ? kScanF1 + number - 1 : kScanF10)};
}

}  // namespace talmorix
