/*
 * Runs a key program on the calling thread's calculator behind a console that draws nothing, one
 * argument at a time. engineStart builds the key list, makes programKey the source of keys and
 * keeps the prepared state and screen as a snapshot. engineRun goes back to that snapshot, puts
 * the argument in X and calls runOneCommand until the keys are spent, a message appears or the
 * quit key comes. All of them share the thread_local engine, so a thread must call engineStart
 * before the other two.
 */
#include "app/table_engine.h"

#include <string>

#include "state/calculator_state.h"
#include "app/command_loop.h"
#include "platform/keys.h"
#include "registers/stack_operations.h"
#include "screen/messages.h"
#include "screen/screen_layout.h"

namespace talmorix {

namespace {

constexpr Key kEscape{kCharEscape, kScanEscape};

// The keys after the program has run out, in turn: ESC leaves every
// question, entry and multi-key command, N the yes-or-no question that
// ignores ESC.
Key leavingKey(unsigned turn) { return turn % 2 == 0 ? kEscape : keyForCharacter('N'); }

struct Engine {
    std::vector<Key> keys;  // the program and the cut after it
    CalculatorState fresh;  // what every entry starts from
    CellScreen freshScreen;
    // The entry being run.
    std::size_t next = 0;
    int messagesBefore = 0;
    bool ranOut = false;
    // Counts the leaving keys handed out, so that ESC and N alternate, ESC first.
    unsigned leaveKey = 0;
};

thread_local Engine engine;

void showNothing(const CellScreen&) {}
void soundNothing() {}

// The message test comes first so that dismissing a message takes no key from the program and does
// not count as running out. Once the keys are spent, each further request gets a leaving key, so a
// command that still waits can end.
Key programKey() {
    if (messagesShown() != engine.messagesBefore) return kEscape;  // the message is dismissed; the entry failed
    if (engine.next < engine.keys.size()) return engine.keys[engine.next++];
    engine.ranOut = true;
    return leavingKey(engine.leaveKey++);
}

void typeText(std::string_view text) {
    for (char c : text) engine.keys.push_back(keyForCharacter(static_cast<uint8_t>(c)));
}

// --places N: the result is cut as typing R O (or T R), N and Enter cuts it.
void appendCut(const TableSettings& settings) {
    // Rounding to 12 places appends R, O, 1, 2 and Enter; with kAllPlaces the program stays as
    // given.
    if (settings.places == kAllPlaces) return;
    typeText(settings.cut == PlaceCut::round ? "RO" : "TR");
    typeText(std::to_string(settings.places));
    engine.keys.push_back(Key{kCharEnter, kScanEnter});
}

void storeMemory(CalculatorState& s, int field, const TableValue& value) {
    if (value.isDecimal)
        s.decimalMemory[field] = value.decimal;
    else
        s.sexagesimalMemory[field] = value.sexagesimal;
}

}  // namespace

void engineStart(const TableSettings& settings, const std::vector<Key>& program) {
    engine.keys = program;
    appendCut(settings);
    consoleInstall(ConsoleBackend{showNothing, programKey, soundNothing, false}, true);
    consoleScreen() = CellScreen{};
    state.fileAccessEnabled = false;
    setDefaults(state);
    state.mode = settings.mode;
    // A Decimal setting leaves the default here, since this field holds sexagesimal modes only.
    if (!isDecimalMode(settings.mode)) state.lastSexagesimalMode = settings.mode;
    state.radius = static_cast<int16_t>(settings.radius);
    state.angleUnit = settings.unit == AngleUnit::radians ? AngleUnit::radians : AngleUnit::degrees;
    for (const MemorySetting& m : settings.memory) storeMemory(state, m.field, m.value);
    drawScreen();
    // The snapshot comes after drawScreen, because drawing may move the cursor and change the
    // window and colours that each entry starts with.
    engine.fresh = state;
    engine.freshScreen = consoleScreen();
}

// Changes the snapshot and not the live state, so the value takes effect when the next engineRun
// copies it.
void engineSetMemory(int field, const TableValue& value) { storeMemory(engine.fresh, field, value); }

EngineEntry engineRun(const TableValue& argument) {
    state = engine.fresh;
    CellScreen& screen = consoleScreen();
    // Only the cursor, window and colours go back; the cells keep what earlier entries wrote.
    screen.cursorColumn = engine.freshScreen.cursorColumn;
    screen.cursorRow = engine.freshScreen.cursorRow;
    screen.window = engine.freshScreen.window;
    screen.foreground = engine.freshScreen.foreground;
    screen.background = engine.freshScreen.background;
    consoleSetTextEntry(false);
    if (argument.isDecimal)
        setXDecimal(argument.decimal);
    else
        setXSexagesimal(argument.sexagesimal);

    engine.next = 0;
    engine.ranOut = false;
    engine.leaveKey = 0;
    engine.messagesBefore = messagesShown();
    EngineEntry entry;
    CommandKeys keys;
    // Spent keys alone do not end the loop: while readNext is false a key is still in hand, such
    // as the one that ended a number, and its command must run.
    while (!(keys.readNext && engine.next == engine.keys.size())) {
        runOneCommand(keys);
        // A message ends the entry at once with ok false and incomplete false, and the value stays
        // at its default.
        if (messagesShown() != engine.messagesBefore) {
            entry.message = lastMessage();
            return entry;
        }
        if (keys.key == kQuitKey) break;
    }
    // When the keys ran out inside a command, mode and X are still filled in below, but ok is
    // false.
    entry.incomplete = engine.ranOut;
    entry.ok = !engine.ranOut;
    entry.mode = state.mode;
    entry.value.isDecimal = isDecimalMode(state.mode);
    if (entry.value.isDecimal)
        entry.value.decimal = state.decimalStack[0];
    else
        entry.value.sexagesimal = state.sexagesimalStack[0];
    return entry;
}

}  // namespace talmorix
