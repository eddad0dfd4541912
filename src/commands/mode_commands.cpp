/*
 * Changes the calculator's mode, either by a typed letter or by converting X into the other number
 * system. A successful change sets state.mode first and then redraws the mode name and both
 * windows. state.lastSexagesimalMode keeps the mode left for Decimal, so a later conversion
 * returns to it.
 */
#include "commands/mode_commands.h"

#include "commands/entry_line.h"
#include "notation/modes.h"
#include "terminal/keys.h"
#include "registers/stack_operations.h"
#include "screen/messages.h"
#include "screen/prompt_line.h"
#include "screen/status_rows.h"
#include "screen/work_area.h"
#include "sexagesimal/conversion.h"
#include "state/calculator_state.h"

namespace talmorix {

namespace {

bool isModeAnswer(uint8_t c) { return c == kCharEscape || (c != 0 && modeOfLetter(static_cast<char>(c))); }

// Other keys are ignored without a sound until one of these comes.
uint8_t readModeAnswer() {
    const uint8_t c = readChoice(isModeAnswer, true);
    const char letter = static_cast<char>(c);
    if (c != kCharEscape) noteAnswer(std::string_view(&letter, 1));
    return c;
}

// The memory window shows the fields of the set now in use from field 0.
void showOtherRegisterSet() {
    showModeName();
    state.memoryTop = 0;
    drawMemoryWindow();
    drawStackWindow();
}

void changeMode(Mode newMode) {
    // Saved before state.mode is overwritten: going from Greek to Decimal keeps Greek for the next
    // conversion back.
    if (isDecimalMode(newMode)) state.lastSexagesimalMode = state.mode;
    // Moves among the sexagesimal modes keep the window's place; entering or leaving Decimal
    // resets it to field 0.
    if (isDecimalMode(newMode) || isDecimalMode(state.mode)) state.memoryTop = 0;
    state.mode = newMode;
    showModeName();
    drawStackWindow();
    drawMemoryWindow();
}

void convertFromDecimal() {
    SexagesimalNumber converted;
    // Tried before anything is changed, so an X too large leaves the mode and both stacks as they
    // were.
    if (!decimalToSexagesimal(state.decimalStack[0], converted)) {
        showError(kErrorDecimalTooLarge);
        return;
    }
    rememberLastX();
    switchToSexagesimalMode(state.lastSexagesimalMode);
    pushSexagesimal(converted);
    restorePromptLine();
    clearEntryLine();
}

void convertFromSexagesimal() {
    const DecimalValue converted = sexagesimalToDecimal(state.sexagesimalStack[0]);
    rememberLastX();
    switchToDecimalMode();
    pushDecimal(converted);
    restorePromptLine();
    clearEntryLine();
}

}  // namespace

void switchToDecimalMode() {
    state.lastSexagesimalMode = state.mode;
    state.mode = Mode::decimal;
    showOtherRegisterSet();
}

void switchToSexagesimalMode(Mode mode) {
    state.mode = mode;
    showOtherRegisterSet();
}

void modeCommand() {
    showPrompt(kModeQuestion);
    const uint8_t answer = readModeAnswer();
    // readModeAnswer accepts ESC or a letter that has a mode, so once ESC is ruled out
    // modeOfLetter has a mode to give.
    if (answer != kCharEscape && answer != modeLetter(state.mode)) changeMode(*modeOfLetter(static_cast<char>(answer)));
    restorePromptLine();
}

void conversionCommand() {
    if (isDecimalMode(state.mode))
        convertFromDecimal();
    else
        convertFromSexagesimal();
}

}  // namespace talmorix
