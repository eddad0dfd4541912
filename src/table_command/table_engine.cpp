#include "table_command/table_engine.h"

#include <string>

#include "state/calculator_state.h"
#include "dispatch/command_loop.h"
#include "terminal/keys.h"
#include "terminal/letter_case.h"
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
    unsigned leaveKey = 0;
    std::vector<Key> stepCut;  // R O (or T R), the places and Enter after each computing command; empty: none
    std::size_t nextCutKey = 0;  // stepCut.size() while no cut is typed
};

// Made at first use, by engineStart: built at start it wrote 18 KB in every
// run of the calculator, which never uses it.
Engine& engine() {
    static Engine made;
    return made;
}

void showNothing(const CellScreen&) {}
void soundNothing() {}

Key programKey() {
    if (messagesShown() != engine().messagesBefore) return kEscape;  // the message is dismissed; the entry failed
    if (engine().nextCutKey < engine().stepCut.size()) return engine().stepCut[engine().nextCutKey++];
    if (engine().next < engine().keys.size()) return engine().keys[engine().next++];
    engine().ranOut = true;
    return leavingKey(engine().leaveKey++);
}

// R O (or T R), N and Enter: the keys that cut X after place N.
void typeCut(PlaceCut cut, int places, std::vector<Key>& keys) {
    const std::string text = (cut == PlaceCut::round ? "RO" : "TR") + std::to_string(places);
    for (char c : text) keys.push_back(keyForCharacter(static_cast<uint8_t>(c)));
    keys.push_back(Key{kCharEnter, kScanEnter});
}

// --places N: the result is cut as typing R O (or T R), N and Enter cuts it.
void appendCut(const TableSettings& settings) {
    if (settings.places != kAllPlaces) typeCut(settings.cut, settings.places, engine().keys);
    engine().stepCut.clear();
    if (settings.eachPlaces != kAllPlaces) typeCut(settings.eachCut, settings.eachPlaces, engine().stepCut);
    engine().nextCutKey = engine().stepCut.size();
}

void storeMemory(CalculatorState& s, int field, const TableValue& value) {
    if (value.isDecimal)
        s.decimalMemory[field] = value.decimal;
    else
        s.sexagesimalMemory[field] = value.sexagesimal;
}

}  // namespace

void engineStart(const TableSettings& settings, const std::vector<Key>& program) {
    engine().keys = program;
    appendCut(settings);
    consoleInstall(ConsoleBackend{showNothing, programKey, soundNothing, false}, true);
    consoleScreen() = CellScreen{};
    state.fileAccessEnabled = false;
    setDefaults(state);
    state.mode = settings.mode;
    if (!isDecimalMode(settings.mode)) state.lastSexagesimalMode = settings.mode;
    state.radius = static_cast<int16_t>(settings.radius);
    state.angleUnit = settings.unit == AngleUnit::radians ? AngleUnit::radians : AngleUnit::degrees;
    for (const MemorySetting& m : settings.memory) storeMemory(state, m.field, m.value);
    drawScreen();
    engine().fresh = state;
    engine().freshScreen = consoleScreen();
}

void engineSetMemory(int field, const TableValue& value) { storeMemory(engine().fresh, field, value); }

