// Whether standard output may be coloured with terminal escapes.
#pragma once

namespace talmorix {

// True when standard output is a terminal whose description ($TERM) has
// colours and NO_COLOR is unset or empty; pipes and files get plain text.
bool standardOutputShowsColours();

}  // namespace talmorix
