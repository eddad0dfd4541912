#include "terminal/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

#include "terminal/code_page.h"
#include "terminal/keys.h"
#include "terminal/letter_case.h"
#include "terminal/terminal_signals.h"

namespace talmorix {

namespace {

constexpr int kDefaultEscapeWindow = 500;
constexpr int kLongestEscapeWindow = 10000;
// A terminal sends a key's sequence in one go; its rest comes within this.
constexpr int kSequenceDelay = 25;
constexpr int kWaitForever = -1;
constexpr std::size_t kReadChunk = 4096;
// A paste may come in pieces, over a slow line too: its rest is awaited this
// long before the paste is taken as it stands.
constexpr int kPasteDelay = 2000;

using Clock = std::chrono::steady_clock;

InputSettings settings;
std::string pending;
std::string pasted;
// When the bytes read last arrived, and the lone Esc a letter may follow.
Clock::time_point lastArrival;
bool afterEscape = false;
Clock::time_point escapeArrival;

// The paste's text in UTF-8, whatever the terminal sends.
void keepPaste(std::string_view text) {
    if (settings.utf8) {
        pasted.assign(text);
        return;
    }
    pasted.clear();
    for (char c : text) {
        char bytes[kLongestUtf8];
        pasted.append(bytes, static_cast<std::size_t>(encodeUtf8(static_cast<uint8_t>(c), bytes)));
    }
}

enum class Wait { bytes, timeout, woken, closed };

// Reads what the terminal has sent, waiting at most `milliseconds`.
Wait waitForBytes(int milliseconds) {
    pollfd watched[] = {{settings.descriptor, POLLIN, 0}, {settings.wakeDescriptor, POLLIN, 0}};
    const nfds_t count = settings.wakeDescriptor >= 0 ? 2 : 1;
    const int ready = poll(watched, count, milliseconds);
    if (ready < 0) return errno == EINTR ? Wait::woken : Wait::closed;
    if (ready == 0) return Wait::timeout;
    if (count == 2 && (watched[1].revents & POLLIN)) {
        signalsDrainWake();
        return Wait::woken;
    }
    char chunk[kReadChunk];
    const ssize_t got = read(settings.descriptor, chunk, sizeof chunk);
    if (got > 0) {
        pending.append(chunk, static_cast<std::size_t>(got));
        lastArrival = Clock::now();
        return Wait::bytes;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return Wait::woken;
    return Wait::closed;
}

DecodeOptions optionsFor(bool textEntry, bool moreMayFollow) {
    DecodeOptions options;
    options.textEntry = textEntry;
    options.utf8 = settings.utf8;
    options.moreMayFollow = moreMayFollow;
    options.terminalKeys = &settings.terminalKeys;
    return options;
}

// Esc has acted when it came alone; a letter typed within the window after it
// is that letter's Alt key, as if both had come in one sequence.
Key withEscapePrefix(const Decoded& decoded, std::string_view bytes) {
    const bool lone = decoded.length == 1;
    if (lone && decoded.key.character == kCharEscape) {
        afterEscape = true;
        escapeArrival = lastArrival;
        return decoded.key;
    }
    const bool follows = afterEscape;
    afterEscape = false;
    if (!follows || !lone || !isAsciiLetter(bytes[0]) || decoded.key.character != static_cast<uint8_t>(bytes[0]))
        return decoded.key;
    if (lastArrival - escapeArrival > std::chrono::milliseconds(settings.escapeWindowMilliseconds)) return decoded.key;
    return altKey(bytes[0]);
}

}  // namespace

void inputStart(InputSettings chosen) {
    settings = std::move(chosen);
    pending.clear();
    afterEscape = false;
}

InputResult inputReadKey(bool textEntry, Key& key) {
    for (;;) {
        if (pending.empty()) {
            const Wait wait = waitForBytes(kWaitForever);
            if (wait == Wait::woken) return InputResult::woken;
            if (wait == Wait::closed) return InputResult::closed;
            continue;
        }
        Decoded decoded = decodeKey(pending, optionsFor(textEntry, true));
        if (decoded.status == DecodeStatus::incomplete) {
            const bool inPaste = pending.compare(0, kPasteStart.size(), kPasteStart) == 0;
            const int delay = inPaste ? kPasteDelay : std::min(kSequenceDelay, settings.escapeWindowMilliseconds);
            const Wait wait = waitForBytes(delay);
            if (wait == Wait::woken) return InputResult::woken;
            if (wait == Wait::bytes) continue;
            decoded = decodeKey(pending, optionsFor(textEntry, false));
        }
        if (decoded.status == DecodeStatus::key && decoded.key.character == 0 && decoded.key.scanCode == kScanPaste)
            keepPaste(std::string_view(pending).substr(decoded.pasteStart, decoded.pasteLength));
        if (decoded.status == DecodeStatus::key) key = withEscapePrefix(decoded, pending);
        pending.erase(0, decoded.length);
        if (decoded.status == DecodeStatus::key) return InputResult::key;
    }
}

void inputDiscard() { pending.clear(); }

std::string_view inputPastedText() { return pasted; }

int escapeWindowFromEnvironment() {
    const char* text = std::getenv("ESCDELAY");
    if (!text || !*text) return kDefaultEscapeWindow;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0) return kDefaultEscapeWindow;
    return value > kLongestEscapeWindow ? kLongestEscapeWindow : static_cast<int>(value);
}

}  // namespace talmorix
