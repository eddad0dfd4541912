// The status words of rows 1 and 2: mode name, radius and angle unit.
#pragma once

namespace talmorix {

constexpr int kStatusRow = 1;
constexpr int kEchoRow = 2;     // the command echo, columns 1-3
constexpr int kEchoColumn = 1;
constexpr int kModeNameColumn = 1;
constexpr int kRadiusLabelColumn = 69;
constexpr int kRadiusColumn = 76;
constexpr int kRadiusWidth = 4;
constexpr int kAngleUnitColumn = 73;

// The name of `mode` and " mode      " at column 1 of row 1, so that a
// longer name shown before leaves nothing behind.
void showModeName();
// `radius` right-aligned in 4 columns at column 76 of row 1.
void writeRadius();
// "Degrees" or "Radians" at column 73 of row 2.
void writeAngleUnit();

}  // namespace talmorix
