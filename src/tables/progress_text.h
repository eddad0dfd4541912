// The line of a progress bar: the share done as a bar, the count, the rate
// and the time left.
#pragma once

#include <string>

namespace talmorix {

// `done` of `total` after `seconds`; `what` names the things counted.
std::string progressLine(long long done, long long total, double seconds, const char* what);

}  // namespace talmorix
