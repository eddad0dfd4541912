// The five modes: Decimal and the four sexagesimal notations, each selected
// by its letter.
#pragma once

#include <optional>

namespace talmorix {

enum class Mode : char {
    decimal = 'D',
    greek = 'G',
    chinese = 'C',
    sexagesimal = 'S',
    zodiacal = 'Z',
};

// The letter that selects `mode` (and that the save file holds).
constexpr char modeLetter(Mode mode) { return static_cast<char>(mode); }

// The mode of an upper-case mode letter; nothing for any other character.
constexpr std::optional<Mode> modeOfLetter(char letter) {
    switch (letter) {
        case 'D': return Mode::decimal;
        case 'G': return Mode::greek;
        case 'C': return Mode::chinese;
        case 'S': return Mode::sexagesimal;
        case 'Z': return Mode::zodiacal;
        default: return std::nullopt;
    }
}

constexpr bool isDecimalMode(Mode mode) { return mode == Mode::decimal; }

// The Zodiacal notation counts whole degrees in circles and signs.
constexpr int kDegreesPerCircle = 360;
constexpr int kDegreesPerSign = 30;

}  // namespace talmorix
