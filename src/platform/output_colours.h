// Whether output to a descriptor may be coloured with terminal escapes.
#pragma once

namespace talmorix {

// True when `descriptor` is a terminal whose description ($TERM) has
// colours and NO_COLOR is not set; pipes and files get plain text.
bool outputShowsColours(int descriptor);

}  // namespace talmorix
