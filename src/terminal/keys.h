// PC keyboard scan codes and the (character, scan code) pairs of keys.
#pragma once

#include <cstdint>

#include "terminal/console.h"

namespace talmorix {

constexpr uint8_t kCharEnter = 13;
constexpr uint8_t kCharEscape = 27;
constexpr uint8_t kCharBackspace = 8;

constexpr uint8_t kScanEscape = 0x01;
constexpr uint8_t kScanBackspace = 0x0E;
constexpr uint8_t kScanEnter = 0x1C;
constexpr uint8_t kScanNul = 0x03;  // Ctrl-@ / Ctrl-2: character 0
constexpr uint8_t kScanF1 = 0x3B;
constexpr uint8_t kScanF2 = 0x3C;
constexpr uint8_t kScanF3 = 0x3D;
constexpr uint8_t kScanF4 = 0x3E;
constexpr uint8_t kScanF5 = 0x3F;
constexpr uint8_t kScanF6 = 0x40;
constexpr uint8_t kScanF7 = 0x41;
constexpr uint8_t kScanF8 = 0x42;
constexpr uint8_t kScanF9 = 0x43;
constexpr uint8_t kScanF10 = 0x44;
constexpr uint8_t kScanAltW = 0x11;
constexpr uint8_t kScanAltR = 0x13;
constexpr uint8_t kScanAltT = 0x14;
constexpr uint8_t kScanAltU = 0x16;
constexpr uint8_t kScanAltP = 0x19;
constexpr uint8_t kScanAltS = 0x1F;
constexpr uint8_t kScanAltD = 0x20;
constexpr uint8_t kScanAltZ = 0x2C;
constexpr uint8_t kScanAltX = 0x2D;
constexpr uint8_t kScanAltC = 0x2E;
constexpr uint8_t kScanAltV = 0x2F;
constexpr uint8_t kScanAltM = 0x32;
constexpr uint8_t kScanUp = 0x48;
constexpr uint8_t kScanDown = 0x50;
// No PC key sends this code: text pasted into the terminal arrives as one
// extended key, its text held by the console (consolePastedText).
constexpr uint8_t kScanPaste = 0xF0;

// The key of an ordinary character (PC code page byte) with a plausible scan
// code: the code of the key that types it on a US keyboard, 0 for characters
// no key types directly (accented letters and the like).
Key keyForCharacter(uint8_t character);
// Alt with a letter (either case): character 0, the letter key's scan code.
Key altKey(char letter);
// Function key F1 ... F10: character 0 and its scan code.
Key functionKey(int number);
inline Key extendedKey(uint8_t scanCode) { return Key{0, scanCode}; }

}  // namespace talmorix