namespace {

enum class Stop { end, message, memory };

// The command about to run (its first key pending in `keys` or next in the
// program), its keys read ahead as the loop reads them.
struct PendingCommand {
    enum Kind { unknown, abandoned, extended, character } kind = unknown;  // unknown: the keys run out first
    uint8_t scanCode = 0;
    char typed[kLongestCommand + 1] = {};
    std::size_t length = 0;
    std::string_view keys() const { return std::string_view(typed, length); }
};

PendingCommand pendingCommand(const CommandKeys& keys) {
    PendingCommand command;
    const std::vector<Key>& program = engine().keys;
    std::size_t look = engine().next;
    Key first{keys.key, keys.scanCode};
    if (keys.readNext) {
        if (look == program.size()) return command;
        first = program[look++];
    }
    if (first.character == 0) {
        command.kind = PendingCommand::extended;
        command.scanCode = first.scanCode;
        return command;
    }
    command.typed[command.length++] = static_cast<char>(upperAscii(first.character));
    while (commandContinues(command.keys())) {
        if (look == program.size()) return command;
        const uint8_t next = upperAscii(program[look++].character);
        if (next == kCharEscape) {
            command.kind = PendingCommand::abandoned;
            return command;
        }
        const char c = static_cast<char>(next);
        if (next != 0 && commandAccepts(command.keys(), c)) command.typed[command.length++] = c;
    }
    command.kind = PendingCommand::character;
    return command;
}

// Whether the command about to run certainly leaves the memory fields
// alone, as the command table says. Keys that run out before the command is
// whole leave it unknown.
bool leavesMemoryAlone(const PendingCommand& command) {
    switch (command.kind) {
        case PendingCommand::unknown:
            return false;
        case PendingCommand::abandoned:
            return true;
        case PendingCommand::extended:
            return !extendedCommandTouchesMemory(command.scanCode);
        case PendingCommand::character:
            break;
    }
    return !characterCommandTouchesMemory(command.keys());
}

// --round-each: the computing command's result is cut as R O, N and Enter
// typed after it would cut it.
void cutStep() {
    engine().nextCutKey = 0;
    CommandKeys keys;
    runOneCommand(keys);
    engine().nextCutKey = engine().stepCut.size();
}

// Runs commands until the program is done, a message is shown, or (with
// `beforeMemory`) the next command may touch the memory fields.
Stop runCommands(CommandKeys& keys, bool beforeMemory) {
    while (!(keys.readNext && engine().next == engine().keys.size())) {
        const bool cutting = !engine().stepCut.empty();
        const PendingCommand command = beforeMemory || cutting ? pendingCommand(keys) : PendingCommand{};
        if (beforeMemory && !leavesMemoryAlone(command)) return Stop::memory;
        runOneCommand(keys);
        if (messagesShown() != engine().messagesBefore) return Stop::message;
        if (cutting && command.kind == PendingCommand::character && characterCommandComputes(command.keys())) {
            cutStep();
            if (messagesShown() != engine().messagesBefore) return Stop::message;
        }
        if (keys.key == kQuitKey) break;
    }
    return Stop::end;
}

EngineEntry resultOf(Stop stop) {
    EngineEntry entry;
    if (stop == Stop::message) {
        entry.message = lastMessage();
        return entry;
    }
    entry.incomplete = engine().ranOut;
    entry.ok = !engine().ranOut;
    entry.mode = state.mode;
    entry.value.isDecimal = isDecimalMode(state.mode);
    if (entry.value.isDecimal)
        entry.value.decimal = state.decimalStack[0];
    else
        entry.value.sexagesimal = state.sexagesimalStack[0];
    return entry;
}

void restoreScreen(int column, int row, const Rectangle& window, uint8_t foreground, uint8_t background) {
    CellScreen& screen = consoleScreen();
    screen.cursorColumn = column;
    screen.cursorRow = row;
    screen.window = window;
    screen.foreground = foreground;
    screen.background = background;
}

// A fresh calculator with the argument in X, at the program's first key.
void startEntry(const TableValue& argument) {
    state = engine().fresh;
    const CellScreen& fresh = engine().freshScreen;
    restoreScreen(fresh.cursorColumn, fresh.cursorRow, fresh.window, fresh.foreground, fresh.background);
    consoleSetTextEntry(false);
    if (argument.isDecimal)
        setXDecimal(argument.decimal);
    else
        setXSexagesimal(argument.sexagesimal);
    engine().next = 0;
    engine().ranOut = false;
    engine().leaveKey = 0;
    engine().messagesBefore = messagesShown();
}

}  // namespace

EngineEntry engineRun(const TableValue& argument) {
    startEntry(argument);
    CommandKeys keys;
    return resultOf(runCommands(keys, false));
}

namespace {

// A cell's second argument, in Y or in its memory field, after startEntry.
void placeSecond(const TableValue& second, int field) {
    if (field != kSecondInY)
        storeMemory(state, field, second);
    else if (second.isDecimal)
        state.decimalStack[1] = second.decimal;
    else
        state.sexagesimalStack[1] = second.sexagesimal;
}

// The entry started, run as far as the commands that leave the memory alone.
EnginePrefix prefixFromStart() {
    EnginePrefix prefix;
    const Stop stop = runCommands(prefix.keys, true);
    prefix.finished = stop != Stop::memory;
    if (prefix.finished) prefix.entry = resultOf(stop);
    prefix.state = state;
    prefix.next = engine().next;
    const CellScreen& screen = consoleScreen();
    prefix.cursorColumn = screen.cursorColumn;
    prefix.cursorRow = screen.cursorRow;
    prefix.window = screen.window;
    prefix.foreground = screen.foreground;
    prefix.background = screen.background;
    return prefix;
}

}  // namespace

EngineEntry engineRunCell(const TableValue& first, const TableValue& second, int field) {
    startEntry(first);
    placeSecond(second, field);
    CommandKeys keys;
    return resultOf(runCommands(keys, false));
}

EnginePrefix engineRunPrefix(const TableValue& argument) {
    startEntry(argument);
    return prefixFromStart();
}

EnginePrefix engineRunCellPrefix(const TableValue& first, const TableValue& second, int field) {
    startEntry(first);
    placeSecond(second, field);
    return prefixFromStart();
}

EngineEntry engineRunFrom(const EnginePrefix& prefix, const FieldValue* fields, int count) {
    if (prefix.finished) return prefix.entry;
    state = prefix.state;
    for (int i = 0; i < count; ++i) storeMemory(state, fields[i].field, fields[i].value);
    restoreScreen(prefix.cursorColumn, prefix.cursorRow, prefix.window, prefix.foreground, prefix.background);
    consoleSetTextEntry(false);
    engine().next = prefix.next;
    engine().ranOut = false;
    engine().leaveKey = 0;
    engine().messagesBefore = messagesShown();
    CommandKeys keys = prefix.keys;
    return resultOf(runCommands(keys, false));
}

ComputedValue computedOf(const EngineEntry& entry) {
    ComputedValue computed;
    computed.ok = entry.ok;
    computed.value = entry.value;
    if (entry.incomplete)
        computed.message = "the keys end inside a command";
    else if (!entry.ok)
        computed.message = std::string(entry.message);
    return computed;
}

}  // namespace talmorix
