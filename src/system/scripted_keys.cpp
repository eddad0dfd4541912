/*
 * Feeds the console from the caller's arrays of keys and paste texts, which are pointed to and not
 * copied. The two positions advance separately: a paste key also takes the next text into
 * `pasted`, where pastedText finds it. All state belongs to this file, so one script runs at a
 * time, and scriptedKeysInstall resets it before the console gets the backend.
 */
#include "system/scripted_keys.h"

#include "terminal/keys.h"

namespace talmorix {

namespace {

const Key* scriptKeys = nullptr;
size_t scriptCount = 0;
size_t nextKey = 0;
void (*endOfScript)() = nullptr;
int beeps = 0;
const std::string* pasteTexts = nullptr;
size_t pasteTotal = 0;
size_t nextPaste = 0;
std::string pasted;
std::string clipboard;
int copies = 0;

void presentNothing(const CellScreen&) {}

Key readScriptedKey() {
    if (nextKey < scriptCount) {
        const Key key = scriptKeys[nextKey++];
        // With two paste keys and the single text "x", the first brings "x" and the second an
        // empty text.
        if (key.character == 0 && key.scanCode == kScanPaste)
            pasted = nextPaste < pasteTotal ? pasteTexts[nextPaste++] : std::string();
        return key;
    }
    if (endOfScript) endOfScript();
    return Key{kCharEscape, kScanEscape};
}

void countTone() { ++beeps; }

bool keepCopy(std::string_view text) {
    clipboard.assign(text);
    ++copies;
    return true;
}

// The view holds until the next paste key or install changes `pasted`.
std::string_view pastedText() { return pasted; }

}  // namespace

void scriptedKeysInstall(const Key* keys, size_t count, void (*onEnd)(), const std::string* pastes,
                         size_t pasteCount) {
    pasteTexts = pastes;
    pasteTotal = pasteCount;
    nextPaste = 0;
    pasted.clear();
    clipboard.clear();
    copies = 0;
    scriptKeys = keys;
    scriptCount = count;
    nextKey = 0;
    endOfScript = onEnd;
    beeps = 0;
    consoleInstall(ConsoleBackend{presentNothing, readScriptedKey, countTone, true, keepCopy, pastedText}, true);
}

size_t scriptedKeysRemaining() { return scriptCount - nextKey; }

int scriptedBeepCount() { return beeps; }
const std::string& scriptedClipboard() { return clipboard; }
int scriptedCopyCount() { return copies; }

}  // namespace talmorix
