/*
 * Carries out the commands that store, recall, describe and clear the memory fields, and clear the
 * stack. Each command asks its question on the prompt line, reads a checked key, and then changes
 * the shared calculator state and redraws the window concerned. The current mode selects the
 * decimal or the sexagesimal set, and the other set stays as it was. ESC at a field or clear
 * question abandons the command before any value changes.
 */
#include "registers/memory_fields.h"

#include <cstdint>
#include <string_view>

#include "notation/decimal_digits.h"
#include "notation/modes.h"
#include "terminal/keys.h"
#include "registers/stack_operations.h"
#include "screen/prompt_line.h"
#include "screen/work_area.h"
#include "sexagesimal/constants.h"
#include "state/calculator_state.h"

namespace talmorix {

namespace {

constexpr std::string_view kStoreQuestion = "Store in which memory field ?  (0-9)  ";
constexpr std::string_view kDropDescriptionQuestion = "Cancel the description of this memory field?  (Y/N)  ";
constexpr std::string_view kRecallQuestion = "Recall from which memory field ?  (0-9)  ";
constexpr std::string_view kDescribeQuestion = "Description for which memory field ?  (0-9)  ";
constexpr std::string_view kDescriptionTextQuestion = ": ";
constexpr std::string_view kCancelQuestion = "Cancel description for which memory field ?  (0-9)  ";
constexpr std::string_view kClearQuestion = "Clear the Stack (S), Memory (M) or All (A) ?  ";

constexpr int kNoField = -1;  // the field question was abandoned with ESC
constexpr int kX = 0;
constexpr uint8_t kClearStack = 'S';
constexpr uint8_t kClearMemory = 'M';
constexpr uint8_t kClearAll = 'A';

bool decimalInUse() { return isDecimalMode(state.mode); }

// chooseField relies on this filter: whatever is not ESC must be a digit for its subtraction to
// give 0 to 9.
bool isFieldAnswer(uint8_t c) { return c == kCharEscape || isDigit(c); }

// Keys up to ESC or a digit; the digit is not echoed and nothing else sounds.
int chooseField() {
    const uint8_t c = readChoice(isFieldAnswer, false);
    if (c == kCharEscape) return kNoField;
    const char digit = static_cast<char>(c);
    // The view covers one local character, so it is good only during this call.
    noteAnswer(std::string_view(&digit, 1));
    return c - '0';
}

// Returns a reference into the state, so clearing or assigning through it changes the stored
// description.
DisplayText& descriptionOf(int field) {
    return decimalInUse() ? state.decimalDescription[field] : state.sexagesimalDescription[field];
}

void storeX(int field) {
    if (decimalInUse())
        state.decimalMemory[field] = state.decimalStack[kX];
    else
        state.sexagesimalMemory[field] = state.sexagesimalStack[kX];
}

// Closes the field question and asks whether the description goes too.
void offerToDropDescription(DisplayText& description) {
    // The field question is still open at this point and must be closed before the next one is
    // shown.
    restorePromptLine();
    showPrompt(kDropDescriptionQuestion);
    if (askYesNo()) description.clear();
}

bool isClearAnswer(uint8_t c) { return c == kCharEscape || c == kClearStack || c == kClearMemory || c == kClearAll; }

uint8_t readClearAnswer() {
    const uint8_t c = readChoice(isClearAnswer, true);
    const char letter = static_cast<char>(c);
    if (c != kCharEscape) noteAnswer(std::string_view(&letter, 1));
    return c;
}

// Zeroes the registers of the set in use only; switching mode afterwards shows the other stack
// unchanged.
void clearStack() {
    for (int k = 0; k < kStackSize; ++k) {
        if (decimalInUse())
            state.decimalStack[k] = 0.0L;
        else
            state.sexagesimalStack[k] = sexZero;
    }
    drawStackWindow();
}

void clearMemory() {
    for (int n = 0; n < kMemoryCount; ++n) {
        if (decimalInUse())
            state.decimalMemory[n] = 0.0L;
        else
            state.sexagesimalMemory[n] = sexZero;
        // The description goes with its value, since it would otherwise label a zero.
        descriptionOf(n).clear();
    }
    // Reset before the redraw, so that the window is drawn from the new position.
    state.memoryTop = 0;
    drawMemoryWindow();
}

}  // namespace

// Copies X into the chosen field. Unlike the other commands it keeps the prompt open to the end,
// because a second question may follow; the last line closes whichever question is showing.
void storeCommand() {
    showPrompt(kStoreQuestion);
    const int field = chooseField();
    if (field != kNoField) {
        revealMemoryField(field);
        drawMemoryWindow();
        // The old value is overwritten before the description is asked about, so declining there
        // keeps the description but does not bring the value back.
        storeX(field);
        DisplayText& description = descriptionOf(field);
        if (description.length > 0) offerToDropDescription(description);
    }
    // The window was drawn before the store; this second drawing shows the new value and a dropped
    // description.
    drawMemoryWindow();
    restorePromptLine();
}

// Pushes the field's value onto the stack of the same set; the field itself keeps it.
void recallCommand() {
    showPrompt(kRecallQuestion);
    const int field = chooseField();
    restorePromptLine();
    if (field == kNoField) return;
    if (decimalInUse())
        pushDecimal(state.decimalMemory[field]);
    else
        pushSexagesimal(state.sexagesimalMemory[field]);
}

void describeCommand() {
    showPrompt(kDescribeQuestion);
    const int field = chooseField();
    restorePromptLine();
    if (field == kNoField) return;
    // The field is brought into view before the text is typed, so the user can see which one is
    // being described.
    revealMemoryField(field);
    drawMemoryWindow();
    showPrompt(kDescriptionTextQuestion);
    const DisplayText answer = askText(DisplayText::kCapacity);
    restorePromptLine();
    // ESC in place of a text keeps the old description, though the window may have moved by then.
    if (isEscapeText(answer)) return;
    descriptionOf(field) = answer;
    drawMemoryWindow();
}

// Clears at once, without a further question, and leaves the field's value alone.
void cancelDescriptionCommand() {
    showPrompt(kCancelQuestion);
    const int field = chooseField();
    restorePromptLine();
    if (field == kNoField) return;
    descriptionOf(field).clear();
    drawMemoryWindow();
}

void clearCommand() {
    showPrompt(kClearQuestion);
    const uint8_t answer = readClearAnswer();
    restorePromptLine();
    if (answer == kCharEscape) return;
    // A passes both tests, so the stack is cleared first and then the memory.
    if (answer == kClearStack || answer == kClearAll) clearStack();
    if (answer == kClearMemory || answer == kClearAll) clearMemory();
}

}  // namespace talmorix
