// Types random key sequences at the entry line on the in-memory screen, one
// number after another, and aborts when a pushed sexagesimal value is not in
// normal form, a pushed decimal value is not a finite register value, a push
// does not lift the stack of its kind alone, an ESC leaves a trace, or the
// entry line is not cleared at the end.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "commands/entry_line.h"
#include "notation/decimal_digits.h"
#include "notation/modes.h"
#include "terminal/console.h"
#include "terminal/keys.h"
#include "system/scripted_keys.h"
#include "screen/prompt_line.h"
#include "sexagesimal/sexagesimal_number.h"
#include "state/calculator_state.h"

namespace talmorix {
namespace {

constexpr Mode kStartModes[] = {Mode::greek, Mode::chinese, Mode::sexagesimal, Mode::zodiacal, Mode::decimal};
constexpr int kModeChoices = sizeof kStartModes;
// Input bytes below this are digits, so that numbers grow long enough to
// meet the limits; the others pick one of the keys below.
constexpr uint8_t kDigitBytes = 100;
constexpr int kEntryRowIndex = 3;  // row 4
constexpr int kEntryColumnIndex = kEntryColumn - 1;

// Every key the entry treats in its own way, and a sample of those it refuses.
const Key kOtherKeys[] = {
    keyForCharacter('.'), keyForCharacter(','), keyForCharacter(';'),
    keyForCharacter('C'), keyForCharacter('D'), keyForCharacter('F'), keyForCharacter('R'), keyForCharacter('S'),
    keyForCharacter('c'), keyForCharacter('d'), keyForCharacter('f'), keyForCharacter('r'), keyForCharacter('s'),
    Key{kCharBackspace, kScanBackspace}, Key{kCharBackspace, kScanBackspace},
    Key{kCharEnter, kScanEnter}, Key{kCharEscape, kScanEscape},
    keyForCharacter('+'), keyForCharacter('-'), keyForCharacter('*'), keyForCharacter('/'),
    altKey('m'), altKey('v'), altKey('t'), altKey('p'), altKey('s'), altKey('z'), altKey('c'), altKey('d'),
    extendedKey(kScanNul), functionKey(1), extendedKey(kScanUp), extendedKey(kScanDown),
    keyForCharacter('A'), keyForCharacter('g'), keyForCharacter('M'), keyForCharacter('p'),
    keyForCharacter('T'), keyForCharacter('u'), keyForCharacter('X'),
    keyForCharacter('Q'), keyForCharacter('Z'), keyForCharacter('E'), keyForCharacter('h'),
    keyForCharacter('I'), keyForCharacter('o'), keyForCharacter(' '), keyForCharacter(':'),
};
constexpr size_t kOtherKeyCount = sizeof kOtherKeys / sizeof kOtherKeys[0];

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "entry_fuzz: %s\n", what);
    std::abort();
}

Key keyOfByte(uint8_t byte) {
    if (byte < kDigitBytes) return keyForCharacter(static_cast<uint8_t>('0' + byte % 10));
    return kOtherKeys[(byte - kDigitBytes) % kOtherKeyCount];
}

// Keys of the script end: ESC is then delivered and ends any entry.
bool keysRanOut = false;
void noteEnd() { keysRanOut = true; }

// Both register sets and the settings an entry may change.
struct Registers {
    DecimalValue decimal[kStackSize];
    SexagesimalNumber sexagesimal[kStackSize];
    Mode mode;
    Mode lastSexagesimalMode;
    int16_t memoryTop;
};

Registers registersNow() {
    Registers r{};
    std::memcpy(r.decimal, state.decimalStack, sizeof r.decimal);
    std::memcpy(r.sexagesimal, state.sexagesimalStack, sizeof r.sexagesimal);
    r.mode = state.mode;
    r.lastSexagesimalMode = state.lastSexagesimalMode;
    r.memoryTop = state.memoryTop;
    return r;
}

bool sameDecimals(const DecimalValue* a, const DecimalValue* b, int count) {
    for (int i = 0; i < count; ++i)
        if (!(a[i] == b[i]) || std::signbit(a[i]) != std::signbit(b[i])) return false;
    return true;
}

bool sameSexagesimals(const SexagesimalNumber* a, const SexagesimalNumber* b, int count) {
    for (int i = 0; i < count; ++i)
        if (!sexEqual(a[i], b[i]) || (a[i].sign != 0) != (b[i].sign != 0)) return false;
    return true;
}

bool entryLineBlank() {
    const CellScreen& screen = consoleScreen();
    for (int column = kEntryColumnIndex; column < kScreenColumns; ++column)
        if (screen.cells[kEntryRowIndex][column].character != U' ') return false;
    return true;
}

Key upperCased(Key key) {
    if (key.character >= 'a' && key.character <= 'z') key.character = static_cast<uint8_t>(key.character - 'a' + 'A');
    return key;
}

