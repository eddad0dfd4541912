#include "commands/entry_line.h"

#include "commands/mode_commands.h"
#include "notation/entry_grammar.h"
#include "notation/entry_keys.h"
#include "notation/entry_value.h"
#include "terminal/keys.h"
#include "terminal/letter_case.h"
#include "registers/stack_operations.h"
#include "screen/prompt_line.h"
#include "screen/work_area.h"
#include "state/calculator_state.h"

namespace talmorix {

namespace {

constexpr char kBackspace = static_cast<char>(kCharBackspace);
constexpr char kEraseOne[] = {kBackspace, ' ', kBackspace};

Key upperCased(Key key) {
    key.character = upperAscii(key.character);
    return key;
}

void showEntryStart(char firstDigit) {
    consoleSetCursor(kEntryColumn, kEntryRow);
    consoleWrite(kEntryLabel);
    consoleWriteChar(firstDigit);
}

void showSign(bool negative) {
    const int column = consoleCursorColumn();
    const int row = consoleCursorRow();
    consoleSetCursor(kEntrySignColumn, kEntryRow);
    consoleWriteChar(negative ? '-' : ' ');
    consoleSetCursor(column, row);
}

// Backspace: a letter's echo is two columns, of which the second is a blank.
void showErase(int columns) {
    for (int k = 1; k < columns; ++k) consoleWriteChar(kBackspace);
    consoleWrite(std::string_view(kEraseOne, sizeof kEraseOne));
}

void showEcho(const EntryEcho& echo, bool negative) {
    if (echo.signChanged) showSign(negative);
    if (echo.erasedColumns > 0) showErase(echo.erasedColumns);
    consoleWrite(echo.text());
}

// The number as typed names the change in the notice of its undo; the C
// that made it negative, wherever typed, stands at its end.
void noteTypedNumber(const EntryState& entry) {
    FixedText<kMaxEntryText + kMaxGroupDigits + 1> typed;
    typed.append(entry.entryText.view());
    typed.append(entry.entryGroup.view());
    if (entry.entryNegative) typed.append('C');
    noteAnswer(typed.view());
}

}  // namespace

// The mode follows the number's kind before the push, so that the number
// lands on the stack now shown.
void pushNumber(const EntryNumber& number) {
    if (number.isDecimal) {
        if (!isDecimalMode(state.mode)) switchToDecimalMode();
        pushDecimal(number.decimal);
        return;
    }
    if (isDecimalMode(state.mode)) switchToSexagesimalMode(number.notation);
    pushSexagesimal(number.sexagesimal);
}

void clearEntryLine() {
    consoleSetCursor(kEntryColumn, kEntryRow);
    consoleClearToEndOfLine();
}

Key enterNumber(Key firstDigit) {
    const char first = static_cast<char>(firstDigit.character);
    EntryState entry = startEntry(first);
    showEntryStart(first);
    for (;;) {
        const Key key = readKey();
        if (key.character == kCharEscape) {
            clearEntryLine();
            return Key{kCharEnter, kScanEnter};
        }
        if (isEntryEndingKey(key)) {
            if (!entryCanEnd(entry)) {
                beep();
                continue;
            }
            pushNumber(finishEntry(entry, state.mode));
            noteTypedNumber(entry);
            clearEntryLine();
            return upperCased(key);
        }
        const EntryEcho echo =
            key.character == 0 ? EntryEcho{} : typeEntryCharacter(entry, key.character, state.mode);
        if (echo.accepted)
            showEcho(echo, entry.entryNegative);
        else
            beep();
    }
}

}  // namespace talmorix
