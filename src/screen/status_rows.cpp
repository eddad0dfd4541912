#include "screen/status_rows.h"

#include <string_view>

#include "platform/console.h"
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

constexpr std::string_view kModeSuffix = " mode      ";

std::string_view nameOf(Mode mode) {
    for (const ModeName& entry : kModeNames)
        if (entry.mode == mode) return entry.name;
    return {};
}

constexpr int kDecimalBase = 10;

}  // namespace

void showModeName() {
    consoleSetCursor(kModeNameColumn, kStatusRow);
    consoleWrite(nameOf(state.mode));
    consoleWrite(kModeSuffix);
}

void writeRadius() {
    char text[kRadiusWidth];
    int value = state.radius < 0 ? -state.radius : state.radius;
    int at = kRadiusWidth;
    do {
        text[--at] = static_cast<char>('0' + value % kDecimalBase);
        value /= kDecimalBase;
    } while (value > 0 && at > 0);
    if (state.radius < 0 && at > 0) text[--at] = '-';
    while (at > 0) text[--at] = ' ';
    consoleSetCursor(kRadiusColumn, kStatusRow);
    consoleWrite(std::string_view(text, kRadiusWidth));
}

void writeAngleUnit() {
    consoleSetCursor(kAngleUnitColumn, kEchoRow);
    consoleWrite(state.angleUnit == AngleUnit::degrees ? "Degrees" : "Radians");
}

}  // namespace talmorix
