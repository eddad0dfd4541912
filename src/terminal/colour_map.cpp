#include "terminal/colour_map.h"

namespace talmorix {

namespace {

constexpr uint8_t kBrightBit = 8;
constexpr uint8_t kBaseMask = 7;
constexpr int kBrightColours = 16;

// The PC's colour order (black, blue, green, cyan, red, magenta, brown,
// grey) in the terminal's order (black, red, green, yellow, blue, magenta,
// cyan, white).
constexpr int kTerminalOfPc[] = {0, 4, 2, 6, 1, 5, 3, 7};
// The PC colours from darkest to lightest, to tell which of two is lighter.
constexpr int kLightness[] = {0, 1, 4, 5, 2, 3, 6, 7};

int lightness(uint8_t colour) { return (colour & kBrightBit) + kLightness[colour & kBaseMask]; }

}  // namespace

TerminalColour mapColours(uint8_t foreground, uint8_t background, int colourCount) {
    TerminalColour colour;
    const bool brightForeground = (foreground & kBrightBit) != 0;
    if (colourCount <= 0) {
        colour.bold = brightForeground;
        colour.reverse = lightness(background) > lightness(foreground);
        return colour;
    }
    const bool hasBright = colourCount >= kBrightColours;
    colour.foreground = kTerminalOfPc[foreground & kBaseMask] + (hasBright && brightForeground ? kBrightBit : 0);
    colour.background = kTerminalOfPc[background & kBaseMask] + (hasBright && (background & kBrightBit) ? kBrightBit : 0);
    colour.bold = brightForeground && !hasBright;
    return colour;
}

}  // namespace talmorix
