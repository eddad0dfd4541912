/*
 * Feeds the console from a list of keys held by pointer, drops each screen it is given and counts
 * tones. The state is shared by the whole file, and each install starts it afresh.
 */
#include "platform/scripted_keys.h"

#include "platform/keys.h"

namespace talmorix {

namespace {

const Key* scriptKeys = nullptr;
size_t scriptCount = 0;
size_t nextKey = 0;
void (*endOfScript)() = nullptr;
int beeps = 0;

void presentNothing(const CellScreen&) {}

Key readScriptedKey() {
    if (nextKey < scriptCount) return scriptKeys[nextKey++];
    // nextKey stays at the end, so each further read runs the handler again.
    if (endOfScript) endOfScript();
    return Key{kCharEscape, kScanEscape};
}

void countTone() { ++beeps; }

}  // namespace

void scriptedKeysInstall(const Key* keys, size_t count, void (*onEnd)()) {
    scriptKeys = keys;
    scriptCount = count;
    nextKey = 0;
    endOfScript = onEnd;
    beeps = 0;
    consoleInstall(ConsoleBackend{presentNothing, readScriptedKey, countTone}, true);
}

size_t scriptedKeysRemaining() { return scriptCount - nextKey; }

int scriptedBeepCount() { return beeps; }

}  // namespace talmorix
