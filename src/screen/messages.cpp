/*
 * Shows one fixed message at a time over the X row and waits for a key before putting the register
 * text back. An overflow kind or an error code picks a constant text, and both paths end in
 * showMessage. That step also keeps a count and a view of the last text, so a caller can compare
 * the count before and after an operation and then ask for the bare wording.
 */
#include "screen/messages.h"

#include <string_view>

#include "screen/prompt_line.h"
#include "screen/work_area.h"
#include "state/calculator_state.h"

namespace talmorix {

namespace {

constexpr int kMessageLength = 54;

constexpr std::string_view kSexagesimalOverflowText = " SEXAGESIMAL OVERFLOW        Press any key to continue";
constexpr std::string_view kDecimalOverflowText = " DECIMAL OVERFLOW            Press any key to continue";

// Indexed by code - 1.
constexpr std::string_view kErrorTexts[] = {
    " DIVISON by ZERO             Press any key to continue",
    " SQUARE ROOT of a NEGATIVE NUMBER        Press any key",
    " PRINTER not ready           Press any key to continue",
    " DECIMAL NUMBER too LARGE    Press any key to continue",
    " ILLEGAL ARGUMENT of ARC COSINE          Press any key",
    " ILLEGAL ARGUMENT of ARC SINE            Press any key",
    " ILLEGAL ARGUMENT of TANGENT             Press any key",
    " ILLEGAL ARGUMENT of ARC CHORD           Press any key",
};
constexpr int16_t kErrorCount = sizeof kErrorTexts / sizeof kErrorTexts[0];

// A text of another length stops the build here.
constexpr bool everyMessageFits() {
    for (std::string_view text : kErrorTexts)
        if (text.size() != kMessageLength) return false;
    return kSexagesimalOverflowText.size() == kMessageLength && kDecimalOverflowText.size() == kMessageLength;
}
static_assert(everyMessageFits(), "every message is 54 characters long");

int shownCount = 0;
// A view is enough because the texts are literals that live as long as the program.
std::string_view lastShown;

constexpr std::string_view kKeyHints[] = {"Press any key to continue", "Press any key"};

std::string_view withoutHint(std::string_view text) {
    for (std::string_view hint : kKeyHints) {
        const size_t at = text.rfind(hint);
        // The hint must end the text: the short hint also occurs inside the long one, but more
        // words follow it there. Code 1 gives "DIVISON by ZERO".
        if (at != std::string_view::npos && at + hint.size() == text.size()) {
            text = text.substr(0, at);
            break;
        }
    }
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first, last - first + 1);
}

// The key that dismisses the message is consumed here, never run as a command.
void showMessage(std::string_view text) {
    ++shownCount;
    lastShown = text;
    writeBoxText(text, kXRow);
    readKey();
    // The X row gets back the text last stored in stackText, so a changed X value appears at the
    // next drawStackWindow.
    writeBoxText(state.stackText[0].view(), kXRow);
}

}  // namespace

void showOverflow(uint8_t kind) {
    showMessage(kind != kDecimalOverflow ? kSexagesimalOverflowText : kDecimalOverflowText);
}

void showError(int16_t code) {
    if (code < 1 || code > kErrorCount) return;
    showMessage(kErrorTexts[code - 1]);
}

int messagesShown() { return shownCount; }

std::string_view errorText(int16_t code) {
    return code < 1 || code > kErrorCount ? std::string_view{} : withoutHint(kErrorTexts[code - 1]);
}

std::string_view overflowText(uint8_t kind) {
    return withoutHint(kind != kDecimalOverflow ? kSexagesimalOverflowText : kDecimalOverflowText);
}

std::string_view lastMessage() { return withoutHint(lastShown); }

}  // namespace talmorix
