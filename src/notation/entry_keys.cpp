#include "notation/entry_keys.h"

#include <string_view>

#include "terminal/keys.h"

namespace talmorix {

namespace {

// Alt-U and Alt-R are not among them: the number typed is not yet a change
// to take back.
constexpr uint8_t kEndingScanCodes[] = {kScanAltT, kScanAltP, kScanAltS, kScanAltZ, kScanAltC,
                                        kScanAltV, kScanAltM, kScanAltX, kScanAltW, kScanNul};
// Enter, the operators, the lower-case forms of the notation letters and the
// command letters that no notation uses.
constexpr std::string_view kEndingCharacters = "\r+-*/cdfrsAaGgLlMmPpTtUuXx";

}  // namespace

bool isEntryEndingKey(Key key) {
    if (key.character == 0) {
        for (uint8_t code : kEndingScanCodes)
            if (key.scanCode == code) return true;
        return false;
    }
    return kEndingCharacters.find(static_cast<char>(key.character)) != std::string_view::npos;
}

}  // namespace talmorix
