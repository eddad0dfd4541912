/*
 * Writes the changing words of the two status rows from the calculator state, each at a fixed
 * position and over its old text without clearing, so a new text must cover the one before.
 */
#include "screen/status_rows.h"

#include <string_view>

#include "notation/decimal_digits.h"
#include "terminal/console.h"
#include "state/calculator_state.h"

namespace talmorix {

namespace {

struct ModeName {
    Mode mode;
    std::string_view name;
};

constexpr ModeName kModeNames[] = {
    {Mode::decimal, "Decimal"},         {Mode::greek, "Greek"},       {Mode::chinese, "Chinese"},
    {Mode::sexagesimal, "Sexagesimal"}, {Mode::zodiacal, "Zodiacal"},
};

// Greek and this suffix fill 16 columns, as many as "Sexagesimal mode", so the shortest name still
// covers the longest.
constexpr std::string_view kModeSuffix = " mode      ";

std::string_view nameOf(Mode mode) {
    for (const ModeName& entry : kModeNames)
        if (entry.mode == mode) return entry.name;
    return {};
}

}  // namespace

void showModeName() {
    consoleSetCursor(kModeNameColumn, kStatusRow);
    consoleWrite(nameOf(state.mode));
    consoleWrite(kModeSuffix);
}

// The radius is 1 ... 9999, so it always fills its four columns exactly.
void writeRadius() {
    consoleSetCursor(kRadiusColumn, kStatusRow);
    consoleWrite(integerText(state.radius, kRadiusWidth).view());
}

void writeAngleUnit() {
    consoleSetCursor(kAngleUnitColumn, kEchoRow);
    // Both words have seven letters, so either one covers the other.
    consoleWrite(state.angleUnit == AngleUnit::degrees ? "Degrees" : "Radians");
}

}  // namespace talmorix
