#include "terminal/output_colours.h"

#include <unistd.h>

#include <cstdlib>

// The terminfo headers define macros named like capabilities; they come last
// and only here.
#include <curses.h>
#include <term.h>

namespace talmorix {

namespace {
// Green, yellow and red need the eight colours every colour terminal has.
constexpr int kColoursNeeded = 8;
}  // namespace

bool standardOutputShowsColours() {
    const int descriptor = STDOUT_FILENO;
    // Set and not empty, as the convention has it.
    const char* noColour = std::getenv("NO_COLOR");
    if (noColour != nullptr && noColour[0] != '\0') return false;
    if (!isatty(descriptor)) return false;
    int status = 0;
    if (setupterm(nullptr, descriptor, &status) != OK) return false;
    const int colours = tigetnum(const_cast<char*>("colors"));
    del_curterm(cur_term);
    return colours >= kColoursNeeded;
}

}  // namespace talmorix
