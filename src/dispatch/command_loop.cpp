#include "dispatch/command_loop.h"

#include <string_view>

#include "dispatch/command_table.h"
#include "notation/decimal_digits.h"
#include "terminal/code_page.h"
#include "terminal/console.h"
#include "terminal/keys.h"
#include "screen/prompt_line.h"
#include "screen/screen_layout.h"
#include "screen/status_rows.h"
#include "state/calculator_state.h"
#include "state/undo_history.h"

namespace talmorix {

namespace {

constexpr char kClearEcho[] = {' ', ' ', ' ', static_cast<char>(kCharBackspace),
                               static_cast<char>(kCharBackspace), static_cast<char>(kCharBackspace)};

// Erases the last echo and leaves the cursor at column 1 of row 2.
void clearEcho() {
    consoleSetCursor(kEchoColumn, kEchoRow);
    consoleWrite(std::string_view(kClearEcho, sizeof kClearEcho));
}

// Enter is a carriage return on the PC console: it leaves no mark.
void echoCommandKey(uint8_t key) {
    if (key == 0 || key == kCharEscape || key == kCharEnter || isDigit(key)) return;
    const char c = static_cast<char>(key);
    consoleWrite(std::string_view(&c, 1));
}

// Reads the further keys of a multi-key command: only keys that lead on to a
// command are taken (and echoed); ESC abandons it; any other key is ignored.
// Returns the keys typed, or an empty text after ESC.
std::string_view readCommandKeys(char first, char (&typed)[kLongestCommand + 1]) {
    size_t length = 0;
    typed[length++] = first;
    while (commandContinues(std::string_view(typed, length))) {
        const Key next = readKeyUpper();
        if (next.character == kCharEscape) return {};
        const char c = static_cast<char>(next.character);
        if (next.character == 0 || !commandAccepts(std::string_view(typed, length), c)) continue;
        consoleWrite(std::string_view(&c, 1));
        typed[length++] = c;
    }
    return std::string_view(typed, length);
}

bool movesInHistory(const CommandKeys& keys) {
    return keys.key == 0 && (keys.scanCode == kScanAltU || keys.scanCode == kScanAltR);
}

// Runs the command that `keys` start; `name`, where given, gets what the
// notice of its undo calls it.
void dispatch(CommandKeys& keys, CommandName* name) {
    if (keys.key == 0) {
        if (name) *name = extendedCommandName(keys.scanCode);
        if (const CommandHandler run = extendedCommand(keys.scanCode)) run(keys);
        return;
    }
    char buffer[kLongestCommand + 1];
    const std::string_view typed = readCommandKeys(static_cast<char>(keys.key), buffer);
    if (typed.empty()) return;
    if (name) *name = characterCommandName(typed);
    if (const CommandHandler run = characterCommand(typed)) run(keys);
}

// The command's keys and then what was typed for it: "S T 4".
CommandName withAnswers(CommandName name) {
    const std::string_view answers = answersNoted();
    if (!name.empty() && !answers.empty()) name.append(U' ');
    for (char c : answers) name.append(cp437ToUnicode(static_cast<uint8_t>(c)));
    return name;
}

// Erases the echo, reads a key unless `keys` holds one handed on, and
// echoes it.
void readNextKey(CommandKeys& keys) {
    clearEcho();
    if (keys.readNext) {
        const Key key = readKeyUpper();
        keys.key = key.character;
        keys.scanCode = key.scanCode;
    }
    keys.readNext = true;
    echoCommandKey(keys.key);
}

}  // namespace

void runOneCommand(CommandKeys& keys) {
    readNextKey(keys);
    clearAnswers();
    dispatch(keys, nullptr);
}

// Only here, at the keyboard, are changes kept for undo; a key program of
// the table engine keeps none.
void runCommandLoop() {
    clearHistory();
    drawScreen();
    CommandKeys keys;
    do {
        readNextKey(keys);
        // Every command that changed the state can be undone; views and
        // failed commands leave nothing behind.
        const bool historyKey = movesInHistory(keys);
        const CalculatorState before = state;
        CommandName name;
        clearAnswers();
        dispatch(keys, &name);
        if (!historyKey && stateChanged(before, state)) recordChange(before, state, withAnswers(name));
    } while (keys.key != kQuitKey);
}

}  // namespace talmorix
