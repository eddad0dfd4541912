// The commands that set the angle unit and the radius of the base circle and
// that work on an angle in X: C B, R D, C D, C R and M.
#pragma once

#include <cstdint>

namespace talmorix {

constexpr int16_t kSmallestRadius = 1;
constexpr int16_t kLargestRadius = 9999;

// C B: asks for the radius (1-9999) and shows it in the status row; ESC
// keeps the old one.
void changeRadiusCommand();
// R D: degrees become radians and radians degrees.
void switchAngleUnitCommand();
// C D: X from radians to degrees; a result out of range leaves X.
void convertToDegreesCommand();
// C R: X from degrees to radians.
void convertToRadiansCommand();
// M: X reduced to one turn in the current angle unit.
void reduceAngleCommand();

}  // namespace talmorix
