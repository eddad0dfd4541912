/*
 * Reads from terminfo whether the terminal can place the cursor and has an alternate screen, which
 * bytes reset it, and which sequences its keys send. setupterm loads the entry, capability() looks
 * up each string in it, and the results are copied out before the entry is freed.
 */
#include "terminal/terminal_description.h"

// The terminfo headers define macros named like capabilities; they come last
// and only here.
#include <curses.h>
#include <term.h>

#include "terminal/keys.h"

namespace talmorix {

namespace {

constexpr int kFunctionKeys = 10;

// A capability's text with the padding marks ($<…>) left out; empty if absent.
std::string capability(const char* name) {
    const char* value = tigetstr(const_cast<char*>(name));
    // tigetstr gives null for an absent capability and -1 for a name that is no string capability.
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    std::string text;
    for (const char* at = value; *at; ++at) {
        if (at[0] == '$' && at[1] == '<') {
            while (*at && *at != '>') ++at;
            // A mark left unclosed ends the text; going on would step past the terminating NUL.
            if (!*at) break;
            // `at` stands on the '>', which the loop's own step passes over.
            continue;
        }
        text += *at;
    }
    return text;
}

std::string resetBytes(bool hasAlternateScreen) {
    std::string bytes = capability("sgr0") + capability("op") + capability("rmkx");
    // With no alternate screen to leave, the screen is cleared instead.
    bytes += hasAlternateScreen ? capability("rmcup") : capability("clear");
    return bytes + capability("cnorm");
}

std::vector<KeySequence> describedKeys() {
    std::vector<KeySequence> keys;
    for (int n = 1; n <= kFunctionKeys; ++n) {
        const std::string text = capability(("kf" + std::to_string(n)).c_str());
        if (!text.empty()) keys.push_back({text, functionKey(n)});
    }
    const std::string up = capability("kcuu1");
    const std::string down = capability("kcud1");
    if (!up.empty()) keys.push_back({up, extendedKey(kScanUp)});
    if (!down.empty()) keys.push_back({down, extendedKey(kScanDown)});
    return keys;
}

}  // namespace

TerminalDescription readTerminalDescription(int descriptor) {
    TerminalDescription description;
    int status = 0;
    if (setupterm(nullptr, descriptor, &status) != OK) return description;
    description.found = true;
    description.canAddressCursor = !capability("cup").empty();
    description.hasAlternateScreen = !capability("smcup").empty() && !capability("rmcup").empty();
    description.resetBytes = resetBytes(description.hasAlternateScreen);
    description.keys = describedKeys();
    del_curterm(cur_term);
    return description;
}

}  // namespace talmorix
