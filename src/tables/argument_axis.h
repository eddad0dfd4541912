// The ticks of a plot's argument axis: round values in the table's own
// notation (whole degrees, 0;30, 0;0,10 … in base 60; 1, 2, 5 … in decimal).
#pragma once

#include <string>
#include <vector>

#include "notation/modes.h"

namespace talmorix {

struct AxisTick {
    double value = 0;
    std::string label;  // the value written in the notation, unpadded
};

// Ticks from `low` to `high` inclusive in the notation of `mode`: the finest
// round step whose labels, about `characterWidth` each character, stay
// apart on an axis `length` long.
std::vector<AxisTick> argumentTicks(double low, double high, Mode mode, double length, double characterWidth);

}  // namespace talmorix