void checkAbandoned(const Registers& before, Key result) {
    const Registers after = registersNow();
    require(result.character == kCharEnter, "ESC did not come back as Enter");
    require(sameDecimals(before.decimal, after.decimal, kStackSize), "ESC changed the decimal stack");
    require(sameSexagesimals(before.sexagesimal, after.sexagesimal, kStackSize), "ESC changed the sexagesimal stack");
    require(before.mode == after.mode && before.lastSexagesimalMode == after.lastSexagesimalMode,
            "ESC changed the mode");
    require(before.memoryTop == after.memoryTop, "ESC moved the memory window");
}

void checkPushed(const Registers& before, Key ending, Key result) {
    const Registers after = registersNow();
    const Key expected = upperCased(ending);
    require(result.character == expected.character && result.scanCode == expected.scanCode,
            "the ending key did not come back");
    if (isDecimalMode(after.mode)) {
        const DecimalValue x = state.decimalStack[0];
        require(std::isfinite(x), "a typed decimal number is not finite");
        // Eighteen nines before the point and enough after it round to 10^18
        // itself when read to the nearest extended value; nothing goes beyond.
        require(std::fabs(x) <= kDecimalLimit, "a typed decimal number is above 10^18");
        require(!(x == 0 && std::signbit(x)), "a typed decimal zero is negative");
        require(sameDecimals(before.decimal, after.decimal + 1, kStackSize - 1), "the decimal push did not lift");
        require(sameSexagesimals(before.sexagesimal, after.sexagesimal, kStackSize),
                "a decimal entry changed the sexagesimal stack");
        if (!isDecimalMode(before.mode))
            require(after.lastSexagesimalMode == before.mode, "the mode left for a decimal number is not remembered");
    } else {
        require(sexIsNormal(state.sexagesimalStack[0]), "a typed sexagesimal number is not in normal form");
        require(sameSexagesimals(before.sexagesimal, after.sexagesimal + 1, kStackSize - 1),
                "the sexagesimal push did not lift");
        require(sameDecimals(before.decimal, after.decimal, kStackSize),
                "a sexagesimal entry changed the decimal stack");
        require(isDecimalMode(before.mode) || after.mode == before.mode,
                "a sexagesimal entry changed between sexagesimal modes");
        require(after.lastSexagesimalMode == before.lastSexagesimalMode,
                "a sexagesimal entry changed the remembered mode");
    }
    const bool systemChanged = isDecimalMode(before.mode) != isDecimalMode(after.mode);
    require(after.memoryTop == (systemChanged ? 0 : before.memoryTop),
            "the memory window moved without a change of number system");
}

void resetCalculator(uint8_t setup) {
    consoleScreen() = CellScreen{};
    consoleResetWindow();
    consoleSetForeground(kYellow);
    consoleSetBackground(kBlue);
    state.fileAccessEnabled = false;
    setDefaults(state);
    state.mode = kStartModes[setup % kModeChoices];
    state.displayLayout = static_cast<DisplayLayout>((setup / kModeChoices) & 1);
    state.memoryTop = static_cast<int16_t>(setup / (4 * kModeChoices) % kMemoryCount);
}

// The keys of the input: the first byte sets the start (mode, layout, memory
// window, and how the last entry closes), the others are keys, and one more
// ESC or Enter closes the last entry.
std::vector<Key> keysOfInput(const uint8_t* data, size_t size) {
    std::vector<Key> keys;
    for (size_t i = 1; i < size; ++i) keys.push_back(keyOfByte(data[i]));
    const bool closeWithEnter = size > 0 && (data[0] / (2 * kModeChoices)) & 1;
    keys.push_back(closeWithEnter ? Key{kCharEnter, kScanEnter} : Key{kCharEscape, kScanEscape});
    return keys;
}

}  // namespace
}  // namespace talmorix

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace talmorix;
    const std::vector<Key> keys = keysOfInput(data, size);
    resetCalculator(size > 0 ? data[0] : 0);
    keysRanOut = false;
    scriptedKeysInstall(keys.data(), keys.size(), noteEnd);

    // Keys between two numbers would be commands; they are passed over.
    while (scriptedKeysRemaining() > 0) {
        const Key first = readKey();
        if (!isDigit(first.character)) continue;
        const Registers before = registersNow();
        const Key result = enterNumber(first);
        const Key ending = keysRanOut ? Key{kCharEscape, kScanEscape} : keys[keys.size() - scriptedKeysRemaining() - 1];
        if (ending.character == kCharEscape)
            checkAbandoned(before, result);
        else
            checkPushed(before, ending, result);
        require(entryLineBlank(), "the entry line was not cleared");
        if (keysRanOut) break;
    }
    return 0;
}
